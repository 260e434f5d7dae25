// A phase of the melt run as its window names it: the subdivision, or one
// smoothing pass of the run's passes.
#pragma once

struct MeltPhase {
    int pass = 0;    // 0: the subdivision; from 1: that smoothing pass
    int passes = 0;  // a pass's: the run's pass count

    static MeltPhase Dividing() { return {}; }
    static MeltPhase Pass(int pass, int passes) { return {pass, passes}; }
    bool IsDividing() const { return pass == 0; }
    bool operator==(const MeltPhase&) const = default;
};
