#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns one reference note written in a small plain-text markup into a flat
OpenDocument text (.fodt) that LibreOffice prints to PDF.

    python3 apunte.py NOTE.txt FIGURES_DIR EXAMPLES.tsv LUX.tsv OUT.fodt [COMMANDS.tsv]

Markup, one construct per block (blocks are separated by blank lines):

    % Title                      first line of the file
    %% Subtitle                  second line
    # Section / ## Subsection
    plain lines                  a paragraph; lines are joined
    - item / 1. item             bullet or numbered list (indent 2 to continue)
    | a | b |  + |---|--:|       table; the second row gives the alignment;
                                 {anchos 5,2,2} on the line before sets the
                                 relative column widths, {anchos 5,2 en 10}
                                 also the table's width in cm (else 17)
    ![Caption](name){ancho 14}   figure FIGURES_DIR/name.svg, 14 cm wide; the
    {alt Text}                   next line, its description for screen readers
    > text                       shaded note
    $$ E = I / d² $$             centred formula line
    {{ejemplos DOC}}             the calculator examples of EXAMPLES.tsv whose
                                 first column is DOC, as a table
    {{orden ID}}                 the conolux-calc command of COMMANDS.tsv named
                                 ID and the lines it prints, as in a terminal
    {{archivo NAME}}             the text file NAME, beside NOTE's folder, as in
                                 a terminal (a lamp file a command reads)
    {{lux KEY KEY...}}           the places or tasks of LUX.tsv with their lux
    {{lux-completa KEY...}}      the same with uniformity, glare and colour
                                 rendering
    {{lux-m2 0,5 KEY...}}        lux and the lamp lumens per square metre that
                                 they need with that overall factor
    {lx KEY}                     inline: the lux of KEY, "500 lx"
    {{salto}}                    page break
    {partir}                     on the line before a table: it may break
                                 across pages (short tables stay whole)

