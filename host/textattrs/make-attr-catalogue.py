#!/usr/bin/env python3
"""Writes attr-catalogue.inc: every text and table attribute class with its value interface and
its default value.

The text classes and their defaults are listed below (the defaults are the stand-in's own choice;
tests of the client pin them, so changing one is a deliberate decision). The table and cell
classes are read from the class tables of the table attribute design notes given as arguments:
a table row with a "Kind" column names one value kind and one or more class IDs, and a sentence
may list "kind 0x...; kind 0x..." pairs. Their default is the type's zero.

Usage: make-attr-catalogue.py NOTES.md... > attr-catalogue.inc
"""
import re
import sys

# (class, value interface, number default, text default, meaning)
TEXT = [
    (0x1B01, 0x1B01, 0, "", "text colour swatch"),
    (0x1B02, 0x1B0D, 0, "Regular", "font style name"),
    (0x1B03, 0x1B06, 12, "", "point size"),
    (0x1B06, 0x1B06, 1, "", "horizontal scale (a factor: 1 is 100%)"),
    (0x1B07, 0x1B03, 0x3E64, "", "kerning method (metrics)"),
    (0x1B08, 0x1B02, 1, "", "ligatures"),
    (0x1B0B, 0x1B06, 0, "", "tracking (ems; -9999 automatic)"),
    (0x1B0D, 0x1B07, 0, "", "drop cap characters"),
    (0x1B0E, 0x1B07, 0, "", "drop cap lines"),
    (0x1B10, 0x1B06, 0, "", "baseline shift"),
    (0x1B11, 0x1B0C, 0, "", "capitalisation"),
    (0x1B13, 0x1B06, 0, "", "kerning value (ems; 1e8 automatic)"),
    (0x1B14, 0x1B07, 3, "", "hyphen limit"),
    (0x1B15, 0x1B06, 1, "", "vertical scale (a factor)"),
    (0x1B16, 0x1B06, 0, "", "left indent"),
    (0x1B17, 0x1B06, 0, "", "right indent"),
    (0x1B18, 0x1B06, 0, "", "first-line indent"),
    (0x1B1A, 0x1B06, 1.2, "", "auto leading"),
    (0x1B1B, 0x1B06, -1, "", "leading (negative: auto)"),
    (0x1B1D, 0x1B01, 0, "", "language"),
    (0x1B1F, 0x1B0B, 1, "", "hyphenate"),
    (0x1B20, 0x1B07, 2, "", "hyphenate after first"),
    (0x1B21, 0x1B07, 2, "", "hyphenate before last"),
    (0x1B22, 0x1B02, 1, "", "hyphenate capitalised words"),
    (0x1B23, 0x1B07, 5, "", "hyphenate words with at least"),
    (0x1B24, 0x1B02, 0, "", "no break"),
    (0x1B25, 0x1B06, 36, "", "hyphenation zone"),
    (0x1B26, 0x1B06, 0, "", "space before"),
    (0x1B27, 0x1B06, 0, "", "space after"),
    (0x1B29, 0x1B05, 0, "", "tab stops"),
    (0x1B2A, 0x1B10, 0, "", "underline on"),
    (0x1B2B, 0x1B01, 0, "", "font family"),
    (0x1B2D, 0x1B06, 1, "", "word spacing desired"),
    (0x1B2E, 0x1B06, 1.33, "", "word spacing maximum"),
    (0x1B2F, 0x1B06, 0.8, "", "word spacing minimum"),
    (0x1B30, 0x1B06, 0, "", "letter spacing desired"),
    (0x1B31, 0x1B06, 0, "", "letter spacing maximum"),
    (0x1B32, 0x1B06, 0, "", "letter spacing minimum"),
    (0x1B33, 0x1B06, 1, "", "glyph scaling desired"),
    (0x1B34, 0x1B06, 1, "", "glyph scaling maximum"),
    (0x1B35, 0x1B06, 1, "", "glyph scaling minimum"),
    (0x1B37, 0x1B0E, 0, "", "keep mode"),
    (0x1B38, 0x1B02, 0, "", "keep lines together"),
    (0x1B39, 0x1B07, 0, "", "keep with next"),
    (0x1B3A, 0x1B07, 2, "", "keep first lines"),
    (0x1B3B, 0x1B07, 2, "", "keep last lines"),
    (0x1B3C, 0x1B0F, 0, "", "position"),
    (0x1B3D, 0x1B02, 0, "", "strikethrough on"),
    (0x1B40, 0x1B02, 0, "", "keep all lines"),
    (0x1B42, 0x1B06, 100, "", "text tint"),
    (0x1B4D, 0x1B06, 1, "", "rule above weight"),
    (0x1B4F, 0x1B06, 0, "", "rule above offset"),
    (0x1B50, 0x1B06, 0, "", "rule above left indent"),
    (0x1B51, 0x1B06, 0, "", "rule above right indent"),
    (0x1B52, 0x1B13, 0, "", "rule above width mode"),
    (0x1B54, 0x1B06, 1, "", "rule below weight"),
    (0x1B56, 0x1B06, 0, "", "rule below offset"),
    (0x1B57, 0x1B06, 0, "", "rule below left indent"),
    (0x1B58, 0x1B06, 0, "", "rule below right indent"),
    (0x1B59, 0x1B13, 0, "", "rule below width mode"),
    (0x1B5C, 0x1B02, 0, "", "rule above on"),
    (0x1B5D, 0x1B02, 0, "", "rule below on"),
    (0x1B65, 0x1B06, 0, "", "last-line indent"),
    (0x1B68, 0x1B02, 0, "", "hyphenate last word"),
    (0x1B6B, 0x1B09, 0, "", "single-word justification"),
    (0x1B71, 0x1B6E, 0, "", "rule above stroke type"),
    (0x1B72, 0x1B6E, 0, "", "rule below stroke type"),
    (0x1B73, 0x1B18, 0, "", "baseline grid"),
    (0x1B7E, 0x1B09, 0, "", "alignment"),
    (0x1B85, 0x1B02, 0, "", "hyphenate across columns"),
    (0x1B8D, 0x1B01, 0, "", "underline colour"),
    (0x1B8F, 0x1B02, 0, "", "underline gap overprint"),
    (0x1B90, 0x1B06, 100, "", "underline gap tint"),
    (0x1B91, 0x1B06, -9999, "", "underline offset (auto)"),
    (0x1B92, 0x1B02, 0, "", "underline overprint"),
    (0x1B93, 0x1B06, 100, "", "underline tint"),
    (0x1B94, 0x1B06, -9999, "", "underline weight (auto)"),
    (0x1B95, 0x1B6E, 0, "", "underline type"),
    (0x1B96, 0x1B01, 0, "", "strikethrough colour"),
    (0x1B98, 0x1B02, 0, "", "strikethrough gap overprint"),
    (0x1B99, 0x1B06, 100, "", "strikethrough gap tint"),
    (0x1B9A, 0x1B06, -9999, "", "strikethrough offset (auto)"),
    (0x1B9B, 0x1B02, 0, "", "strikethrough overprint"),
    (0x1B9C, 0x1B06, 100, "", "strikethrough tint"),
    (0x1B9D, 0x1B6E, 0, "", "strikethrough type"),
    (0x1B9E, 0x1B06, -9999, "", "strikethrough weight (auto)"),
    (0x1BBD, 0x1B07, 1, "", "span columns type"),
    (0x1BBE, 0x1B07, 1, "", "span columns count"),
    (0x1BBF, 0x1B06, 0, "", "span before"),
    (0x1BC0, 0x1B06, 0, "", "span after"),
    (0x1BC3, 0x1B06, 0, "", "split gutter"),
    (0x1BC4, 0x1B06, 0, "", "split outside gutter"),
    (0x4266, 0x4218, 0, "", "align to baseline"),
    (0x42AE, 0x4226, 0, "", "OpenType features"),
    (0x1A401, 0x1A401, 0, "", "list type"),
    (0x1A406, 0x1A403, 0x2022, "", "bullet character (Unicode code)"),
    (0x1A407, 0x1B04, 0, "", "numbering integer"),
    (0x1A40B, 0x1A400, 0x1A477, "", "numbering format (arabic)"),
    (0x1A413, 0x1B01, 0, "", "bullet font family"),
    (0x1A414, 0x1B0D, 0, "", "bullet font style"),
    (0x1A418, 0x1B04, 0, "", "list level"),
    (0x1A419, 0x1B02, 0, "", "first numbering switch"),
    (0x1A41D, 0x1B02, 0, "", "second numbering switch"),
    (0x1A41E, 0x1B02, 0, "", "numbering restart (presence only)"),
    (0x1A41F, 0x1B01, 0, "", "bullet character style"),
    (0x1A420, 0x1B01, 0, "", "numbering character style"),
    (0x1A423, 0x1B08, 0, "", "number text"),
    (0x1A424, 0x1B08, 0, "", "text after bullets"),
]

