"""Which cores to pin to: those that were least busy over a short look at
/proc/stat, among the ones this process may use."""
import os
import time


def _busy_and_total():
    figures = {}
    with open("/proc/stat") as stat:
        for line in stat:
            name, *values = line.split()
            if not name.startswith("cpu") or name == "cpu":
                continue
            ticks = [int(v) for v in values]
            idle = ticks[3] + ticks[4]  # idle and iowait
            figures[int(name[3:])] = (sum(ticks) - idle, sum(ticks))
    return figures


def least_busy(count, look_seconds=1.0):
    """count cores, the least busy first."""
    allowed = os.sched_getaffinity(0)
    before = _busy_and_total()
    time.sleep(look_seconds)
    after = _busy_and_total()

    def load(core):
        busy = after[core][0] - before[core][0]
        total = after[core][1] - before[core][1]
        return busy / total if total else 1.0

    ranked = sorted((c for c in after if c in allowed and c in before), key=load)
    return ranked[:count]


def pinned(cores, command):
    return ["taskset", "-c", ",".join(str(c) for c in cores)] + list(command)
