"""The comparison table, printed for the terminal and as the README's rows."""
import math


def _cell(value, form):
    if value is None or (isinstance(value, float) and math.isnan(value)):
        return ""
    return form.format(value) if not isinstance(value, str) else value


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, ours=None, peer=None, ratio=None, target="", unit="ms"):
        """ratio defaults to ours over peer."""
        if ratio is None and ours is not None and peer:
            ratio = ours / peer
        self.rows.append((figure, ours, peer, ratio, target, unit))

    def print_text(self):
        width = max([len(r[0]) for r in self.rows] + [6])
        print(f"\n{'figure':{width}} {'ours':>10} {'peer':>10} {'ratio':>7}  target")
        for figure, ours, peer, ratio, target, unit in self.rows:
            form = "{:10.1f}" if unit == "ms" else "{:10.2f}"
            print(f"{figure:{width}} {_cell(ours, form):>10} {_cell(peer, form):>10} "
                  f"{_cell(ratio, '{:6.2f}x'):>7}  {target}")

    def print_markdown(self):
        print("\n| figure | ours | peer | ratio | target |\n|---|---:|---:|---:|---:|")
        for figure, ours, peer, ratio, target, unit in self.rows:
            form = "{:.1f} " + unit if unit == "ms" else "{:.2f} " + unit
            print(f"| {figure} | {_cell(ours, form)} | {_cell(peer, form)} | {_cell(ratio, '{:.2f}×')} | "
                  f"{target} |")
