#!/usr/bin/python3
"""Reads a workbook with xlrd for the export tests.

dump PATH          -> JSON: every sheet's name, cells as [type, value, bold], column widths
                      and the heights (twips) of rows that have their own
large PATH ROWS    -> checks every cell of the grid made by ExportFixture::largeGrid(ROWS);
                      prints JSON with the row count of each sheet, exits 1 on the first mismatch
"""
import json
import sys

import xlrd

TYPES = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text",
         xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BLANK: "blank"}


def dump(book):
    sheets = []
    for sheet in book.sheets():
        cells = []
        for r in range(sheet.nrows):
            row = []
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                font = book.font_list[book.xf_list[cell.xf_index].font_index]
                row.append([TYPES.get(cell.ctype, str(cell.ctype)), cell.value, bool(font.bold)])
            cells.append(row)
        widths = {str(c): info.width for c, info in sheet.colinfo_map.items()}
        heights = {str(r): info.height for r, info in sheet.rowinfo_map.items()}
        sheets.append({"name": sheet.name, "cells": cells, "widths": widths, "rowHeights": heights})
    print(json.dumps({"sheets": sheets}, ensure_ascii=False))


def large(book, rows):
    i = 0
    counts = []
    for sheet in book.sheets():
        counts.append(sheet.nrows)
        for r in range(sheet.nrows):
            expected = ["%d Zażółć gęślą jaźń Съешь же ещё этих булок" % i, i * 0.5,
                        "comment number %d with some padding text" % i]
            got = [sheet.cell_value(r, c) for c in range(3)]
            if got != expected or sheet.cell_type(r, 1) != xlrd.XL_CELL_NUMBER:
                sys.stderr.write("row %d (sheet %s, row %d): %r != %r\n" % (i, sheet.name, r, got, expected))
                sys.exit(1)
            i += 1
    if i != rows:
        sys.stderr.write("%d rows read, %d expected\n" % (i, rows))
        sys.exit(1)
    print(json.dumps({"rowsPerSheet": counts}))


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "dump":
        dump(xlrd.open_workbook(path, formatting_info=True))
    else:
        large(xlrd.open_workbook(path, on_demand=True), int(sys.argv[3]))


main()
