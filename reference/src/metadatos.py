#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Adds the language of a PDF document to its XMP metadata, where archiving
tools and catalogues look for it (LibreOffice writes it only into the
document catalogue, as /Lang).

    python3 metadatos.py es-ES FILE.pdf...

LibreOffice leaves blank padding after the XMP packet for later edits; the
new element takes its room from that padding, so the file keeps its length
and every cross-reference offset stays valid.
"""
import sys

END = b"</x:xmpmeta>"


def add_language(pdf, language):
    begin = pdf.find(b"<x:xmpmeta")
    end = pdf.find(END, begin)
    if begin < 0 or end < 0:
        raise SystemExit("no XMP metadata")
    xmp = pdf[begin:end]
    if b"<dc:language>" in xmp:
        return pdf
    title = xmp.find(b"<dc:title>")
    if title < 0:
        raise SystemExit("no dc:title in the XMP metadata")
    element = ("<dc:language>\n    <rdf:Bag>\n     <rdf:li>%s</rdf:li>\n    </rdf:Bag>\n   </dc:language>\n   "
               % language).encode()
    padding_start = end + len(END)
    padding = len(pdf[padding_start:]) - len(pdf[padding_start:].lstrip(b" \n"))
    if padding < len(element) + 1:
        raise SystemExit("not enough padding after the XMP metadata")
    return (pdf[:begin + title] + element + pdf[begin + title:padding_start + 1]
            + pdf[padding_start + 1 + len(element):])


def main():
    language = sys.argv[1]
    for name in sys.argv[2:]:
        with open(name, "rb") as f:
            pdf = f.read()
        out = add_language(pdf, language)
        if len(out) != len(pdf):
            raise SystemExit("%s: the length changed" % name)
        with open(name, "wb") as f:
            f.write(out)


if __name__ == "__main__":
    main()