KINDS = {"real": 0xB614, "integer": 0xB602, "number": 0xB61D, "flag": 0xB648, "pair": 0xB626,
         "colour": 0xB61C, "object": 0xB61C, "gradient": 0xB64A}
HEX = re.compile(r"0x[0-9A-Fa-f]{4,5}")


def table_classes(text):
    found = {}
    kind_column = None
    for line in text.splitlines():
        if not line.startswith("|"):
            kind_column = None
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if "Kind" in cells:
            # A table of the value kinds themselves names interfaces, not classes.
            is_kind_table = any("interface" in c for c in cells)
            kind_column = None if is_kind_table else cells.index("Kind")
            continue
        if kind_column is not None and kind_column < len(cells):
            kind = cells[kind_column].split(" ")[0]
            if kind in KINDS:
                for cell in cells[kind_column + 1:]:
                    for code in HEX.findall(cell):
                        found.setdefault(int(code, 16), KINDS[kind])
    for kind, code in re.findall(r"\b(real|integer|number|flag|pair|colour|object|gradient) (0x[0-9A-Fa-f]{4,5})\b", text):
        found.setdefault(int(code, 16), KINDS[kind])
    return found


def main():
    tables = {}
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8") as f:
            for cls, iid in table_classes(f.read()).items():
                tables.setdefault(cls, iid)
    text_classes = {row[0] for row in TEXT}
    print("// Generated by make-attr-catalogue.py: do not edit by hand.")
    print("// {attribute class, value interface, number default, text default}")
    for cls, iid, number, text, meaning in TEXT:
        print(f'{{0x{cls:X}, 0x{iid:X}, {float(number)!r}, "{text}"}},  // {meaning}')
    for cls in sorted(tables):
        if cls in text_classes:
            continue
        print(f'{{0x{cls:X}, 0x{tables[cls]:X}, 0.0, ""}},')


if __name__ == "__main__":
    main()
