// Wall-clock durations of a run's phases, each named by the status caption
// that begins it and ended by the next caption or by the end of the run.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class PhaseClock {
public:
    using Clock = std::chrono::steady_clock;

    struct Phase {
        std::string caption;
        double milliseconds;
    };

    // The caption of the phase under way continues it.
    void Begin(const std::string& caption, Clock::time_point now = Clock::now());
    void End(Clock::time_point now = Clock::now());

    // Finished phases in the order they began.
    const std::vector<Phase>& phases() const { return phases_; }

private:
    struct Running {
        std::string caption;
        Clock::time_point start;
    };

    std::vector<Phase> phases_;
    std::optional<Running> running_;
};
