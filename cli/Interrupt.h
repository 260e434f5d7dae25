// Ctrl-C as the command's Cancel button: SIGINT, or the console's Ctrl-C or
// Ctrl-Break event on Windows, only raises a flag, which the run polls where
// the tool window would process its messages.
#pragma once

void InstallInterruptHandler();
bool InterruptRequested();
