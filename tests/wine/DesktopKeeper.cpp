// Runs idle for the whole test session with no visible window. Wine closes
// its desktop a second after the last program on it exits, and opening it
// again costs the next program about ten seconds, more than the tests wait
// for a window to appear; one program that stays keeps the desktop open.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // A message-only window joins the desktop without being seen or taking
    // the focus or any input from the tests.
    if (!CreateWindowExA(0, "STATIC", "desktop keeper", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr))
        return 1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}
