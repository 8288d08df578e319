#!/usr/bin/python3
# Reads the look of an exported intergreen workbook back with openpyxl: the number format of every
# number the export writes, framed table rows, rows no taller than their content, headers and labels
# that fit their cells, and every sheet set to print on A4 landscape, one page wide.
# Usage: check_workbook_look.py WORKBOOK.xlsx
import sys

import openpyxl

DISTANCE, DECIMAL, WHOLE = "0.0", "0.00", "0"
problems = []


def expect(ok, text):
    if not ok:
        problems.append(text)


def formats(ws, rows, by_column):
    for r in rows:
        for letter, code in by_column.items():
            cell = ws["%s%d" % (letter, r)]
            if isinstance(cell.value, (int, float)) or (isinstance(cell.value, str) and cell.value.startswith("=")):
                expect(cell.number_format == code, "%s!%s: format %r, wanted %r" % (ws.title, cell.coordinate,
                                                                                  cell.number_format, code))


def filled_rows(ws, first, column):
    r = first
    while ws.cell(row=r, column=column).value not in (None, ""):
        r += 1
    return range(first, r)


def width(ws, letter):
    w = ws.column_dimensions[letter].width
    return w if ws.column_dimensions[letter].customWidth else 8.43


def span_width(ws, cell):
    for m in ws.merged_cells.ranges:
        if cell.coordinate in m:
            return sum(width(ws, openpyxl.utils.get_column_letter(c)) for c in range(m.min_col, m.max_col + 1)), m.max_row - m.min_row + 1
    return width(ws, cell.column_letter), 1


def header_fits(ws, row):
    """Wrapped headers break between words only, and their rows hold every line."""
    for cell in ws[row]:
        if not isinstance(cell.value, str) or not cell.alignment.wrap_text:
            continue
        w, rows = span_width(ws, cell)
        words = cell.value.replace("-", "- ").split()
        expect(max(len(x) for x in words) + 1 <= w, "%s!%s %r: a word is wider than the cell (%.1f)" % (
            ws.title, cell.coordinate, cell.value, w))
        lines, line = 1, 0
        for x in words:
            if line and line + 1 + len(x) > w - 1:
                lines, line = lines + 1, len(x)
            else:
                line += (1 if line else 0) + len(x)
        height = sum(ws.row_dimensions[r].height or 15 for r in range(cell.row, cell.row + rows))
        expect(height >= 12 * lines, "%s!%s %r: %d lines in %.0f points" % (ws.title, cell.coordinate, cell.value,
                                                                          lines, height))


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    first, matrix = book.worksheets[0], book.worksheets[1]

    pairs = filled_rows(first, 12, 1)
    streams = filled_rows(first, 24, 17)
    expect(len(pairs) > 0 and len(streams) > 0, "no pair or stream rows")
    formats(first, pairs, dict(C=DISTANCE, D=DISTANCE, G=DISTANCE, E=DECIMAL, F=DECIMAL, H=DECIMAL, I=DECIMAL,
                               J=DECIMAL, K=DECIMAL, L=DECIMAL, M=DECIMAL, N=DECIMAL, O=WHOLE))
    formats(first, streams, dict(R=DISTANCE, S=DECIMAL, T=DECIMAL, U=DECIMAL, V=DECIMAL, W=DECIMAL))
    formats(first, [2], dict(X=DISTANCE))
    formats(first, range(3, 11), dict(X=DECIMAL))
    formats(first, [3], dict(AF=DISTANCE, AN=DISTANCE))
    formats(first, range(4, 9), dict(AF=DECIMAL, AN=DECIMAL))
    # A table row is one line high: no row of the pair or stream table is made taller.
    for r in list(pairs) + list(streams):
        h = first.row_dimensions[r].height
        expect(h is None or h <= 15, "%s row %d is %s points high" % (first.title, r, h))
    for rows, columns in ((pairs, "ABCDEFGHIJKLMNO"), (streams, "QRSTUVW")):  # framed like their headers
        for r in rows:
            for letter in columns:
                b = first["%s%d" % (letter, r)].border
                expect(all(e.style == "thin" for e in (b.left, b.right, b.top, b.bottom)),
                       "%s!%s%d is not framed" % (first.title, letter, r))
    header_fits(first, next(r for r in range(4, 11) if first.cell(row=r, column=1).value))  # the pair table's
    header_fits(first, 20)
    for r in range(2, 11):  # the parameter labels fit their cells, in rows as high as their one line
        label = first.cell(row=r, column=first["X2"].column - 5)
        if isinstance(label.value, str):
            expect(span_width(first, label)[0] >= len(label.value) + 1, "label %r is cut" % label.value)
        h = first.row_dimensions[r].height
        expect(h is None or h <= 15, "parameter row %d is %s points high" % (r, h))

    groups = filled_rows(matrix, 8, 15)
    formats(matrix, groups, dict(Q=DISTANCE, R=DECIMAL, S=WHOLE))
    header_fits(matrix, 7)
    b6 = matrix["B6"]
    expect(b6.alignment.textRotation == 90 or width(matrix, "B") >= len(b6.value) + 1,
           "the matrix's label %r does not fit its cell" % b6.value)

    for ws in book.worksheets:
        ps = ws.page_setup
        expect(ps.orientation == "landscape" and str(ps.paperSize) == "9", "%s: not A4 landscape" % ws.title)
        expect(ws.sheet_properties.pageSetUpPr.fitToPage and str(ps.fitToWidth) == "1" and str(ps.fitToHeight) == "0",
               "%s: not printed one page wide" % ws.title)

    if problems:
        sys.exit("check_workbook_look:\n" + "\n".join(problems))
    print("ok: look of %d pair rows, %d stream rows, %d groups" % (len(pairs), len(streams), len(groups)))


if __name__ == "__main__":
    main()