Inline: **bold**, *italic*, `keys to type`, ^superscript^, ~subscript~.
"""
import base64
import os
import re
import sys
from xml.sax.saxutils import escape

TEXT_WIDTH_CM = 17.0

# The edition of the notes, printed at the foot of every page.
EDITION = "versión 4, diciembre de 2026"
AUTHOR = "Conolux"

HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:meta><dc:title>{title}</dc:title><dc:subject>{subtitle}</dc:subject><meta:initial-creator>{author}</meta:initial-creator><dc:creator>{author}</dc:creator><dc:language>es-ES</dc:language></office:meta>
<office:font-face-decls>
 <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'" style:font-family-generic="swiss" style:font-pitch="variable"/>
 <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'" style:font-family-generic="roman" style:font-pitch="variable"/>
 <style:font-face style:name="Liberation Mono" svg:font-family="'Liberation Mono'" style:font-family-generic="modern" style:font-pitch="fixed"/>
</office:font-face-decls>
<office:styles>
 <style:default-style style:family="paragraph">
  <style:paragraph-properties fo:orphans="2" fo:widows="2"/>
  <style:text-properties style:font-name="Liberation Sans" fo:font-size="10.5pt" fo:language="es" fo:country="ES" fo:hyphenate="false" fo:color="#1a1a1a"/>
 </style:default-style>
 <style:default-style style:family="table-cell"><style:table-cell-properties style:vertical-align="middle"/></style:default-style>
 <style:style style:name="Standard" style:family="paragraph" style:class="text"/>
 <style:style style:name="Cuerpo" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0cm" fo:margin-bottom="0.2cm" fo:line-height="128%" fo:text-align="start"/>
 </style:style>
 <style:style style:name="CuerpoSigue" style:family="paragraph" style:parent-style-name="Cuerpo">
  <style:paragraph-properties fo:keep-with-next="always"/>
 </style:style>
 <style:style style:name="Titulo" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0cm" fo:margin-bottom="0.1cm" fo:keep-with-next="always"/>
  <style:text-properties fo:font-size="21pt" fo:font-weight="bold" fo:color="#1f4e79"/>
 </style:style>
 <style:style style:name="Subtitulo" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0cm" fo:margin-bottom="0.45cm" fo:padding-bottom="0.15cm" fo:border-bottom="1.5pt solid #2e75b6" fo:keep-with-next="always"/>
  <style:text-properties fo:font-size="11.5pt" fo:font-style="italic" fo:color="#4a4a4a"/>
 </style:style>
 <style:style style:name="Seccion" style:family="paragraph" style:parent-style-name="Standard" style:default-outline-level="1">
  <style:paragraph-properties fo:margin-top="0.35cm" fo:margin-bottom="0.15cm" fo:keep-with-next="always"/>
  <style:text-properties fo:font-size="14pt" fo:font-weight="bold" fo:color="#1f4e79"/>
 </style:style>
 <style:style style:name="Subseccion" style:family="paragraph" style:parent-style-name="Standard" style:default-outline-level="2">
  <style:paragraph-properties fo:margin-top="0.2cm" fo:margin-bottom="0.1cm" fo:keep-with-next="always"/>
  <style:text-properties fo:font-size="11.5pt" fo:font-weight="bold" fo:color="#2e75b6"/>
 </style:style>
 <style:style style:name="Lista" style:family="paragraph" style:parent-style-name="Cuerpo">
  <style:paragraph-properties fo:margin-bottom="0.08cm" fo:text-align="start"/>
 </style:style>
 <style:style style:name="Nota" style:family="paragraph" style:parent-style-name="Cuerpo">
  <style:paragraph-properties fo:margin-top="0.1cm" fo:margin-bottom="0.3cm" fo:margin-left="0.2cm" fo:background-color="#eef4fa" fo:border-left="3pt solid #2e75b6" fo:border-right="none" fo:border-top="none" fo:border-bottom="none" fo:padding="0.18cm" fo:padding-left="0.3cm" fo:text-align="start"/>
  <style:text-properties fo:font-size="10pt"/>
 </style:style>
 <style:style style:name="Formula" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0.1cm" fo:margin-bottom="0.2cm" fo:text-align="center" fo:keep-with-next="auto"/>
  <style:text-properties style:font-name="Liberation Serif" fo:font-size="13pt"/>
 </style:style>
 <style:style style:name="Figura" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-top="0.15cm" fo:margin-bottom="0.05cm" fo:text-align="center" fo:keep-with-next="always"/>
 </style:style>
 <style:style style:name="PieFigura" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-bottom="0.3cm" fo:text-align="center"/>
  <style:text-properties fo:font-size="9pt" fo:font-style="italic" fo:color="#4a4a4a"/>
 </style:style>
 <style:style style:name="TablaTexto" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:text-align="start"/>
  <style:text-properties fo:font-size="9.5pt"/>
 </style:style>
 <style:style style:name="TablaNum" style:family="paragraph" style:parent-style-name="TablaTexto">
  <style:paragraph-properties fo:text-align="end"/>
 </style:style>
 <style:style style:name="TablaCentro" style:family="paragraph" style:parent-style-name="TablaTexto">
  <style:paragraph-properties fo:text-align="center"/>
 </style:style>
 <style:style style:name="TablaCab" style:family="paragraph" style:parent-style-name="TablaTexto">
  <style:paragraph-properties fo:text-align="center"/>
  <style:text-properties fo:font-size="9pt" fo:font-weight="bold" fo:color="#ffffff"/>
 </style:style>
 <style:style style:name="PiePagina" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:border-top="0.5pt solid #9fb6cc" fo:padding-top="0.1cm">
   <style:tab-stops><style:tab-stop style:position="17cm" style:type="right"/></style:tab-stops>
  </style:paragraph-properties>
  <style:text-properties fo:font-size="8pt" fo:color="#6a6a6a"/>
 </style:style>
 <style:style style:name="Negrita" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="Italica" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
 <style:style style:name="Terminal" style:family="paragraph" style:parent-style-name="Standard">
  <style:paragraph-properties fo:margin-left="0.6cm" fo:margin-right="0.6cm" fo:padding-left="0.25cm" fo:background-color="#eef1f3" fo:keep-together="always" fo:keep-with-next="always" fo:line-height="118%"/>
  <style:text-properties style:font-name="Liberation Mono" fo:font-size="9pt"/>
 </style:style>
 <style:style style:name="TerminalFin" style:family="paragraph" style:parent-style-name="Terminal">
  <style:paragraph-properties fo:margin-bottom="0.3cm" fo:keep-with-next="auto"/>
 </style:style>
 <style:style style:name="Teclas" style:family="text"><style:text-properties style:font-name="Liberation Mono" fo:font-size="95%" fo:background-color="#e8ecef"/></style:style>
 <style:style style:name="Sup" style:family="text"><style:text-properties style:text-position="super 58%"/></style:style>
 <style:style style:name="Sub" style:family="text"><style:text-properties style:text-position="sub 58%"/></style:style>
 <text:list-style style:name="Vinetas">
  <text:list-level-style-bullet text:level="1" text:bullet-char="•">
   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
    <style:list-level-label-alignment text:label-followed-by="listtab" text:list-tab-stop-position="0.8cm" fo:text-indent="-0.4cm" fo:margin-left="0.8cm"/>
   </style:list-level-properties>
   <style:text-properties fo:color="#2e75b6"/>
  </text:list-level-style-bullet>
 </text:list-style>
 <text:list-style style:name="Numeros">
  <text:list-level-style-number text:level="1" style:num-suffix="." style:num-format="1">
   <style:list-level-properties text:list-level-position-and-space-mode="label-alignment">
    <style:list-level-label-alignment text:label-followed-by="listtab" text:list-tab-stop-position="0.8cm" fo:text-indent="-0.5cm" fo:margin-left="0.8cm"/>
   </style:list-level-properties>
  </text:list-level-style-number>
 </text:list-style>
</office:styles>
<office:automatic-styles>
 <style:page-layout style:name="Pagina">
  <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-top="1.6cm" fo:margin-bottom="1.2cm" fo:margin-left="2cm" fo:margin-right="2cm"/>
  <style:footer-style><style:header-footer-properties fo:min-height="0.5cm" fo:margin-top="0.4cm"/></style:footer-style>
 </style:page-layout>
 <style:style style:name="Salto" style:family="paragraph" style:parent-style-name="Standard"><style:paragraph-properties fo:break-before="page"/></style:style>
 <style:style style:name="Celda" style:family="table-cell"><style:table-cell-properties fo:padding-top="0.07cm" fo:padding-bottom="0.07cm" fo:padding-left="0.12cm" fo:padding-right="0.12cm" fo:border="0.5pt solid #9fb6cc"/></style:style>
 <style:style style:name="CeldaPar" style:family="table-cell"><style:table-cell-properties fo:padding-top="0.07cm" fo:padding-bottom="0.07cm" fo:padding-left="0.12cm" fo:padding-right="0.12cm" fo:border="0.5pt solid #9fb6cc" fo:background-color="#eef4fa"/></style:style>
 <style:style style:name="CeldaCab" style:family="table-cell"><style:table-cell-properties fo:padding="0.08cm" fo:border="0.5pt solid #9fb6cc" fo:background-color="#1f4e79"/></style:style>
 <style:style style:name="CeldaCabEntrada" style:family="table-cell"><style:table-cell-properties fo:padding="0.08cm" fo:border="0.5pt solid #9fb6cc" fo:background-color="#2e7d4f"/></style:style>
 <style:style style:name="Fila" style:family="table-row"><style:table-row-properties fo:keep-together="always"/></style:style>
 <style:style style:name="MarcoFigura" style:family="graphic"><style:graphic-properties style:vertical-pos="top" style:vertical-rel="baseline" fo:border="none"/></style:style>
{automatic}
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Standard" style:page-layout-name="Pagina">
  <style:footer><text:p text:style-name="PiePagina">Conolux · Apuntes de iluminación · {title} · {edition}<text:tab/>página <text:page-number text:select-page="current"/> de <text:page-count/></text:p></style:footer>
 </style:master-page>
</office:master-styles>
<office:body><office:text>
"""

