#!/usr/bin/python3
"""Reads an exported table back for the tests and prints JSON.

csv PATH           -> {"rows": [[text, ...], ...]}, read by Python's csv module as UTF-8
txt PATH ENCODING  -> {"rows": ..., "lines": [...]}: ";"-separated in the given code page, and the
                      raw lines (without CR LF) to check separators
xlsx PATH          -> {"rows": [[value, ...]], "types": [[openpyxl type, ...]], "formats": [[...]],
                      "freeze": "A2", "filter": "A1:E3", "widths": {"A": w, ...}, "bold": [...]}
                      read by openpyxl from the first sheet; date-times as ISO text; and
                      "sheets": [{"name": ..., "rows": [[value, ...]], "filter": ...}] for every sheet
"""
import csv
import datetime
import json
import sys


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return {"rows": list(csv.reader(f))}


def read_txt(path, encoding):
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode(encoding)
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    rows = list(csv.reader(lines, delimiter=";"))
    return {"rows": rows, "lines": lines}


def cell_value(cell):
    value = cell.value
    return value.isoformat() if isinstance(value, datetime.datetime) else value


def read_xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheets = [{"name": each.title, "rows": [[cell_value(cell) for cell in row] for row in each.iter_rows()],
               "filter": each.auto_filter.ref, "freeze": each.freeze_panes} for each in book.worksheets]
    sheet = book.worksheets[0]
    rows, types, formats = [], [], []
    for row in sheet.iter_rows():
        values, kinds, fmts = [], [], []
        for cell in row:
            values.append(cell_value(cell))
            kinds.append("date" if cell.is_date else cell.data_type)
            fmts.append(cell.number_format)
        rows.append(values)
        types.append(kinds)
        formats.append(fmts)
    widths = {k: v.width for k, v in sheet.column_dimensions.items()}
    bold = [bool(cell.font.bold) for cell in sheet[1]]
    return {"rows": rows, "types": types, "formats": formats, "freeze": sheet.freeze_panes,
            "filter": sheet.auto_filter.ref, "widths": widths, "bold": bold, "sheets": sheets}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "csv":
        result = read_csv(path)
    elif kind == "txt":
        result = read_txt(path, sys.argv[3])
    else:
        result = read_xlsx(path)
    print(json.dumps(result, ensure_ascii=False))


main()
