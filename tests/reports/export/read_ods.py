#!/usr/bin/python3
"""Reads an OpenDocument spreadsheet with odfpy for the export tests and prints JSON:
the zip's first entry, the manifest, meta data, document language, column widths and, per sheet,
every cell's value type, value, text, boldness and pictures."""
import json
import sys
import zipfile

from odf import dc, draw, style, table, teletype, text
from odf.opendocument import load

path = sys.argv[1]
archive = zipfile.ZipFile(path)
first = archive.infolist()[0]
pictures = {name: archive.read(name)[:8] == b"\x89PNG\r\n\x1a\n"
            for name in archive.namelist() if name.startswith("Pictures/")}

doc = load(path)
bold_styles = set()
column_widths = {}
for st in doc.automaticstyles.getElementsByType(style.Style):
    for props in st.getElementsByType(style.TextProperties):
        if props.getAttribute("fontweight") == "bold":
            bold_styles.add(st.getAttribute("name"))
    for props in st.getElementsByType(style.TableColumnProperties):
        column_widths[st.getAttribute("name")] = props.getAttribute("columnwidth")

languages = [props.getAttribute("language")
             for default in doc.styles.getElementsByType(style.DefaultStyle)
             for props in default.getElementsByType(style.TextProperties)]

sheets = []
for sheet in doc.spreadsheet.getElementsByType(table.Table):
    widths = [column_widths.get(col.getAttribute("stylename"))
              for col in sheet.getElementsByType(table.TableColumn)]
    rows = []
    for tr in sheet.getElementsByType(table.TableRow):
        row = []
        for tc in tr.getElementsByType(table.TableCell):
            frames = tc.getElementsByType(draw.Frame)
            row.append({
                "type": tc.getAttribute("valuetype"),
                "value": tc.getAttribute("value"),
                "text": "\n".join(teletype.extractText(p) for p in tc.getElementsByType(text.P)),
                "bold": tc.getAttribute("stylename") in bold_styles,
                "images": [image.getAttribute("href") for image in tc.getElementsByType(draw.Image)],
                "frameWidth": frames[0].getAttribute("width") if frames else None,
            })
        rows.append(row)
    sheets.append({"name": sheet.getAttribute("name"), "widths": widths, "rows": rows})

print(json.dumps({
    "firstEntry": first.filename,
    "firstStored": first.compress_type == zipfile.ZIP_STORED,
    "firstExtraLength": len(first.extra),
    "mimetype": archive.read("mimetype").decode(),
    "manifest": sorted(archive.namelist()),
    "pictures": pictures,
    "creator": [teletype.extractText(e) for e in doc.meta.getElementsByType(dc.Creator)],
    "language": [teletype.extractText(e) for e in doc.meta.getElementsByType(dc.Language)],
    "cellLanguage": languages,
    "sheets": sheets,
}, ensure_ascii=False))