TAIL = "</office:text></office:body></office:document>\n"

INLINE = re.compile(r"\*\*(.+?)\*\*|\*(.+?)\*|`(.+?)`|\^(.+?)\^|~(.+?)~")
INLINE_STYLES = ["Negrita", "Italica", "Teclas", "Sup", "Sub"]

EXAMPLE_HEADER = ["Caso", "Flujo (lm)", "Ángulo (°)", "Distancia (m)",
                  "Diámetro (m)", "Área (m²)", "Lado (m)", "Intensidad (cd)",
                  "Iluminancia (lx)"]
# Wide enough that no case name and no number wraps inside its cell.
EXAMPLE_WIDTHS = [3.3, 1.45, 1.2, 1.65, 1.65, 1.4, 1.25, 2.15, 1.95]
# The columns typed into the calculator are green like its entry boxes.
EXAMPLE_HEADER_STYLES = ["CeldaCab"] + ["CeldaCabEntrada"] * 3 + ["CeldaCab"] * 5


def inline(text):
    out, pos = [], 0
    for m in INLINE.finditer(text):
        out.append(escape(text[pos:m.start()]))
        group = next(i for i in range(5) if m.group(i + 1) is not None)
        inner = m.group(group + 1)
        if INLINE_STYLES[group] == "Teclas":
            # What is typed ("conolux-calc --work-plane") never breaks at a hyphen.
            inner = inner.replace("-", "\u2011")
        out.append('<text:span text:style-name="%s">%s</text:span>'
                   % (INLINE_STYLES[group], inline(inner)))
        pos = m.end()
    out.append(escape(text[pos:]))
    return "".join(out)


