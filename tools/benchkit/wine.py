"""The melt inside the DLL: vornhost's tool window on a mesh, worked by a
script and timed by its elapsed step, against vornsh.exe --threads 1 on the
same mesh, both under Wine in the session tools/wine-session starts."""
import re
import subprocess

from benchkit import vornsh_runs

# The tool window's melt as `vornsh melt --passes 3` (tension 0) melts.
SCRIPT = """open {mesh}
click-extension Vornsh left
set passes 3
set smooth 0
set ledquaddiv on
set ledmelt on
elapsed settings
press btnsel
wait-idle
elapsed melt
quit
"""


def windows_path(path):
    return subprocess.run(["winepath", "-w", str(path)], check=True, capture_output=True,
                          text=True).stdout.strip()


def vornsh_exe(bin_folder, mesh, wrap):
    command = ["wine", str(bin_folder / "vornsh.exe"), "melt", windows_path(mesh), "--threads", "1"]
    return vornsh_runs.melt_stats(command, wrap)


def tool_window(bin_folder, mesh, folder, wrap):
    """The melt's milliseconds from the press to the idle host, and of them
    the host's redraw of the scene that the run ends with; or the reason the
    script failed."""
    folder.mkdir(parents=True, exist_ok=True)
    script = folder / "melt.script"
    script.write_text(SCRIPT.format(mesh=windows_path(mesh)))
    done = subprocess.run(wrap(["wine", str(bin_folder / "vornhost.exe"), "--script", windows_path(script)]),
                          capture_output=True, text=True, check=False)
    found = re.search(r"^melt ([0-9.]+) ms, of them ([0-9.]+) ms", done.stdout, re.MULTILINE)
    if done.returncode != 0 or not found:
        raise RuntimeError(f"vornhost exited {done.returncode}: {(done.stdout + done.stderr).strip()[-400:]}")
    return float(found.group(1)), float(found.group(2))
