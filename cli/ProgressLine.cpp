/*
 * Keeps a caption and a percentage, and overwrites the terminal line with a carriage return, the
 * new text and an erase of whatever a longer text left behind. The text last drawn is remembered,
 * so an unchanged line costs no output; clearing forgets it, so the next update draws again.
 */
#include "cli/ProgressLine.h"

#include <algorithm>

namespace {

constexpr int kBarWidth = 30;
// ANSI: erase from the cursor to the end of the line.
constexpr const char* kEraseToEnd = "\x1b[K";

}  // namespace

std::string ProgressLine::Render(const std::string& caption, int percent) {
    percent = std::clamp(percent, 0, 100);
    // Rounds down, so the bar is full only at 100: 50 fills 15 of the 30 places, 99 fills 29.
    const int filled = percent * kBarWidth / 100;
    std::string percentText = std::to_string(percent);
    // The clamped number has one to three digits, so the subtraction cannot wrap; padding keeps
    // the line's width steady.
    percentText.insert(0, 3 - percentText.size(), ' ');
    return caption + " [" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " + percentText + "%";
}

void ProgressLine::Show(const std::string& caption) {
    caption_ = caption;
    percent_ = 0;
    Redraw();
}

void ProgressLine::SetPercent(int percent) {
    percent_ = percent;
    Redraw();
}

void ProgressLine::Clear() {
    if (out_ == nullptr || drawn_.empty()) return;
    std::fprintf(out_, "\r%s", kEraseToEnd);
    std::fflush(out_);
    drawn_.clear();
}

void ProgressLine::Redraw() {
    if (out_ == nullptr || caption_.empty()) return;
    std::string text = Render(caption_, percent_);
    if (text == drawn_) return;
    std::fprintf(out_, "\r%s%s", text.c_str(), kEraseToEnd);
    // No newline ends the line, so a buffered stream could hold it back without this.
    std::fflush(out_);
    drawn_ = std::move(text);
}
