// Paints into a control's DC what would be seen through it: the parent's
// background and client content, then every visible sibling that lies below
// the control (later in z-order) and overlaps it, bottom first. Controls that
// draw no background of their own call this first.
//
// Each window is asked to print itself (WM_ERASEBKGND, then WM_PRINTCLIENT
// with PRF_CLIENT). Unlike letting the parent paint through a clip region,
// this also shows siblings below (the Melt caption over the thermometer
// picture), works in a memory bitmap and for WM_PRINTCLIENT, and never leaves
// the previous frame's caption behind. Windows that do not answer
// WM_PRINTCLIENT contribute only their erased background; non-client frames
// are not drawn.
#pragma once

#include <windows.h>

namespace controls {

void PaintParentBackground(HWND control, HDC dc);

}  // namespace controls
