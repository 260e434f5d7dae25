// Which named top-level windows (the extension's forms) this thread has open
// and which it has destroyed, so that a test sees a window destroyed twice or
// never.
#pragma once

// Starts recording destructions on this thread; call once, before the
// extension is loaded.
void StartWindowLog();

// "windows open="NAME ..." destroyed="NAME ..."": the names of the open
// top-level windows of this thread in z-order, and of every destroyed one in
// the order they went, a name once per window.
void PrintWindows();