# A formula in running text stays on one line: the blanks around its
# operators, and after cos or tan, do not break.
FORMULA_BLANKS = re.compile(r" ([=·×/−+≈]) |(?<=\b(?:cos|tan)) ")


def keep_formulas_whole(text):
    return FORMULA_BLANKS.sub(lambda m: "\u00a0%s\u00a0" % m.group(1) if m.group(1) else "\u00a0", text)


# A number stays on the line of its unit ("50 lm", "2 mA", "315 nm"), and the
# groups of a long number stay together ("10 000"): Spanish typography joins
# both with a no-break space, so a line never starts with a bare unit.
UNITS = ("lm/W|lm/m²|lm/sr|lm/ft²|lm|lx·h|lx|cd/klm|mcd|cd|sr|kWh|Wh|kW|W/m²|W|mA|A|V|nm|mm|cm|km/s|m/s|m²|m"
         "|K|°C|THz|GHz|MHz|PHz|EHz|Hz|h|s|Ω|%|mired")
UNIT_BLANK = re.compile(r"(?<=\d) (?=(?:%s)(?!\w))" % UNITS)
GROUP_BLANK = re.compile(r"(?<=\d) (?=\d{3}(?![\d,]))")


def keep_numbers_whole(text):
    return UNIT_BLANK.sub("\u00a0", GROUP_BLANK.sub("\u00a0", text))


# A designation of a rule or a standard ("ITC-BT-27", "UNE-EN 1838:2013",
# "tabla 3.1-HE3", "Reglamento (UE) 2019/2020") is read as one word: its
# hyphens become no-break hyphens and the blank before its number a no-break
# space, so that no line ends inside it.
DESIGNATION_HYPHEN = re.compile(r"(?<=\b[A-Z]{2})-(?=[A-Z0-9])|(?<=\b[A-Z]{3})-(?=[A-Z0-9])|(?<=\d\.\d)-(?=HE)"
                                r"|(?<=\d)-(?=\d)")
DESIGNATION_BLANK = re.compile(r"\b(EN|ISO|IEC|CIE|SUA|HE|UE\)|Decreto|tabla|anexo) (?=[0-9IVX])")


def keep_designations_whole(text):
    return DESIGNATION_BLANK.sub("\\1\u00a0", DESIGNATION_HYPHEN.sub("\u2011", text))


def para(style, text):
    if style in ("Cuerpo", "CuerpoSigue", "Lista", "Nota"):
        text = keep_formulas_whole(text)
    text = keep_designations_whole(text)
    return '<text:p text:style-name="%s">%s</text:p>\n' % (style, inline(keep_numbers_whole(text)))


