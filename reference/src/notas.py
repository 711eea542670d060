#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the notes of the lux pane from their source, filling every line
"{key}" with the label and the lux value of that key in lux.tsv, the value
right-aligned so that the column lines up in the pane's fixed-pitch font.

    python3 notas.py SOURCE.txt LUX.tsv OUT.txt      (all UTF-8, LF)
"""
import sys

ROW_WIDTH = 51  # the value's last character falls on this column


def load_lux(path):
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            table[fields[0]] = fields
    return table


def main():
    source, lux_tsv, out = sys.argv[1:4]
    table = load_lux(lux_tsv)
    lines = []
    with open(source, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if line.startswith("{") and line.endswith("}"):
                key = line[1:-1]
                if key not in table:
                    raise SystemExit("%s: no key %r in %s" % (source, key, lux_tsv))
                label, value = table[key][1], table[key][2]
                gap = ROW_WIDTH - 1 - len(label) - len(value)
                if gap < 2:
                    raise SystemExit("%s: row too wide for the pane: %s" % (source, label))
                line = " " + label + " " * gap + value
            elif line.startswith("-- "):
                # Section rules run to the value column.
                line = line.rstrip("- ") + " " + "-" * (ROW_WIDTH - len(line.rstrip("- ")) - 1)
            lines.append(line)
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
