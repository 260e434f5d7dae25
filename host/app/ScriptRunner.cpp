#include "host/app/ScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "host/app/HostControls.h"
#include "host/app/ModalBox.h"
#include "host/app/ScreenCapture.h"
#include "host/drive/KeyInput.h"
#include "host/drive/MouseInput.h"
#include "host/exports/HostExports.h"
#include "ui/ControlName.h"

namespace vornhost {

namespace {

// The messages of the extension's slider and switch that tell their state.
constexpr UINT kTrackbarGetPos = 0x0400;  // TBM_GETPOS
constexpr UINT kButtonGetCheck = 0x00F0;  // BM_GETCHECK

// A slider that has not reached its value after this many key presses never will.
constexpr int kMostKeyPresses = 1000;
// Idle means nothing new arrived in the queue for this long: it lets timers and
// deferred work (a window freed on close) come in.
constexpr auto kIdleTime = std::chrono::milliseconds(150);
// A script must end even when something keeps the host busy for good.
constexpr auto kLongestWait = std::chrono::seconds(60);
// How often a box is looked for: soon after it shows, seldom enough to cost nothing.
constexpr UINT kBoxCheckMilliseconds = 50;

// The timer's callback has no context; a process runs one script.
ScriptRunner* boxWatcher = nullptr;

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, std::string sourceName, ModellerView& view)
    : steps_(std::move(steps)), sourceName_(std::move(sourceName)), view_(view) {
    elapsedFrom_ = workEnded_ = std::chrono::steady_clock::now();
    redrawFrom_ = redrawAtWorkEnd_ = view_.redrawTime();
    boxWatcher = this;
    boxTimer_ = SetTimer(nullptr, 0, kBoxCheckMilliseconds, OnBoxTimer);
}

ScriptRunner::~ScriptRunner() {
    KillTimer(nullptr, boxTimer_);
    boxWatcher = nullptr;
}

void CALLBACK ScriptRunner::OnBoxTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (boxWatcher != nullptr) boxWatcher->AnswerMessageBox();
}

void ScriptRunner::Fail(const ScriptStep& step, const std::string& reason) {
    if (failure_.empty()) failure_ = sourceName_ + ":" + std::to_string(step.line) + ": " + reason;
}

void ScriptRunner::AnswerMessageBox() {
    const HWND box = FindThreadMessageBox();
    if (box == nullptr) answeredBox_ = nullptr;
    if (box == nullptr || box == answeredBox_ || steps_.empty()) return;
    const std::string text = MessageBoxText(box);
    if (failure_.empty() && next_ < steps_.size() && steps_[next_].kind == StepKind::ExpectBox) {
        const ScriptStep& step = steps_[next_];
        const HWND button = MessageBoxButton(box, step.answer);
        if (text == step.text && button != nullptr) {
            drive::PostClick(button);
            answeredBox_ = box;
            performed_ = next_++;
            attempts_ = 0;
            workEnded_ = std::chrono::steady_clock::now();
            redrawAtWorkEnd_ = view_.redrawTime();
            return;
        }
        Fail(step, button == nullptr && text == step.text ? "the box has no button '" + step.answer + "'"
                                                          : "the box shows '" + text + "', not '" + step.text + "'");
    } else {
        Fail(steps_[std::min(performed_, steps_.size() - 1)], "a message box came up: '" + text + "'");
    }
    // Whatever showed it carries on as after any answer, and the script ends.
    EndDialog(box, IDCANCEL);
    answeredBox_ = box;
}

ScriptRunner::Progress ScriptRunner::Advance(bool dispatched) {
    if (!failure_.empty()) return Progress::Failed;
    if (next_ >= steps_.size()) return Progress::Finished;
    const ScriptStep& step = steps_[next_];
    performed_ = next_;
    try {
        if (!Perform(step, dispatched)) return Progress::Running;
        // A wait's own idle time is no part of the work it waited for.
        workEnded_ = step.kind == StepKind::WaitIdle ? idleSince_ : std::chrono::steady_clock::now();
        redrawAtWorkEnd_ = step.kind == StepKind::WaitIdle ? redrawWhenIdle_ : view_.redrawTime();
    } catch (const std::exception& e) {
        Fail(step, e.what());
        return Progress::Failed;
    }
    ++next_;
    attempts_ = 0;
    if (step.kind == StepKind::Quit) next_ = steps_.size();
    return next_ >= steps_.size() ? Progress::Finished : Progress::Running;
}

