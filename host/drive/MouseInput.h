// The mouse as a person uses it: the pointer moves to a screen point and the
// button goes down and up there, through the system's input queue
// (SendInput), so that hit tests, capture and double-click timing all take
// their real course. Posted messages are offered too, for a window that must
// get a click without the pointer or the foreground changing.
#pragma once

#include <windows.h>

namespace drive {

enum class Button { Left, Right };

// Moves the pointer; true when it arrived there.
bool MoveMouse(POINT screen);
void PressButton(Button button = Button::Left);
void ReleaseButton(Button button = Button::Left);

// Move, press and release at a screen point.
void ClickAt(POINT screen, Button button = Button::Left);
// Two clicks within the system's double-click time and distance.
void DoubleClickAt(POINT screen);
// Press at `from`, move to `to` in `steps` even steps (a few milliseconds
// apart, as a hand moves), release there.
void Drag(POINT from, POINT to, int steps = 10);

// The pointer's move, press and release posted to the window at client
// coordinates.
void PostClick(HWND window, POINT client, Button button = Button::Left);
// The same at the centre of the window's client area.
void PostClick(HWND window, Button button = Button::Left);

}  // namespace drive
