#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the table of calc/message_text.cpp: the ranges of code points that
belong to the character before them, so that a cut of a long message never
parts them from it.

    python3 tools/mark_ranges.py > table.txt   (then pasted over the table)

Those are the combining marks (general categories Mn, Mc and Me), the
joiners U+200C and U+200D, the variation selectors U+FE00 to U+FE0F, the
skin-tone modifiers U+1F3FB to U+1F3FF and the tag characters U+E0020 to
U+E007F, from the Unicode data of the Python that runs it.
"""

import sys
import unicodedata


def joins_the_one_before(c):
    if 0xD800 <= c <= 0xDFFF:
        return False
    return (unicodedata.category(chr(c)) in ("Mn", "Mc", "Me") or c in (0x200C, 0x200D)
            or 0xFE00 <= c <= 0xFE0F or 0x1F3FB <= c <= 0x1F3FF or 0xE0020 <= c <= 0xE007F)


def main():
    ranges = []
    start = None
    for c in range(0x110001):
        joins = c <= 0x10FFFF and joins_the_one_before(c)
        if joins and start is None:
            start = c
        elif not joins and start is not None:
            ranges.append((start, c - 1))
            start = None
    print(f"// Unicode {unicodedata.unidata_version}, {len(ranges)} ranges (tools/mark_ranges.py).")
    row = []
    for first, last in ranges:
        row.append(f"{{0x{first:X}, 0x{last:X}}},")
        if len(row) == 5:
            print("    " + " ".join(row))
            row = []
    if row:
        print("    " + " ".join(row))
    return 0


if __name__ == "__main__":
    sys.exit(main())
