// Runs a script's steps against the host, one at a time, from the host's own
// top-level message loop and only when its queue is empty: a message loop
// inside an extension's run never runs a step, and every step sees the effects
// of the messages the previous one posted.
//
// A message box runs a loop of its own, in which no step runs; a timer, which
// that loop too dispatches, answers it (ScriptSteps.h).
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "host/app/ModellerView.h"
#include "host/app/ScriptSteps.h"

namespace vornhost {

class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptStep> steps, std::string sourceName, ModellerView& view);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    enum class Progress { Running, Finished, Failed };

    // Does the next piece of work; call with the queue empty. dispatched tells
    // whether messages other than timer ticks and paints were handled since
    // the last call.
    Progress Advance(bool dispatched);

    // Why the script stopped, naming the line; empty while it has not failed.
    const std::string& failure() const { return failure_; }

private:
    // A step that waits for its posted messages to take effect returns false
    // and is asked again; one that fails throws std::runtime_error.
    bool Perform(const ScriptStep& step, bool dispatched);
    bool SetSlider(HWND control, int value);
    bool SetSwitch(HWND control, bool on);
    HWND Control(const std::string& name) const;
    // Answers a box that is up: presses the button an expect-box step names,
    // or records the failure of the step whose work showed it and closes it.
    void AnswerMessageBox();
    static void CALLBACK OnBoxTimer(HWND, UINT, UINT_PTR, DWORD);
    void Fail(const ScriptStep& step, const std::string& reason);

    std::vector<ScriptStep> steps_;
    std::string sourceName_;
    ModellerView& view_;
    size_t next_ = 0;
    size_t performed_ = 0;  // the step whose work goes on: the last one begun
    UINT_PTR boxTimer_ = 0;
    HWND answeredBox_ = nullptr;  // pressed, and closing
    // The state of the step in progress.
    int attempts_ = 0;
    int lastValue_ = 0;
    bool upRaises_ = true;
    std::chrono::steady_clock::time_point idleSince_{};
    std::chrono::steady_clock::time_point waitStarted_{};
    // What an elapsed step measures: from the last one (or the start) to the
    // end of the work of the step before it.
    std::chrono::steady_clock::time_point elapsedFrom_{};
    std::chrono::steady_clock::time_point workEnded_{};
    // The view's redraw time at those two moments, and when the host last
    // did work in a wait.
    std::chrono::steady_clock::duration redrawFrom_{};
    std::chrono::steady_clock::duration redrawAtWorkEnd_{};
    std::chrono::steady_clock::duration redrawWhenIdle_{};
    std::string failure_;
};

}  // namespace vornhost