class Document:
    def __init__(self, figures, examples, commands=None):
        self.figures = figures
        self.examples = examples
        self.commands = commands or {}
        self.sources = ""
        self.tables = 0
        self.frames = 0
        self.auto = []
        self.body = []

    def table(self, header, rows, aligns, widths, width=TEXT_WIDTH_CM, header_styles=None, breakable=False):
        self.tables += 1
        name = "Tabla%d" % self.tables
        total = sum(widths)
        # Short tables stay on one page, together with the paragraph that
        # introduces them.
        unbroken = len(rows) <= 15 and not breakable
        self.keep_last_paragraph_with_next()
        self.auto.append(
            '<style:style style:name="%s" style:family="table"><style:table-properties '
            'style:width="%.2fcm" table:align="center" fo:margin-top="0.1cm" '
            'fo:margin-bottom="0.35cm" style:may-break-between-rows="%s"/></style:style>'
            % (name, width, "false" if unbroken else "true"))
        cols = []
        for i, w in enumerate(widths):
            col = "%s.C%d" % (name, i + 1)
            self.auto.append(
                '<style:style style:name="%s" style:family="table-column"><style:table-column-properties '
                'style:column-width="%.3fcm"/></style:style>' % (col, width * w / total))
            cols.append('<table:table-column table:style-name="%s"/>' % col)
        x = ['<table:table table:name="%s" table:style-name="%s">' % (name, name)] + cols
        x.append('<table:table-header-rows><table:table-row table:style-name="Fila">')
        for i, h in enumerate(header):
            x.append('<table:table-cell table:style-name="%s" office:value-type="string">%s</table:table-cell>'
                     % (header_styles[i] if header_styles else "CeldaCab", para("TablaCab", h)))
        x.append('</table:table-row></table:table-header-rows>')
        for n, row in enumerate(rows):
            cell = "CeldaPar" if n % 2 else "Celda"
            x.append('<table:table-row table:style-name="Fila">')
            for i, value in enumerate(row):
                style = {"l": "TablaTexto", "r": "TablaNum", "c": "TablaCentro"}[aligns[i]]
                x.append('<table:table-cell table:style-name="%s" office:value-type="string">%s'
                         '</table:table-cell>' % (cell, para(style, value)))
            x.append('</table:table-row>')
        x.append('</table:table>\n')
        self.body.append("".join(x))

    def keep_last_paragraph_with_next(self):
        if self.body and self.body[-1].startswith('<text:p text:style-name="Cuerpo">'):
            self.body[-1] = self.body[-1].replace('"Cuerpo"', '"CuerpoSigue"', 1)

    def figure(self, caption, name, width_cm, alternative):
        with open("%s/%s.svg" % (self.figures, name), "rb") as f:
            svg = f.read()
        box = re.search(rb'viewBox="([-\d. ]+)"', svg).group(1).split()
        height_cm = width_cm * float(box[3]) / float(box[2])
        self.keep_last_paragraph_with_next()
        self.frames += 1
        self.body.append(
            '<text:p text:style-name="Figura"><draw:frame draw:style-name="MarcoFigura" '
            'draw:name="Figura%d" text:anchor-type="as-char" svg:width="%.3fcm" svg:height="%.3fcm">'
            '<draw:image draw:mime-type="image/svg+xml"><office:binary-data>%s</office:binary-data>'
            '</draw:image><svg:title>%s</svg:title><svg:desc>%s</svg:desc></draw:frame></text:p>\n'
            % (self.frames, width_cm, height_cm, base64.b64encode(svg).decode(), escape(caption),
               escape(alternative)))
        self.body.append(para("PieFigura", "Figura %d. %s" % (self.frames, caption)))

    def command(self, name):
        """A conolux-calc command and what it prints, line by line, set in
        the fixed-pitch font of a terminal."""
        if name not in self.commands:
            raise SystemExit("no command %s" % name)
        arguments, lines = self.commands[name]
        self.keep_last_paragraph_with_next()
        block = ["$ conolux-calc " + arguments] + lines
        for i, line in enumerate(block):
            style = "TerminalFin" if i == len(block) - 1 else "Terminal"
            self.body.append('<text:p text:style-name="%s">%s</text:p>\n' % (style, escape(line)))

    def text_file(self, name):
        with open(os.path.join(self.sources, name), encoding="utf-8") as f:
            lines = f.read().rstrip("\n").split("\n")
        self.keep_last_paragraph_with_next()
        for i, line in enumerate(lines):
            style = "TerminalFin" if i == len(lines) - 1 else "Terminal"
            self.body.append('<text:p text:style-name="%s">%s</text:p>\n' % (style, escape(line)))

    def example_table(self, doc):
        # The calculator shows 116049,523; the tables group the thousands of
        # a long number as the text does, 116 049,523.
        rows = [[r[1]] + [grouped(n) for n in r[2:]] for r in self.examples if r[0] == doc]
        if not rows:
            raise SystemExit("no examples for %s" % doc)
        self.table(EXAMPLE_HEADER, rows, "lrrrrrrrr", EXAMPLE_WIDTHS, header_styles=EXAMPLE_HEADER_STYLES)


