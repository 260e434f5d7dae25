// The vertical slider's behaviour apart from drawing: where the thumb sits
// for a value and which value a thumb position means, what a press hits,
// which values get a ruler tick, and what a key does. Minimum at the bottom.
#pragma once

#include <vector>

namespace controls {

enum class SliderHit { Thumb, TrackAbove, TrackBelow };
enum class SliderKey { Up, Down, Home, End };

class SliderLayout {
public:
    static constexpr int kThumbWidth = 8, kThumbHeight = 8;
    static constexpr int kTickWidth = 6, kTickHeight = 5;
    static constexpr int kMargin = 2;   // above the thumb at maximum, below it at minimum
    static constexpr int kTickGap = 2;  // between the thumb's band and a ruler tick

    // A maximum below the minimum is taken as the minimum.
    SliderLayout(int minimum, int maximum, int width, int height);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Clamp(int value) const;

    // Top row of the thumb for a value (clamped first).
    int ThumbTop(int value) const;
    // The value whose thumb top lies nearest to the given row, clamped to
    // the range; for every value v, ThumbTop(ValueAt(ThumbTop(v))) equals
    // ThumbTop(v), and ValueAt(ThumbTop(v)) equals v while every value has
    // a row of its own.
    int ValueAt(int thumbTop) const;

    // The thumb's band spans the whole width, so a press beside the small
    // thumb picture still grabs it.
    SliderHit HitTest(int y, int value) const;

    // One step towards the pointer: up for the track above the thumb.
    int StepToward(SliderHit side, int value) const;
    int AfterKey(SliderKey key, int value) const;

    // Values that carry a tick: both ends, and every value a round
    // increment apart (1, 2, 5, 10, 20, 50, ...), the smallest that leaves
    // at least two free rows between neighbouring ticks.
    std::vector<int> TickValues() const;

    int ThumbLeft() const { return (width_ - kThumbWidth) / 2; }
    int LeftTickX() const { return ThumbLeft() - kTickGap - kTickWidth; }
    int RightTickX() const { return ThumbLeft() + kThumbWidth + kTickGap; }
    // A tick lies level with the middle of the thumb at its value.
    int TickTop(int value) const { return ThumbTop(value) + (kThumbHeight - kTickHeight + 1) / 2; }

private:
    int Travel() const;  // rows the thumb top can move

    int minimum_, maximum_, width_, height_;
};

}  // namespace controls
