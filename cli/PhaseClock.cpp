/*
 * Holds at most one open phase; ending it appends its elapsed milliseconds to the finished list.
 */
#include "cli/PhaseClock.h"

void PhaseClock::Begin(const MeltPhase& phase, Clock::time_point now) {
    // One instant ends the old phase and starts the new one, leaving no gap.
    End(now);
    running_ = Running{phase, now};
}

void PhaseClock::End(Clock::time_point now) {
    if (!running_) return;
    const std::chrono::duration<double, std::milli> elapsed = now - running_->start;
    phases_.push_back({running_->phase, elapsed.count()});
    running_.reset();
}
