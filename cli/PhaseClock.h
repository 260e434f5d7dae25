// Wall-clock durations of a run's phases, each timed from its beginning to
// its end, or to the beginning of the next.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "mesh/MeltPhase.h"

class PhaseClock {
public:
    using Clock = std::chrono::steady_clock;

    struct Phase {
        MeltPhase phase;
        double milliseconds;
    };

    // Ends the phase under way, if any.
    void Begin(const MeltPhase& phase, Clock::time_point now = Clock::now());
    // Does nothing when no phase is under way.
    void End(Clock::time_point now = Clock::now());

    // Finished phases in the order they began.
    const std::vector<Phase>& phases() const { return phases_; }

private:
    struct Running {
        MeltPhase phase;
        Clock::time_point start;
    };

    std::vector<Phase> phases_;
    std::optional<Running> running_;
};
