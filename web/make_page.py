#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the page's index.html from the window's own description.

The controls, their places, texts, fonts, colours and accessible names come
from ui/tform1.ui; which control holds which quantity, the documents of
"Apuntes", the About text and the announcement after "Calcular" from
ui/window_data.json, which the window is built with too; the notes from
reference/*.txt, decoded from Windows-1252 with every line end made one. So the page says what the window
says, and a change to the window reaches the page at the next build.

    make_page.py SOURCE_ROOT TEMPLATE OUTPUT
"""

import base64
import codecs
import hashlib
import html
import json
import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# The controls that lie on the picture; they are placed relative to it, so
# that the picture and its boxes scale together on a narrow screen.
PICTURE = "Image1"
# The quantities the controls hold (window_data.json's roles): the entries,
# and the results by the name the calculation hands them over with.
ENTRY_ROLES = ("flux", "angle", "distance")
RESULT_ROLES = ("diameter", "area", "side", "intensity", "illuminance")
# The groups the page reflows into on a narrow screen, each in reading order.
BELOW_PICTURE = (("Label4", "Edit6", "Label5"), ("Label6", "Edit7"))
NOTES = ("Label7", "Memo1", "Label9", "Memo2")
SQUARE = ("Label10", "Panel1", "Label11", "Label12", "Label13")
NOTICE = "Label8"


class PageError(Exception):
    pass


def prop(widget, name):
    """The element holding a property's value, or None."""
    for p in widget.findall("property"):
        if p.get("name") == name:
            return p[0]
    return None


def text_of(widget, name):
    value = prop(widget, name)
    return None if value is None else (value.text or "")


def geometry(widget):
    rect = prop(widget, "geometry")
    return {k: int(rect.find(k).text) for k in ("x", "y", "width", "height")}


def font(widget):
    """CSS font of a control's style sheet ("font: bold 13px "Family";")."""
    sheet = text_of(widget, "styleSheet") or ""
    m = re.search(r'font:\s*(bold\s+)?(\d+)px\s+"([^"]+)"', sheet)
    if not m:
        return None
    return {"bold": bool(m.group(1)), "size": int(m.group(2)), "family": m.group(3)}


def colour(widget, role):
    palette = prop(widget, "palette")
    if palette is None:
        return None
    for c in palette.iter("colorrole"):
        if c.get("role") == role:
            rgb = c.find("brush/color")
            return "rgb({}, {}, {})".format(*(rgb.find(k).text for k in ("red", "green", "blue")))
    return None


# The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
# 0x9D) become the C1 controls of the same number, as Windows maps them and
# as the window's pane shows them.
codecs.register_error("windows-c1", lambda e: (e.object[e.start:e.end].decode("latin-1"), e.end))


def notes_text(data):
    """A notes file's bytes as the pane shows them: Windows-1252, every CR LF,
    lone CR and lone LF one line break, and nothing from a zero byte on."""
    text = data.split(b"\0", 1)[0].decode("cp1252", errors="windows-c1")
    return re.sub(r"\r\n|\r|\n", "\n", text)


def window_data(root):
    """What the window and the page share, from ui/window_data.json: the
    roles {quantity: control}, the documents {menu item: file name}, the
    About text and the announcement's pattern, with the results named in
    braces ("iluminancia {illuminance} lux; ...")."""
    data = json.loads((root / "ui/window_data.json").read_text(encoding="utf-8"))
    if set(data.get("roles", {})) != set(ENTRY_ROLES + RESULT_ROLES):
        raise PageError("ui/window_data.json: the roles are not the eight quantities")
    if len(data.get("documents", {})) != 9:
        raise PageError("ui/window_data.json: expected the nine documents of \"Apuntes\"")
    if not data.get("about"):
        raise PageError("ui/window_data.json: no About text")
    if set(re.findall(r"\{(\w+)\}", data.get("announcement", ""))) != set(RESULT_ROLES):
        raise PageError("ui/window_data.json: the announcement does not name the five results")
    return data


def style_of(widget, picture):
    """The control's inline custom properties: its box in the form's pixels
    (--x, --y, --w, --h) and, on the picture, in hundredths of the picture
    (--px, --py, --pw, --ph); its font and
    colours."""
    g = geometry(widget)
    parts = [f"--x:{g['x']}px", f"--y:{g['y']}px", f"--w:{g['width']}px", f"--h:{g['height']}px"]
    if picture is not None and widget.get("name") != PICTURE:
        def pct(v, whole):
            return f"{100 * v / whole:.4f}%"
        px, py = g["x"] - picture["x"], g["y"] - picture["y"]
        parts += [
            f"--px:{pct(px, picture['width'])}",
            f"--py:{pct(py, picture['height'])}",
            f"--pw:{pct(g['width'], picture['width'])}",
            f"--ph:{pct(g['height'], picture['height'])}",
        ]
    f = font(widget)
    if f:
        parts.append(f"--size:{f['size']}px")
        parts.append(f"font-weight:{'bold' if f['bold'] else 'normal'}")
        if "Mono" in f["family"]:
            parts.append("font-family:var(--mono)")
    cls = widget.get("class")
    fg = colour(widget, "Text" if cls == "QLineEdit" else "WindowText")
    bg = colour(widget, "Base" if cls == "QLineEdit" else "Window")
    # A background of the control's own style sheet (the half-white behind
    # "metros" on the picture's grey floor) wins over its palette's.
    sheet = re.search(r"background:\s*([^;]+);", text_of(widget, "styleSheet") or "")
    if sheet:
        bg = sheet.group(1).strip()
    if fg and fg != "rgb(0, 0, 0)":
        parts.append(f"color:{fg}")
    if bg:
        parts.append(f"background:{bg}")
    return ";".join(parts)


def on_picture(g, picture):
    return (g["x"] >= picture["x"] and g["y"] >= picture["y"]
            and g["x"] + g["width"] <= picture["x"] + picture["width"]
            and g["y"] + g["height"] <= picture["y"] + picture["height"])


def render_control(widget, quantity):
    """The control's element; `quantity` is the role it holds, or None."""
    name = widget.get("name")
    cls = widget.get("class")
    accessible = text_of(widget, "accessibleName")
    description = text_of(widget, "accessibleDescription")
    text = text_of(widget, "text")
    # Its place, font and colours are a rule of the style sheet
    # (control_rule): the content security policy allows no style attribute.
    common = f'id="{name}" class="control {cls}"'
    if name == PICTURE:
        described = ""
        if description:
            described = f' aria-describedby="{name}-description"'
        return (
            f'<img {common} src="lamp.jpg" srcset="lamp.jpg 1x, lamp@2x.jpg 2x, lamp@3x.jpg 3x" '
            f'width="237" height="386" alt="{html.escape(accessible)}"{described}>'
            + (f'<p id="{name}-description" class="visually-hidden">{html.escape(description)}</p>'
               if description else "")
        )
    if cls == "QLineEdit":
        role = "entry" if quantity in ENTRY_ROLES else "result"
        field = f' data-field="{quantity}"' if quantity in RESULT_ROLES else ""
        return (
            f'<input {common} data-role="{role}"{field} type="text" inputmode="decimal" '
            f'autocomplete="off" autocapitalize="off" spellcheck="false" '
            f'aria-label="{html.escape(accessible)}" value="{html.escape(text)}">'
        )
    if cls == "QPushButton":
        described = f' title="{html.escape(description)}"' if description else ""
        return f'<button {common} type="submit"{described}>{html.escape(text)}</button>'
    if cls == "QPlainTextEdit":
        # The parser drops one line break right after <textarea>: this one,
        # so that a text starting with an empty line keeps it.
        return (
            f'<textarea {common} aria-label="{html.escape(accessible)}" spellcheck="false">\n'
            f"{html.escape(text_of(widget, 'plainText') or '')}</textarea>"
        )
    if cls == "QFrame":
        return f'<div {common} role="img" aria-label="{html.escape(accessible)}"></div>'
    if cls == "QLabel":
        if quantity in RESULT_ROLES:
            # The side is a label in the window and the one result no key
            # reaches; here an output the screen reader names like the boxes.
            return (
                f'<output {common} data-role="result" data-field="{quantity}" '
                f'aria-label="{html.escape(description or accessible or "")}">'
                f"{html.escape(text)}</output>"
            )
        buddy = prop(widget, "buddy")
        buddy = buddy.text if buddy is not None else None
        tag = "label" if buddy in ("Memo1", "Memo2") else "span"
        target = f' for="{buddy}"' if tag == "label" else ""
        return f"<{tag} {common}{target}>{html.escape(text)}</{tag}>"
    raise PageError(f"no way to show {cls} {name}")


def control_rule(widget, picture_geometry):
    """The control's rule of the style sheet: its id and style_of's
    declarations."""
    return f"#{widget.get('name')} {{{style_of(widget, picture_geometry)}}}"


def content_security_policy(page):
    """The page's content security policy: everything from its own origin
    alone; WebAssembly compiled from the module it fetches; no inline
    script, and of inline styles only its one style sheet, by its hash."""
    sheets = re.findall(r"<style>(.*?)</style>", page, re.S)
    if len(sheets) != 1:
        raise PageError(f"{len(sheets)} <style> elements, not one")
    digest = base64.b64encode(hashlib.sha256(sheets[0].encode("utf-8")).digest()).decode("ascii")
    return ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
            f"style-src 'self' 'sha256-{digest}'; object-src 'none'; base-uri 'self'; "
            "form-action 'self'")


def build(root, template, output):
    ui = ElementTree.parse(root / "ui/tform1.ui").getroot()
    form = ui.find("widget")
    client = form.find("widget[@name='ClientArea']")
    widgets = {w.get("name"): w for w in client.findall("widget")}
    picture = geometry(widgets[PICTURE])

    # The notes panes start with their files' text, as after FormCreate.
    memo_files = {"Memo1": "luxnecesa.txt", "Memo2": "equival.txt"}
    for memo, file_name in memo_files.items():
        value = prop(widgets[memo], "plainText")
        value.text = notes_text((root / "reference" / file_name).read_bytes())

    shared = window_data(root)
    quantities = {control: quantity for quantity, control in shared["roles"].items()}
    rendered = {name: render_control(w, quantities.get(name)) for name, w in widgets.items()}
    rules = [control_rule(w, picture if on_picture(geometry(w), picture) and name != PICTURE else None)
             for name, w in widgets.items()]
    grouped = set(sum(BELOW_PICTURE, ())) | set(NOTES) | set(SQUARE) | {NOTICE}
    lamp = [name for name, w in widgets.items()
            if name not in grouped and on_picture(geometry(w), picture)]
    # The order of the document is the order of reading and of Tab: the
    # picture with the entries, "Calcular" and the results on it; then the
    # results below it; then the notes and the square.
    order = ["Image1"] + [n for n in ("Label1", "Label2", "Label3") if n in lamp]
    order += [n for n in ("Edit1", "Edit2", "Edit3", "Edit4", "Edit5") if n in lamp]
    order += [n for n in lamp if n not in order]
    missing = set(widgets) - set(order) - grouped
    if missing:
        raise PageError(f"controls with no place on the page: {sorted(missing)}")
    body = ['<div class="lamp">'] + [rendered[n] for n in order] + ["</div>"]
    for row in BELOW_PICTURE:
        body += ['<div class="row">'] + [rendered[n] for n in row] + ["</div>"]
    body += ['<div class="notes">'] + [rendered[n] for n in NOTES] + ["</div>"]
    body += ['<div class="square">'] + [rendered[n] for n in SQUARE] + ["</div>"]
    body.append(rendered[NOTICE])

    actions = {a.get("name"): text_of(a, "text") for a in form.findall("action")}
    menu_bar = form.find("widget[@name='MainMenu1']")
    apuntes = menu_bar.find("widget[@name='Teora1']")
    docs = shared["documents"]
    items = []
    for add in apuntes.findall("addaction"):
        name = add.get("name")
        if name not in docs:
            raise PageError(f"ui/window_data.json: no document for the menu item {name}")
        items.append(
            f'<li><a href="reference/{html.escape(docs[name])}" target="_blank" '
            f'rel="noopener">{html.escape(actions[name])}</a></li>'
        )
    menu_titles = {w.get("name"): text_of(w, "title") for w in menu_bar.findall("widget")}

    texts = {
        "announcement": shared["announcement"],
        "about": shared["about"],
    }
    page = template.read_text(encoding="utf-8")
    replacements = {
        "{{FORM}}": "\n".join(body),
        "{{APUNTES}}": html.escape(menu_titles["Teora1"]),
        "{{DOCUMENTS}}": "\n".join(items),
        "{{ABOUT_ITEM}}": html.escape(actions["Acercade1"]),
        "{{TEXTS}}": json.dumps(texts, ensure_ascii=False).replace("</", "<\\/"),
        # Inline, so that the first paint waits for no second request.
        "{{STYLE}}": "\n".join([(template.parent / "page.css").read_text(encoding="utf-8").strip()] + rules),
    }
    for key, value in replacements.items():
        if key not in page:
            raise PageError(f"{key} missing from {template}")
        page = page.replace(key, value)
    if "{{POLICY}}" not in page:
        raise PageError(f"{{{{POLICY}}}} missing from {template}")
    page = page.replace("{{POLICY}}", content_security_policy(page))
    output.write_text(page, encoding="utf-8")
    return sorted(set(docs.values()))


def main(argv):
    if len(argv) != 4:
        print("usage: make_page.py SOURCE_ROOT TEMPLATE OUTPUT", file=sys.stderr)
        return 2
    try:
        for document in build(Path(argv[1]), Path(argv[2]), Path(argv[3])):
            print(document)
    except (PageError, OSError, ElementTree.ParseError, KeyError, AttributeError) as e:
        print(f"make_page.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
