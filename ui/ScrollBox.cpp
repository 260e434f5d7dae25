// A scroll box without border that scrolls its children vertically: 10
// pixels a line, its height a page, and the content follows the thumb while
// it is dragged. The range is the lowest child's bottom, taken whenever a
// child is created (WM_PARENTNOTIFY).
#include <algorithm>

#include "ui/KindWindow.h"

namespace ui {

namespace {

constexpr int kLine = 10;

// Scrolling moves the child windows themselves and position records by how much, so a child at
// content height y sits at y - position in the client area. Until UpdateRange has measured a
// child, contentHeight is 0 and ScrollTo has nowhere to go.
struct ScrollBox {
    explicit ScrollBox(const ControlArgs& args) : colour(args.colour) {}

    HWND window = nullptr;
    COLORREF colour;
    int position = 0;
    int contentHeight = 0;

    void Paint(HDC dc, const RECT& client) const { FillSolid(dc, client, colour); }

    int PageHeight() const {
        RECT client;
        GetClientRect(window, &client);
        return client.bottom;
    }

    void UpdateRange() {
        contentHeight = 0;
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT box;
            GetWindowRect(child, &box);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
            // Client coordinates shift as the box scrolls, so position is added back: a child 1400
            // high at the content's top, scrolled by 100, has its bottom at 1300 and still counts
            // as 1400.
            contentHeight = std::max(contentHeight, static_cast<int>(box.bottom) + position);
        }
        // The maximum of the range is inclusive, hence the - 1: 1400 pixels with a page of 345 let
        // the thumb reach 1399 - 345 + 1 = 1055, the same limit ScrollTo computes.
        SCROLLINFO info{sizeof info,
                        SIF_RANGE | SIF_PAGE | SIF_POS,
                        0,
                        contentHeight - 1,
                        static_cast<UINT>(PageHeight()),
                        position,
                        0};
        SetScrollInfo(window, SB_VERT, &info, TRUE);
    }

    void ScrollTo(int target) {
        // The inner max holds the upper bound at 0 when the content is shorter than the page, as
        // std::clamp needs its bounds in order. OnVScroll passes targets beyond either end and
        // relies on this line to stop them.
        target = std::clamp(target, 0, std::max(0, contentHeight - PageHeight()));
        if (target == position) return;
        // Going from 100 to 110 gives -10, which moves the content up. position must still hold
        // the old value here.
        ScrollWindowEx(window, 0, position - target, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        position = target;
        SetScrollPos(window, SB_VERT, position, TRUE);
        // Paints the uncovered strip now instead of when the queue runs empty, so the content
        // keeps up with a drag.
        UpdateWindow(window);
    }

    void OnVScroll(WPARAM wParam) {
        switch (LOWORD(wParam)) {
            case SB_LINEUP: ScrollTo(position - kLine); break;
            case SB_LINEDOWN: ScrollTo(position + kLine); break;
            case SB_PAGEUP: ScrollTo(position - PageHeight()); break;
            case SB_PAGEDOWN: ScrollTo(position + PageHeight()); break;
            case SB_TOP: ScrollTo(0); break;
            case SB_BOTTOM: ScrollTo(contentHeight); break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: {
                // The 32-bit track position; HIWORD(wParam) holds only 16 bits.
                SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
                GetScrollInfo(window, SB_VERT, &info);
                ScrollTo(info.nTrackPos);
                break;
            }
        }
    }

    bool Handle(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        switch (message) {
            case WM_PARENTNOTIFY:
                // Other notifications, a child's destruction among them, leave the range as it
                // was.
                if (LOWORD(wParam) == WM_CREATE) UpdateRange();
                break;
            case WM_VSCROLL: OnVScroll(wParam); break;
            default: return false;
        }
        result = 0;
        return true;
    }
};

}  // namespace

HWND CreateScrollBox(HWND parent, const ControlArgs& args) {
    return CreateKind<ScrollBox>("VornasheenScrollBox", WS_VSCROLL | WS_CLIPCHILDREN, parent, args, args.place);
}

}  // namespace ui