HWND ScriptRunner::Control(const std::string& name) const {
    HWND control = FindHostControl(view_.window(), name);
    if (!control) throw std::runtime_error("no window shows a control named '" + name + "'");
    if (!IsWindowVisible(control)) throw std::runtime_error("the control '" + name + "' is hidden");
    if (!IsWindowEnabled(control)) throw std::runtime_error("the control '" + name + "' is disabled");
    return control;
}

// Click to give it the focus, Home to start from one end, then the arrow key
// that moves toward the value, one press at a time, reading the position after
// each: the slider alone decides what its keys do.
bool ScriptRunner::SetSlider(HWND control, int value) {
    const int position = static_cast<int>(SendMessageA(control, kTrackbarGetPos, 0, 0));
    if (attempts_ == 0) {
        drive::PostClick(control);
        drive::PostKey(control, VK_HOME);
    } else if (position == value) {
        return true;
    } else if (attempts_ > kMostKeyPresses) {
        throw std::runtime_error("the slider stays at " + std::to_string(position) + ", not " + std::to_string(value));
    } else {
        // A press that moved away from the value, or not at all, shows that the
        // other key is the one toward it.
        if (attempts_ > 1 && std::abs(position - value) >= std::abs(lastValue_ - value)) upRaises_ = !upRaises_;
        const bool raise = value > position;
        drive::PostKey(control, raise == upRaises_ ? VK_UP : VK_DOWN);
    }
    lastValue_ = position;
    ++attempts_;
    return false;
}

bool ScriptRunner::SetSwitch(HWND control, bool on) {
    const bool lit = SendMessageA(control, kButtonGetCheck, 0, 0) == 1;
    if (lit == on) return true;
    if (attempts_ > 0) throw std::runtime_error(std::string("the switch stays ") + (lit ? "on" : "off"));
    drive::PostClick(control);
    ++attempts_;
    return false;
}

bool ScriptRunner::Perform(const ScriptStep& step, bool dispatched) {
    switch (step.kind) {
        case StepKind::Open: view_.OpenObj(step.text); return true;
        case StepKind::Select: view_.SelectPosition(step.number); return true;
        case StepKind::Delete:
            if (tsxGetCurrentSelection() == 0) throw std::runtime_error("nothing is selected to delete");
            view_.DeleteSelection();
            return true;
        case StepKind::ClickExtension: {
            HWND icon = ui::FindNamedControl(view_.window(), step.text);
            if (!icon) throw std::runtime_error("the shelf has no extension named '" + step.text + "'");
            drive::PostClick(icon, step.number == 1 ? drive::Button::Right : drive::Button::Left);
            return true;
        }
        case StepKind::SetSlider: return SetSlider(Control(step.text), step.number);
        case StepKind::SetSwitch: return SetSwitch(Control(step.text), step.number == 1);
        case StepKind::Press: drive::PostClick(Control(step.text)); return true;
        case StepKind::WaitIdle: {
            const auto now = std::chrono::steady_clock::now();
            if (attempts_++ == 0) waitStarted_ = now;
            if (attempts_ == 1 || dispatched) {
                idleSince_ = now;
                redrawWhenIdle_ = view_.redrawTime();
            }
            if (now - idleSince_ >= kIdleTime) return true;
            if (now - waitStarted_ >= kLongestWait) throw std::runtime_error("the host is still busy after a minute");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return false;
        }
        case StepKind::ExpectBox: {
            // Reached with no box up: the box is still to come, or never will.
            const auto now = std::chrono::steady_clock::now();
            if (attempts_++ == 0) waitStarted_ = now;
            if (now - waitStarted_ >= kLongestWait) throw std::runtime_error("no message box came up within a minute");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return false;
        }
        case StepKind::QuadDivide: view_.QuadDivideSelection(); return true;
        case StepKind::Export: view_.ExportSelection(step.text); return true;
        case StepKind::Screenshot: {
            const vornimage::RgbImage picture = CaptureHostWindows(view_.window());
            if (picture.width == 0) throw std::runtime_error("nothing of the host is on the screen");
            if (!vornimage::WritePng(step.text, picture)) throw std::runtime_error("cannot write " + step.text);
            return true;
        }
        case StepKind::Elapsed: {
            using Milliseconds = std::chrono::duration<double, std::milli>;
            const Milliseconds span = workEnded_ - elapsedFrom_;
            const Milliseconds redraw = redrawAtWorkEnd_ - redrawFrom_;
            std::printf("%s %.1f ms, of them %.1f ms the host's redraw\n", step.text.c_str(), span.count(),
                        redraw.count());
            elapsedFrom_ = std::chrono::steady_clock::now();
            redrawFrom_ = view_.redrawTime();
            return true;
        }
        case StepKind::Quit: return true;
    }
    return true;
}

}  // namespace vornhost
