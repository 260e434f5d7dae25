"""vornsh_bench, each benchmark in a process of its own (so that its peak
memory and its first, cold run are its own), and the tables of its figures."""
import json
import re
import subprocess
import tempfile
from pathlib import Path

SIZES = ["quads_10k", "quads_100k", "quads_1M"]
FAMILIES = ["QuadDiv", "SmoothingPass"]
OBJ_NAME = re.compile(r"^(ObjRead|ObjWrite)/(tinyobjloader|ours)(?:/threads:(\d+))?(.*)$")


def listed(program, pattern):
    return subprocess.run([str(program), "--benchmark_list_tests", f"--benchmark_filter={pattern}"], check=True,
                          capture_output=True, text=True).stdout.split()


def run(program, names, wrap_for, repetitions, min_time):
    """Medians by name; wrap_for(name) gives the pinning of that benchmark."""
    medians = {}
    with tempfile.TemporaryDirectory() as scratch:
        for name in names:
            out = Path(scratch) / "out.json"
            command = [str(program), f"--benchmark_filter=^{re.escape(name)}$",
                       f"--benchmark_repetitions={repetitions}", f"--benchmark_min_time={min_time}",
                       f"--benchmark_out={out}", "--benchmark_out_format=json"]
            if repetitions > 1:
                command.append("--benchmark_report_aggregates_only=true")
            # The library's context and warnings go to standard error; shown when the run fails.
            done = subprocess.run(wrap_for(name)(command), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  text=True)
            if done.returncode != 0:
                raise RuntimeError(f"{name} failed ({done.returncode}): {done.stderr[-400:]}")
            for entry in json.loads(out.read_text())["benchmarks"]:
                if repetitions == 1 or entry.get("aggregate_name") == "median":
                    medians[entry["run_name"].removesuffix("/real_time")] = entry
    return medians


def obj_threads(name):
    """The threads an OBJ benchmark runs on: 1 but for ours/threads:N."""
    match = OBJ_NAME.match(name.removesuffix("/real_time"))
    return int(match.group(3)) if match and match.group(3) else 1


def _faces_per_second(entry):
    # The allocator benchmarks count quads.
    return entry.get("faces", entry.get("quads"))


def per_face_ns(entry):
    rate = _faces_per_second(entry)
    return 1e9 / rate if rate else float("nan")


def print_table(medians):
    print(f"\n{'benchmark':34} {'median ms':>10} {'faces/s':>10} {'verts/s':>10} {'ns/face':>8} "
          f"{'first ms':>9} {'peak MB':>8} {'host MB':>8} {'peak/host':>9}")
    for name, e in medians.items():
        faces = _faces_per_second(e)
        vertices = e.get("vertices")
        value = lambda key, width, form: f"{e[key]:{width}{form}}" if key in e else " " * width
        print(f"{name:34} {e['real_time']:10.2f} "
              f"{f'{faces / 1e6:9.2f}M' if faces else ' ' * 10} "
              f"{f'{vertices / 1e6:9.2f}M' if vertices else ' ' * 10} "
              f"{per_face_ns(e):8.1f} {value('first_ms', 9, '.1f')} "
              f"{value('peak_MB', 8, '.1f')} {value('host_MB', 8, '.1f')} {value('peak_ratio', 9, '.2f')}")


def print_growth(medians):
    print("\nCost per face, and its growth from one size to the next")
    for family in FAMILIES:
        entries = [medians.get(f"{family}/{size}") for size in SIZES]
        if any(e is None for e in entries):
            continue
        costs = [per_face_ns(e) for e in entries]
        steps = "  ".join(f"{b / a:.2f}x" for a, b in zip(costs, costs[1:]))
        print(f"  {family:14} " + "  ".join(f"{c:7.1f} ns" for c in costs) + f"   growth {steps}")


def print_memory(medians):
    print("\nPeak resident over the host arrays involved, 1M quads (target at most 1.5x)")
    for family, what in (("QuadDiv", "the subdivision (source and result)"),
                         ("SmoothingPass", "a pass (its input and its copy)")):
        entry = medians.get(f"{family}/quads_1M")
        if entry and "peak_ratio" in entry:
            print(f"  {what:38} {entry['peak_MB']:8.1f} MB / {entry['host_MB']:8.1f} MB = "
                  f"{entry['peak_ratio']:.2f}x")


def obj_rows(medians):
    """Ours against tinyobjloader on the same file, one row per benchmark of
    ours: (name, threads, our ms, tinyobjloader's ms or None)."""
    groups = {}
    for name, entry in medians.items():
        match = OBJ_NAME.match(name)
        if match:
            kind, who, threads, rest = match.groups()
            groups.setdefault((kind, rest), {})[(who, int(threads or 1))] = entry["real_time"]
    rows = []
    for (kind, rest), times in sorted(groups.items()):
        peer = times.get(("tinyobjloader", 1))
        for (who, threads), ms in sorted(times.items(), key=lambda item: item[0][1]):
            if who == "ours":
                rows.append((kind + rest, threads, ms, peer))
    return rows


def print_obj(medians):
    rows = obj_rows(medians)
    if not rows:
        print("\nOBJ reading and writing: vornsh_bench has no ObjRead/ObjWrite benchmarks yet")
        return
    print("\nOBJ reading and writing against tinyobjloader (its time over ours: more is faster)")
    for name, threads, ms, peer in rows:
        against = f"   tinyobjloader {peer:8.1f} ms: {peer / ms:.2f}x" if peer else ""
        print(f"  {name:24} ours, {threads} threads {ms:8.1f} ms{against}")