def grouped(number):
    """A decimal-comma number with the thousands of a five-digit or longer
    whole part set off by no-break spaces: "116\u00a0049,523"."""
    whole, comma, decimals = number.partition(",")
    if len(whole) > 4 and whole.isdigit():
        whole = re.sub(r"(?<=\d)(?=(\d{3})+$)", "\u00a0", whole)
    return whole + comma + decimals


def lux_text(value):
    """A lux value of the table as the documents print it: "300 a 500",
    "40 000", with the thin grouping of numbers of five digits or more."""
    def number(n):
        return re.sub(r"(?<=\d)(?=(\d{3})+$)", "\u00a0", n) if len(n) > 4 else n
    return " a ".join(number(n) for n in value.split("-"))


def lux_rows(lux, keys):
    rows = []
    for key in keys:
        if key not in lux:
            raise SystemExit("no key %r in the lux table" % key)
        rows.append(lux[key])
    return rows


def lux_table(doc, lux, directive, widths, width):
    words = directive.split()
    kind, keys = words[0], words[1:]
    if kind == "lux":
        rows = [[r[1], lux_text(r[2])] for r in lux_rows(lux, keys)]
        doc.table(["Local o tarea", "E~m~ (lx)"], rows, "lr", widths or [9, 3], width)
    elif kind == "lux-completa":
        rows = []
        for r in lux_rows(lux, keys):
            if len(r) < 6:
                raise SystemExit("%s has no uniformity, glare or colour rendering" % r[0])
            rows.append([r[1], lux_text(r[2])] + r[3:6])
        doc.table(["Local o tarea", "E~m~ (lx)", "U~0~ mín.", "UGR máx.", "Ra mín."], rows, "lrccc",
                  widths or [7, 2.4, 1.6, 1.7, 1.6], width)
    elif kind == "lux-m2":
        factor = float(keys[0].replace(",", "."))
        rows = []
        for r in lux_rows(lux, keys[1:]):
            per_m2 = "-".join("%d" % round(int(n) / factor) for n in r[2].split("-"))
            rows.append([r[1], lux_text(r[2]), lux_text(per_m2)])
        doc.table(["Local o tarea", "E~m~ (lx)", "Lúmenes por m²"], rows, "lrr", widths or [7, 2.5, 3.5], width)
    else:
        raise SystemExit("unknown table %r" % kind)


