"""Tables of figures, printed for the terminal and as the README's rows."""
import math
import re


def ms(value):
    if value is None or math.isnan(value):
        return ""
    return f"{value:.2f}" if value < 10 else f"{value:.1f}"


def times(value):
    return "" if value is None or math.isnan(value) else f"{value:.2f}x"


def ratio(ours, theirs):
    return times(ours / theirs) if ours is not None and theirs else ""


class Table:
    def __init__(self, title, columns, text_columns=1):
        """The first text_columns columns read from the left, the figures
        after them line up on the right."""
        self.title = title
        self.columns = columns
        self.text_columns = text_columns
        self.rows = []

    def add(self, *cells):
        self.rows.append([str(c) for c in cells])

    def print_text(self):
        if not self.rows:
            return
        widths = [max(len(r[i]) for r in self.rows + [list(self.columns)]) for i in range(len(self.columns))]
        print(f"\n{self.title}")
        for row in [list(self.columns)] + self.rows:
            print("  ".join(c.ljust(w) if i < self.text_columns else c.rjust(w)
                            for i, (c, w) in enumerate(zip(row, widths))))

    def print_markdown(self):
        if not self.rows:
            return
        print(f"\n{self.title}\n\n| " + " | ".join(self.columns) + " |")
        print("|" + "---|" * self.text_columns + "---:|" * (len(self.columns) - self.text_columns))
        for row in self.rows:
            print("| " + " | ".join(re.sub(r"(\d)x\b", "\\1×", c) for c in row) + " |")
