/*
 * Turns slider values into pixel rows and back by linear scaling. Travel gives the rows the thumb
 * top can move; ThumbTop and ValueAt scale across it in opposite directions, and the hit test and
 * the ticks build on ThumbTop. Nothing changes after construction, so the caller keeps the current
 * value and passes it in.
 */
#include "controls/SliderLogic.h"

#include <algorithm>

namespace controls {

namespace {

// Nearest whole number to numerator / denominator, halves up; both >= 0.
long long RoundedQuotient(long long numerator, long long denominator) {
    // Adding half the denominator before dividing does the rounding, and doubling both keeps that
    // half whole: 5 / 2 becomes (10 + 2) / 4 = 3.
    return (2 * numerator + denominator) / (2 * denominator);
}

}  // namespace

SliderLayout::SliderLayout(int minimum, int maximum, int width, int height)
    : minimum_(minimum), maximum_(std::max(minimum, maximum)), width_(width), height_(height) {}

int SliderLayout::Clamp(int value) const { return std::clamp(value, minimum_, maximum_); }

int SliderLayout::Travel() const { return std::max(0, height_ - 2 * kMargin - kThumbHeight); }

int SliderLayout::ThumbTop(int value) const {
    const long long range = static_cast<long long>(maximum_) - minimum_;
    // A single value leaves no range to divide by; its thumb rests at the bottom.
    if (range == 0) return kMargin + Travel();
    const long long fromTop = maximum_ - static_cast<long long>(Clamp(value));
    return kMargin + static_cast<int>(RoundedQuotient(fromTop * Travel(), range));
}

int SliderLayout::ValueAt(int thumbTop) const {
    const int travel = Travel();
    if (travel == 0) return maximum_;
    const int offset = std::clamp(thumbTop - kMargin, 0, travel);
    const long long range = static_cast<long long>(maximum_) - minimum_;
    // With height 85 and range 0 to 10 the travel is 73: value 3 gives 511 / 10, offset 51, row
    // 53; back again, 510 / 73 rounds to 7, and 10 - 7 = 3.
    return static_cast<int>(maximum_ - RoundedQuotient(offset * range, travel));  // within the range
}

SliderHit SliderLayout::HitTest(int y, int value) const {
    const int top = ThumbTop(value);
    if (y < top) return SliderHit::TrackAbove;
    if (y >= top + kThumbHeight) return SliderHit::TrackBelow;
    return SliderHit::Thumb;
}

int SliderLayout::StepToward(SliderHit side, int value) const {
    // Compared before adding, so that a value at the end of int never overflows.
    switch (side) {
        case SliderHit::TrackAbove: return value >= maximum_ ? maximum_ : Clamp(value + 1);
        case SliderHit::TrackBelow: return value <= minimum_ ? minimum_ : Clamp(value - 1);
        case SliderHit::Thumb: break;
    }
    return Clamp(value);
}

int SliderLayout::AfterKey(SliderKey key, int value) const {
    switch (key) {
        case SliderKey::Up: return StepToward(SliderHit::TrackAbove, value);
        case SliderKey::Down: return StepToward(SliderHit::TrackBelow, value);
        case SliderKey::Home: return minimum_;
        case SliderKey::End: return maximum_;
    }
    return Clamp(value);
}

std::vector<int> SliderLayout::TickValues() const {
    const long long range = static_cast<long long>(maximum_) - minimum_;
    if (range == 0) return {minimum_};
    constexpr int kMinimumPitch = kTickHeight + 2;
    const auto wideEnough = [&](long long increment) {
        return increment >= range || increment * Travel() >= kMinimumPitch * range;
    };
    // Tries 1, 2, 5, 10, 20 and so on. With travel 73 and range 100, 5 gives 365, short of 7 *
    // 100, while 10 gives 730 and is taken. An increment as large as the range ends the search
    // even without travel.
    long long increment = 1;
    for (long long decade = 1; !wideEnough(increment); decade *= 10) {
        for (const int mantissa : {2, 5, 10}) {
            increment = mantissa * decade;
            if (wideEnough(increment)) break;
        }
    }
    std::vector<int> ticks;
    for (long long v = minimum_; v < maximum_; v += increment) ticks.push_back(static_cast<int>(v));
    // The top end always gets a tick; a grid tick too close below it gives way.
    if (ticks.size() > 1 && ThumbTop(ticks.back()) - ThumbTop(maximum_) < kMinimumPitch) ticks.pop_back();
    ticks.push_back(maximum_);
    return ticks;
}

}  // namespace controls
