// The run's phase and meter as one line on a terminal, redrawn in place only
// when its text changes.
#pragma once

#include <cstdio>
#include <string>

class ProgressLine {
public:
    // Draws on terminal; null draws nothing.
    explicit ProgressLine(std::FILE* terminal) : out_(terminal) {}
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // A phase begins: its caption at 0 %. Nothing is drawn before the first.
    void Show(const std::string& caption);
    void SetPercent(int percent);
    // Removes the line for other output or at the end; the next change draws
    // it again.
    void Clear();

    // The line for a caption and a percentage, clamped to 0 to 100.
    static std::string Render(const std::string& caption, int percent);

private:
    void Redraw();

    std::FILE* out_;
    std::string caption_;  // empty: no phase shown yet
    int percent_ = 0;
    std::string drawn_;  // empty: nothing on the terminal
};
