/*
 * Draws a level as a column of lit bands on an unlit ground and keeps the position in state owned
 * by the window. Paint asks LitSegmentCount how many bands to light and SegmentRowsOf where each
 * one lies; SetPosition uses the same count to decide whether a repaint is needed.
 */
#include "controls/SegmentedMeter.h"

#include <commctrl.h>

#include <memory>

#include "controls/MeterSegments.h"

namespace controls {

namespace {

constexpr char kClassName[] = "VornasheenSegmentedMeter";

void Fill(HDC dc, const RECT& box, COLORREF colour) {
    const COLORREF old = SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);  // a solid fill without a brush
    SetBkColor(dc, old);
}

struct Meter {
    explicit Meter(const SegmentedMeter::CreateArgs& args) : position(args.position) {}

    HWND window = nullptr;
    int position;

    void Paint(HDC dc, const RECT& client) const {
        Fill(dc, client, SegmentedMeter::kUnlit);  // unlit segments and separators alike
        const int lit = LitSegmentCount(position);
        for (int segment = 0; segment < lit; ++segment) {
            // With a client 100 high, segment 0 covers rows 91 to 99; row 90 keeps the unlit
            // colour as the separator below segment 1.
            const SegmentRows rows = SegmentRowsOf(segment, client.bottom);
            Fill(dc, RECT{client.left, rows.top, client.right, rows.bottom}, SegmentedMeter::kLit);
        }
    }
};

LRESULT CALLBACK MeterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Meter* meter = StateOf<Meter>(window, message, lParam);
    if (!meter) return DefWindowProcA(window, message, wParam, lParam);
    if (LRESULT result; HandleControlBasics(window, message, wParam, *meter, result)) return result;
    if (message == PBM_GETPOS)  // read-only, so that other processes can watch the meter
        return meter->position;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

SegmentedMeter SegmentedMeter::Create(HWND parent, const CreateArgs& args) {
    return SegmentedMeter(
        CreateControl(args.instance, kClassName, MeterProc, parent, 0, args.place, "", std::make_unique<Meter>(args)));
}

int SegmentedMeter::Position() const {
    const Meter* meter = StateOf<Meter>(window_);
    return meter ? meter->position : 0;
}

void SegmentedMeter::SetPosition(int position) const {
    Meter* meter = StateOf<Meter>(window_);
    if (!meter) return;
    // Compares lit segments, not positions: going from 41 to 44 keeps 4 lit and repaints nothing,
    // while 44 to 46 lights a fifth. The exact position is stored either way, for Position and
    // PBM_GETPOS.
    const bool changed = LitSegmentCount(position) != LitSegmentCount(meter->position);
    meter->position = position;
    if (changed) InvalidateRect(window_, nullptr, FALSE);
}

}  // namespace controls
