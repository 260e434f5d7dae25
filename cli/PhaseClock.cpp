#include "PhaseClock.h"

#include <utility>

void PhaseClock::Begin(const std::string& caption, Clock::time_point now) {
    if (running_ && running_->caption == caption) return;
    End(now);
    running_ = Running{caption, now};
}

void PhaseClock::End(Clock::time_point now) {
    if (!running_) return;
    const std::chrono::duration<double, std::milli> elapsed = now - running_->start;
    phases_.push_back({std::move(running_->caption), elapsed.count()});
    running_.reset();
}