def split_row(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def convert(source, figures, examples, lux, commands=None, sources=""):
    def inline_lux(m):
        return lux_text(lux_rows(lux, [m.group(1)])[0][2]) + " lx"
    source = re.sub(r"\{lx ([a-z-]+)\}", inline_lux, source)
    lines = source.split("\n")
    title = lines[0].removeprefix("% ").strip()
    subtitle = lines[1].removeprefix("%% ").strip()
    doc = Document(figures, examples, commands)
    doc.sources = sources
    doc.body.append(para("Titulo", title))
    doc.body.append(para("Subtitulo", subtitle))
    blocks, current = [], []
    for line in lines[2:]:
        if line.strip():
            current.append(line.rstrip())
        elif current:
            blocks.append(current)
            current = []
    if current:
        blocks.append(current)

    for block in blocks:
        first = block[0]
        widths, width = None, TEXT_WIDTH_CM
        breakable = first == "{partir}"
        if breakable:
            block = block[1:]
            first = block[0]
        if first.startswith("{anchos "):
            anchos = first[8:-1].split(" en ")
            widths = [float(w) for w in anchos[0].split(",")]
            if len(anchos) > 1:
                width = float(anchos[1])
            block = block[1:]
            first = block[0]
        if first.startswith("## "):
            doc.body.append(para("Subseccion", first[3:]))
            rest = block[1:]
        elif first.startswith("# "):
            doc.body.append(para("Seccion", first[2:]))
            rest = block[1:]
        else:
            rest = block
        if not rest:
            continue
        first = rest[0]
        if first.startswith("|"):
            header = split_row(rest[0])
            aligns = "".join("r" if c.endswith(":") and not c.startswith(":") else
                             "c" if c.startswith(":") and c.endswith(":") else "l"
                             for c in split_row(rest[1]))
            rows = [split_row(r) for r in rest[2:]]
            for r in rows:
                if len(r) != len(header):
                    raise SystemExit("table row with %d cells: %s" % (len(r), r))
            if widths is None:
                widths = [max(len(r[i]) for r in rows + [header]) + 2 for i in range(len(header))]
            doc.table(header, rows, aligns, widths, width, breakable=breakable)
        elif first.startswith("!["):
            m = re.fullmatch(r"!\[(.*)\]\((\S+)\)\{ancho ([\d.]+)\}", first)
            if len(rest) < 2 or not rest[1].startswith("{alt "):
                raise SystemExit("figure %s without its {alt ...} line" % m.group(2))
            doc.figure(m.group(1), m.group(2), float(m.group(3)), " ".join(rest[1:])[5:-1])
        elif first.startswith("{{lux"):
            lux_table(doc, lux, first[2:-2], widths, width)
        elif first.startswith("{{archivo "):
            doc.text_file(first[10:-2].strip())
        elif first.startswith("{{orden "):
            doc.command(first[8:-2].strip())
        elif first.startswith("{{ejemplos "):
            doc.example_table(first[11:-2].strip())
        elif first == "{{salto}}":
            doc.body.append('<text:p text:style-name="Salto"/>\n')
        elif first.startswith("$$"):
            doc.keep_last_paragraph_with_next()
            for line in rest:
                doc.body.append(para("Formula", line.strip().strip("$").strip()))
        elif first.startswith("> "):
            doc.body.append(para("Nota", " ".join(l[2:] for l in rest)))
        elif re.match(r"(- |\d+\. )", first):
            style = "Vinetas" if first.startswith("- ") else "Numeros"
            items = []
            for line in rest:
                if re.match(r"(- |\d+\. )", line):
                    items.append(re.sub(r"^(- |\d+\. )", "", line))
                else:
                    items[-1] += " " + line.strip()
            doc.body.append('<text:list text:style-name="%s">%s</text:list>\n' % (style, "".join(
                "<text:list-item>%s</text:list-item>" % para("Lista", item) for item in items)))
        else:
            doc.body.append(para("Cuerpo", " ".join(l.strip() for l in rest)))

    return (HEAD.replace("{edition}", EDITION).replace("{author}", AUTHOR).replace("{title}", escape(title)).replace("{subtitle}", escape(subtitle))
            .replace("{automatic}", "\n".join(doc.auto)) + "".join(doc.body) + TAIL)


def main():
    note, figures, examples_tsv, lux_tsv, out = sys.argv[1:6]
    # Each command: its name, the document that quotes it, the arguments as
    # typed, then every line it prints.
    commands = {}
    if len(sys.argv) > 6:
        with open(sys.argv[6], encoding="utf-8") as f:
            for l in f:
                if l.strip() and not l.startswith("#"):
                    fields = l.rstrip("\n").split("\t")
                    commands[fields[0]] = (fields[2], fields[3:])
    with open(examples_tsv, encoding="utf-8") as f:
        examples = [l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#")]
    with open(lux_tsv, encoding="utf-8") as f:
        lux = {r[0]: r for r in (l.rstrip("\n").split("\t") for l in f if l.strip() and not l.startswith("#"))}
    with open(note, encoding="utf-8") as f:
        # The files a document shows lie in the folder above its own.
        text = convert(f.read(), figures, examples, lux, commands,
                       os.path.dirname(os.path.dirname(os.path.abspath(note))))
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
