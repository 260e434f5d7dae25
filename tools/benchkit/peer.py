"""OpenSubdiv's benchmark and the closed meshes it runs on, built by the
shared script beside the project (../shared/peers/build.sh from the root)."""
import subprocess
from pathlib import Path

MESHES = ["q10k", "q100k", "q1m"]


def build_script(root):
    script = root.parent / "shared" / "peers" / "build.sh"
    return script if script.is_file() else None


def prepare(root, out):
    """The folder with bench_osd and the meshes, or None without the script.
    The script builds only what the folder lacks."""
    script = build_script(root)
    if script is None:
        return None
    subprocess.run(["bash", str(script), str(out)], cwd=root, check=True, stdout=subprocess.DEVNULL)
    return Path(out)


def parse_result(text):
    """The bilinear RESULT line's values as numbers."""
    for line in text.splitlines():
        if line.startswith("RESULT ") and "tool=osd-bilinear" in line:
            fields = dict(item.split("=", 1) for item in line.split()[1:])
            return {k: float(v) for k, v in fields.items() if k not in ("tool", "mesh")}
    raise RuntimeError("bench_osd printed no bilinear result:\n" + text)


def run(program, mesh, wrap, repetitions=3):
    """Build, refinement and three Jacobi passes: medians over repetitions
    after one warm-up."""
    done = subprocess.run(wrap([str(program), str(mesh), str(repetitions), "0", "simple"]), check=True,
                          capture_output=True, text=True)
    result = parse_result(done.stdout)
    # The topology build, one uniform level and its positions and texture
    # coordinates: what our subdivision makes too.
    result["subdivision_ms"] = result["build_ms"] + result["subdiv_ms"]
    result["pass_ms"] = result["jacobi_ms"] / 3
    return result
