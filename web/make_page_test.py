#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Tests of make_page.py: the notes as the pane shows them, and the page it
writes from this checkout's window description, read back as a browser's
accessibility tree would name its parts."""

import base64
import hashlib
import html.parser
import json
import re
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_page  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent


class Elements(html.parser.HTMLParser):
    """Every element's tag, attributes and text, in document order."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.elements = []
        self.open = []

    def handle_starttag(self, tag, attrs):
        element = {"tag": tag, "attrs": dict(attrs), "text": ""}
        self.elements.append(element)
        if tag not in ("input", "img", "meta", "link", "br"):
            self.open.append(element)

    def handle_endtag(self, tag):
        while self.open:
            if self.open.pop()["tag"] == tag:
                break

    def handle_data(self, data):
        for element in self.open:
            element["text"] += data


def build_page(root):
    with tempfile.TemporaryDirectory() as folder:
        output = Path(folder) / "index.html"
        documents = make_page.build(root, ROOT / "web/index.html", output)
        page = output.read_text(encoding="utf-8")
    parser = Elements()
    parser.feed(page)
    return page, parser.elements, documents


class NotesText(unittest.TestCase):
    def test_bytes_to_pane_text(self):
        cases = [
            (b"", ""),
            (b"a\r\nb\rc\nd", "a\nb\nc\nd"),
            (b"a\n\rb", "a\n\nb"),  # LF then CR ends two lines
            (b"end\r\n", "end\n"),
            (b"Ca\xf1a \x80 \x93x\x94", "Caña € “x”"),
            (b"\x81\x8d\x8f\x90\x9d", "\x81\x8d\x8f\x90\x9d"),  # undefined: C1 controls
            (b"\xc3\xb1", "Ã±"),  # UTF-8 shows as two characters
            (b"\xef\xbb\xbfx", "ï»¿x"),
            (b"before\0after\r\n", "before"),
        ]
        for data, shown in cases:
            with self.subTest(data=data):
                self.assertEqual(make_page.notes_text(data), shown)


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.page, cls.elements, cls.documents = build_page(ROOT)

    def named(self, name):
        return [e for e in self.elements if e["attrs"].get("aria-label") == name]

    def test_boxes_carry_the_window_names_and_texts(self):
        boxes = [
            ("Flujo luminoso, lumen", "input", "entry", "50"),
            ("Ángulo del haz, grados", "input", "entry", "38"),
            ("Distancia, metros", "input", "entry", "4"),
            ("Diámetro del área iluminada, metros", "input", "result", "------------"),
            ("Iluminancia en el centro, lux", "input", "result", "-" * 18),
            ("Área iluminada, metros cuadrados", "input", "result", "-" * 15),
            ("Intensidad, candelas", "input", "result", "-" * 19),
            ("Lado del cuadrado equivalente, metros", "output", "result", "----"),
        ]
        for name, tag, role, text in boxes:
            with self.subTest(name=name):
                found = self.named(name)
                self.assertEqual(len(found), 1)
                box = found[0]
                self.assertEqual(box["tag"], tag)
                self.assertEqual(box["attrs"].get("data-role"), role)
                shown = box["attrs"].get("value") if tag == "input" else box["text"]
                self.assertEqual(shown, text)
                if tag == "input":
                    self.assertEqual(box["attrs"].get("inputmode"), "decimal")

    def test_results_name_the_fields_the_module_hands_over(self):
        fields = sorted(e["attrs"]["data-field"] for e in self.elements
                        if e["attrs"].get("data-role") == "result")
        self.assertEqual(fields, ["area", "diameter", "illuminance", "intensity", "side"])

    def test_one_submit_button_calcular_inside_the_form(self):
        buttons = [e for e in self.elements if e["tag"] == "button" and e["text"] == "Calcular"]
        self.assertEqual(len(buttons), 1)
        self.assertEqual(buttons[0]["attrs"].get("type"), "submit")
        tags = [e["tag"] for e in self.elements]
        form = tags.index("form")
        self.assertLess(form, self.elements.index(buttons[0]))

    def test_ids_are_unique(self):
        ids = [e["attrs"]["id"] for e in self.elements if "id" in e["attrs"]]
        self.assertEqual(len(ids), len(set(ids)))

    def test_apuntes_links_each_document_in_menu_order(self):
        links = [e for e in self.elements if e["tag"] == "a"]
        self.assertEqual([e["text"] for e in links], [
            "Espectro Electromagnètico", "Definiciones y uso de LEDS", "Lamparas LED E27",
            "LEDs de alto brillo", "Escalas Kelvin de Luz", "¿Cuantos LUX necesito 1?",
            "¿Cuantos LUX  necesito 2?", "Pasaje de Lumen a Lux", "Dravelin (es un Excel)"])
        self.assertEqual(links[0]["attrs"]["href"], "reference/espectro.pdf")
        self.assertEqual(links[8]["attrs"]["href"], "reference/Dravelin.xls")
        for link in links:
            self.assertTrue((ROOT / link["attrs"]["href"]).is_file(), link["attrs"]["href"])
        self.assertEqual(len(self.documents), 9)

    def test_notes_panes_hold_the_files(self):
        for memo, file_name in (("Memo1", "luxnecesa.txt"), ("Memo2", "equival.txt")):
            with self.subTest(memo=memo):
                pane = next(e for e in self.elements if e["attrs"].get("id") == memo)
                shown = make_page.notes_text((ROOT / "reference" / file_name).read_bytes())
                self.assertTrue(shown)
                # One line break stands first, for the parser to drop.
                self.assertEqual(pane["text"], "\n" + shown)

    def test_texts_for_the_script(self):
        script = next(e for e in self.elements if e["attrs"].get("id") == "texts")
        texts = json.loads(script["text"])
        self.assertEqual(
            texts["announcement"],
            "Calculado: iluminancia {illuminance} lux; diámetro {diameter} metros; "
            "área {area} metros cuadrados; lado del cuadrado {side} metros; "
            "intensidad {intensity} candelas")
        self.assertIn("Conolux", texts["about"])

    def test_places_fonts_and_colours_come_from_the_form(self):
        sheet = next(e for e in self.elements if e["tag"] == "style")["text"]
        by_id = dict(re.findall(r"^#(\w+) \{(.*)\}$", sheet, re.M))
        # The flux box on the picture: its place in the form and in the
        # picture (464, 0, 289 x 393), its font and its money green.
        self.assertIn("--x:704px;--y:64px;--w:41px;--h:21px", by_id["Edit2"])
        self.assertIn("--px:83.0450%;--py:16.2850%", by_id["Edit2"])
        self.assertIn("--size:11px;font-weight:bold", by_id["Edit2"])
        self.assertIn("background:rgb(192, 220, 192)", by_id["Edit2"])
        # "metros" on the floor's grey keeps its half-white ground, from
        # its style sheet rather than its palette.
        self.assertIn("background:rgba(255, 255, 255, 45%)", by_id["Label2"])
        self.assertIn("color:rgb(128, 0, 0)", by_id["Label6"])
        self.assertIn("font-family:var(--mono)", by_id["Memo1"])

    def test_the_policy_allows_the_page_and_nothing_inline_besides(self):
        policy = next(e for e in self.elements
                      if e["attrs"].get("http-equiv") == "Content-Security-Policy")["attrs"]["content"]
        directives = dict(d.strip().split(" ", 1) for d in policy.split(";"))
        self.assertEqual(directives["default-src"], "'self'")
        self.assertEqual(directives["script-src"], "'self' 'wasm-unsafe-eval'")
        # The one style sheet, by the hash of exactly its text.
        sheet = re.search(r"<style>(.*?)</style>", self.page, re.S).group(1)
        digest = base64.b64encode(hashlib.sha256(sheet.encode("utf-8")).digest()).decode()
        self.assertEqual(directives["style-src"], f"'self' 'sha256-{digest}'")
        # Nothing the policy would block: no style attribute, no event
        # handler attribute, no script that is code and not a file.
        for e in self.elements:
            self.assertNotIn("style", e["attrs"], e["attrs"].get("id"))
            self.assertFalse([a for a in e["attrs"] if a.startswith("on")], e["attrs"].get("id"))
            if e["tag"] == "script":
                self.assertTrue("src" in e["attrs"] or e["attrs"].get("type") == "application/json", e["attrs"])

    def test_page_is_spanish(self):
        self.assertEqual(self.elements[0]["tag"], "html")
        self.assertEqual(self.elements[0]["attrs"].get("lang"), "es-ES")


