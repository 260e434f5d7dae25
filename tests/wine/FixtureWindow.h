// A window of the test program's own, on a thread of its own, that records
// the input it gets: what the driver library is tested against. Its client
// area is teal with one named child control, "target", in green.
#pragma once

#include <windows.h>

#include <mutex>
#include <thread>
#include <vector>

struct SeenMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    POINT at;  // client coordinates of mouse messages
};

class FixtureWindow {
public:
    static constexpr char kCaption[] = "drive fixture";
    static constexpr COLORREF kBackground = RGB(0, 128, 128);
    static constexpr COLORREF kTargetColour = RGB(10, 200, 30);
    static constexpr COLORREF kOwnedColour = RGB(200, 40, 160);
    static constexpr RECT kTargetPlace{20, 30, 120, 80};  // in the client area
    // What the target answers to the state messages.
    static constexpr int kSliderValue = 7, kMeterPosition = 42;

    // One for the whole program: Wine without a window manager waits two
    // seconds whenever a top-level window leaves the screen.
    static FixtureWindow& Instance();

    HWND top() const { return top_; }
    HWND target() const { return target_; }
    HWND owned() const { return owned_; }
    // Forgets what was seen and gives the top window the focus.
    void Reset();
    std::vector<SeenMessage> Seen() const;
    // Shows the owned floating window at that screen place; it stays shown,
    // since hiding a top-level window costs those two seconds.
    void ShowOwned(RECT screen);

private:
    FixtureWindow();
    void Run();
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND top_ = nullptr, target_ = nullptr, owned_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<SeenMessage> seen_;
    std::thread thread_;
};
