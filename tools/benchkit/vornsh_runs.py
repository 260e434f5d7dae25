"""Runs of `vornsh melt --stats` (one process each, so every figure is of the
run itself with all its host calls), and the whole run onto the disk."""
import os
import statistics
import subprocess
import tempfile
import time


def parse_stats(text):
    stats = {"pass_ms": []}
    for line in text.splitlines():
        key, sep, value = line.partition("=")
        if not sep:
            continue
        try:
            number = float(value)
        except ValueError:
            continue
        if key == "pass_ms":
            stats["pass_ms"].append(number)
        else:
            stats[key] = number
    if "divide_ms" not in stats:
        raise RuntimeError("vornsh printed no statistics:\n" + text)
    return stats


def derived(stats):
    """The figures the tables compare: the subdivision, the mean of the
    passes with the first (which builds the rings), and the later ones."""
    passes = stats["pass_ms"]
    stats["melt_ms"] = stats["divide_ms"] + sum(passes)
    stats["pass_mean_ms"] = sum(passes) / len(passes)
    stats["first_pass_ms"] = passes[0]
    stats["later_pass_ms"] = sum(passes[1:]) / (len(passes) - 1) if len(passes) > 1 else float("nan")
    return stats


def melt_stats(command, wrap, passes=3):
    """command is the program and its melt up to the mesh; the output goes
    into a pipe that is read, counted and dropped."""
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen(wrap(list(command) + ["--passes", str(passes), "--stats", "-o", "-"]),
                                   stdout=subprocess.PIPE, stderr=errors)
        written = 0
        while piece := process.stdout.read(1 << 20):
            written += len(piece)
        process.wait()
        errors.seek(0)
        text = errors.read().decode(errors="replace")
    if process.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited {process.returncode}: {text[-400:]}")
    stats = parse_stats(text)
    stats["bytes_out"] = written
    return derived(stats)


def medians(samples):
    """Each figure's median over the samples (dicts of numbers and of lists
    of numbers of one length)."""
    merged = {}
    for key, value in samples[0].items():
        if isinstance(value, list):
            merged[key] = [statistics.median(s[key][i] for s in samples) for i in range(len(value))]
        else:
            merged[key] = statistics.median(s[key] for s in samples)
    return merged


def disk_seconds(folder, size):
    """How long the disk takes a file of size bytes written as vornsh writes
    its output: in large pieces, then flushed to the device."""
    path = folder / "disk-probe.bin"
    piece = b"\0" * (8 << 20)
    start = time.monotonic()
    with open(path, "wb") as out:
        left = size
        while left > 0:
            left -= out.write(piece[:min(left, len(piece))])
        out.flush()
        os.fsync(out.fileno())
    seconds = time.monotonic() - start
    path.unlink()
    return seconds


def whole_run(program, mesh, folder, wrap, threads, passes=3):
    """Reading, the melt and writing a file on disk, timed from outside; and
    the disk's own time for a file of the same size."""
    folder.mkdir(parents=True, exist_ok=True)
    out = folder / "melted.obj"
    start = time.monotonic()
    done = subprocess.run(wrap([str(program), "melt", str(mesh), "--passes", str(passes), "--threads", str(threads),
                                "--stats", "-o", str(out)]), capture_output=True, text=True, check=False)
    seconds = time.monotonic() - start
    if done.returncode != 0:
        raise RuntimeError(f"vornsh exited {done.returncode}: {done.stderr[-400:]}")
    size = out.stat().st_size
    out.unlink()
    stats = derived(parse_stats(done.stderr))
    return {"seconds": seconds, "disk_seconds": disk_seconds(folder, size), "bytes": size, **stats}