class ChangedWindow(unittest.TestCase):
    """The page follows the window's description, and says so when it
    cannot: a fixture copy of the sources, changed."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = Path(self.folder.name)
        for part in ("ui/tform1.ui", "ui/window_data.json"):
            (self.root / part).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(ROOT / part, self.root / part)
        (self.root / "reference").mkdir()
        (self.root / "reference/equival.txt").write_bytes(b"x\r\n")

    def tearDown(self):
        self.folder.cleanup()

    def test_notes_starting_with_an_empty_line_keep_it(self):
        (self.root / "reference/luxnecesa.txt").write_bytes(b"\r\nsecond")
        page, _, _ = build_page(self.root)
        self.assertIn('spellcheck="false">\n\nsecond</textarea>', page)

    def test_a_renamed_box_is_renamed_on_the_page(self):
        (self.root / "reference/luxnecesa.txt").write_bytes(b"")
        ui = self.root / "ui/tform1.ui"
        ui.write_text(ui.read_text("utf-8").replace("Distancia, metros", "Distancia, m"), "utf-8")
        _, elements, _ = build_page(self.root)
        names = [e["attrs"].get("aria-label") for e in elements]
        self.assertIn("Distancia, m", names)
        self.assertNotIn("Distancia, metros", names)

    def change_data(self, change):
        (self.root / "reference/luxnecesa.txt").write_bytes(b"")
        path = self.root / "ui/window_data.json"
        data = json.loads(path.read_text("utf-8"))
        change(data)
        path.write_text(json.dumps(data, ensure_ascii=False), "utf-8")

    def test_the_shared_data_reaches_the_page(self):
        def change(data):
            data["documents"]["DravelinesunExcel1"] = "Dravelin2.xls"
            data["about"] = "Otro aviso"
            data["roles"]["diameter"], data["roles"]["area"] = "Edit6", "Edit4"
        self.change_data(change)
        page, elements, documents = build_page(self.root)
        self.assertIn('href="reference/Dravelin2.xls"', page)
        self.assertIn("Dravelin2.xls", documents)
        self.assertIn('"about": "Otro aviso"', page)
        by_id = {e["attrs"].get("id"): e["attrs"] for e in elements}
        self.assertEqual(by_id["Edit4"]["data-field"], "area")
        self.assertEqual(by_id["Edit6"]["data-field"], "diameter")

    def test_incomplete_shared_data_stops_the_build(self):
        def lose_document(data):
            del data["documents"]["DravelinesunExcel1"]

        def rename_document_item(data):
            data["documents"]["Dravelin1"] = data["documents"].pop("DravelinesunExcel1")

        def lose_a_result(data):
            data["announcement"] = data["announcement"].replace("{side}", "")

        def lose_a_role(data):
            del data["roles"]["side"]

        for change, message in ((lose_document, "nine documents"),
                                (rename_document_item, "no document for the menu item"),
                                (lose_a_result, "does not name the five results"),
                                (lose_a_role, "not the eight quantities")):
            with self.subTest(change=change.__name__):
                shutil.copy(ROOT / "ui/window_data.json", self.root / "ui/window_data.json")
                self.change_data(change)
                with self.assertRaisesRegex(make_page.PageError, message):
                    build_page(self.root)


if __name__ == "__main__":
    unittest.main()
