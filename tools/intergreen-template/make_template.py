#!/usr/bin/python3
# Writes the intergreen-time workbook template "Czasy Miedzyziel szablon.xlt" that conflictor fills:
# worksheet 1 with the parameter labels and the headers of the pair and stream tables, worksheet 2
# "MATRYCA KOLIZJI" laid out for 12 groups, worksheet 3 "PARAMETRY WSTĘPNE"; Subject "wersja 2.6".
# The workbook is handed to the road authority as it comes out of the export, so the template
# carries its look: the number format of every column of worksheet 1 the export fills (a cell
# written into a formatted column takes its format), headers that wrap between words in rows as tall as their
# lines (or merged over rows of one line where one-line cells stand beside them), and each sheet printed
# on A4 landscape, one page wide, the pair table's headers repeated on every page.
# Usage: make_template.py OUT  (the output is the file kept in resources/Tesmar/Zasoby)
import datetime
import math
import re
import sys

import openpyxl
from openpyxl.styles import Alignment, Border, Font, Side

FIXED_TIME = datetime.datetime(2026, 1, 1, 0, 0, 0)  # the same file on every run

thin = Side(style="thin")
frame = Border(left=thin, right=thin, top=thin, bottom=thin)
bold = Font(bold=True)
title = Font(bold=True, size=14)
wrap = Alignment(wrap_text=True, vertical="center", horizontal="center")

DISTANCE, DECIMAL, WHOLE = "0.0", "0.00", "0"
LINE_HEIGHT = 15  # points per line of the standard font


def text_width(text):
    """Width of bold text in column units (digits of the standard font), generous enough for the
    wider fonts that stand in for the standard one where it is not installed."""
    narrow, wide = set("ijlrtf.,:;()-' |"), set("mwMWĄŚŻŹ")
    units = sum(0.55 if c in narrow else 1.45 if c in wide else 1.25 if c.isupper() else 1.0 for c in text)
    return units * 1.15


def pieces(text):
    # Lines break at blanks and after a hyphen that joins two parts of a word.
    return [p for p in re.split(r"(?<=-)(?=\w)|\s+", text) if p]


def wrapped_lines(text, width):
    lines, line = 0, ""
    for p in pieces(text):
        joined = (line + ("" if line.endswith("-") or not line else " ") + p) if line else p
        if line and text_width(joined) + 1 > width:
            lines, line = lines + 1, p
        else:
            line = joined
    return lines + (1 if line else 0)


def fit_width(text, width):
    # At least the longest word and its cell margins, so no word is ever broken.
    return max(width, round(max(text_width(p) for p in pieces(text)) + 1.5, 1))


def header(ws, row, column, text, width=None):
    cell = ws.cell(row=row, column=column, value=text)
    cell.font = bold
    cell.alignment = wrap
    cell.border = frame
    if width:
        ws.column_dimensions[cell.column_letter].width = fit_width(text, width)
    return cell


def header_row(ws, row, tables):
    """Headers of tables in one row (each a first column and its headers with their least widths),
    the row as tall as its longest header's lines."""
    lines = 1
    for first_column, cells in tables:
        for i, (text, width) in enumerate(cells):
            cell = header(ws, row, first_column + i, text, width)
            lines = max(lines, wrapped_lines(text, ws.column_dimensions[cell.column_letter].width))
    ws.row_dimensions[row].height = lines * LINE_HEIGHT + 3


def header_block(ws, last_row, first_column, cells):
    """Headers that end in `last_row`, each merged upwards over as many rows of one line as its
    longest header's lines need, so that none of those rows grows taller than its own text (the rows
    beside the headers hold one-line parameters). The block's first row."""
    lines = 1
    for i, (text, width) in enumerate(cells):
        letter = ws.cell(row=1, column=first_column + i).column_letter
        ws.column_dimensions[letter].width = fit_width(text, width)
        lines = max(lines, wrapped_lines(text, ws.column_dimensions[letter].width))
    first_row = last_row - math.ceil((lines * LINE_HEIGHT + 3) / LINE_HEIGHT) + 1
    for i, (text, _) in enumerate(cells):
        column = first_column + i
        header(ws, first_row, column, text)
        for row in range(first_row + 1, last_row + 1):
            ws.cell(row=row, column=column).border = frame
        ws.merge_cells(start_row=first_row, start_column=column, end_row=last_row, end_column=column)
    return first_row


def number_formats(ws, formats):
    for letters, code in formats:
        for letter in letters.split():
            ws.column_dimensions[letter].number_format = code


def a4(ws):
    ws.page_setup.paperSize = ws.PAPERSIZE_A4
    ws.page_setup.orientation = "landscape"
    ws.page_setup.fitToWidth = 1
    ws.page_setup.fitToHeight = 0
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.print_options.horizontalCentered = True
    ws.page_margins.left = ws.page_margins.right = 0.4
    ws.page_margins.top = ws.page_margins.bottom = 0.6


def labelled_values(ws, first_row, label_column, label_span, value_column, labels, formats):
    """Parameter labels, each in cells merged wide enough for it, left of a framed value cell."""
    for i, (text, code) in enumerate(zip(labels, formats)):
        row = first_row + i
        # Centred in their rows: the last of them shares the tall header row of the pair table.
        ws.cell(row=row, column=label_column, value=text).alignment = Alignment(vertical="center")
        if label_span > 1:
            ws.merge_cells(start_row=row, start_column=label_column, end_row=row,
                           end_column=label_column + label_span - 1)
        value = ws.cell(row=row, column=value_column)
        value.border = frame
        value.number_format = code
        value.alignment = Alignment(vertical="center")


def sheet1(ws):
    ws.title = "CZASY MIĘDZYZIELONE"
    ws["A1"] = "OBLICZENIE CZASÓW MIĘDZYZIELONYCH"
    ws["A1"].font = title
    ws["A2"] = "Skrzyżowanie nr:"
    ws["A2"].font = bold
    ws["C2"].font = bold
    ws["C2"].alignment = Alignment(horizontal="left")
    ws["A3"] = "tm = te + tż - td (czas międzyzielony = ewakuacja + żółte - dojazd)"

    pairs = [
        ("Strumień ewakuujący", 11),
        ("Strumień dojeżdżający", 11),
        ("Droga ewakuacji se (m)", 10),
        ("Długość pojazdu lp (m)", 9),
        ("Prędkość ewakuacji ve (m/s)", 10),
        ("Czas ewakuacji te (s)", 9),
        ("Droga dojazdu sd (m)", 9),
        ("Prędkość dojazdu vd (m/s)", 10),
        ("Czas dojazdu td (s)", 9),
        ("Czas dojazdu z postoju (s)", 10),
        ("Czas żółty tż (s)", 8),
        ("Czas między-zielony (s)", 10),
        ("Czas między-zielony z przysp. (s)", 12),
        ("Przyspie-szenie (m/s²)", 9),
        ("Czas przyjęty (s)", 9),
    ]
    # The headers end in row 10, the column letters under them in row 11, the pair rows from row 12.
    # Rows 2 to 10 hold the parameters beside them (X10 the maximum acceleration), so the headers span
    # rows of one line each rather than heighten row 10.
    first_header_row = header_block(ws, 10, 1, pairs)
    assert first_header_row > 3, first_header_row  # under the title, the number and the formula
    for i in range(len(pairs)):
        header(ws, 11, 1 + i, ws.cell(row=1, column=1 + i).column_letter)
    # C, G: distances; D: vehicle length; E, H: speeds; F, I, J, K, L, M: times; N: acceleration;
    # O: the intergreen time rounded up to whole seconds.
    number_formats(ws, [("C D G", DISTANCE), ("E F H I J K L M N", DECIMAL), ("O", WHOLE)])
    # A pair table longer than a page has its headers on every page. The rows are written absolute
    # ($6:$11): LibreOffice repeats no rows given as 6:11.
    ws.print_title_rows = "$%d:$11" % first_header_row

    # The stream table under the parameters: its headers span rows 20 to 22, so that no row of the
    # pair table beside it grows taller than its one line.
    streams = [
        ("Strumień", 10),
        ("Długość pojazdu (m)", 10),
        ("Prędkość dojazdu - prosta (m/s)", 13),
        ("Prędkość dojazdu - łuk (m/s)", 13),
        ("Prędkość ewakuacji - prosta (m/s)", 13),
        ("Prędkość ewakuacji - łuk (m/s)", 13),
        ("Przyspie-szenie (m/s²)", 10),
    ]
    ws["Q19"] = "Parametry strumieni"
    ws["Q19"].font = bold
    for i, (text, width) in enumerate(streams):
        column = 17 + i
        header(ws, 20, column, text, width)
        for row in (21, 22):
            ws.cell(row=row, column=column).border = frame
        ws.merge_cells(start_row=20, start_column=column, end_row=22, end_column=column)
        letter = ws.cell(row=1, column=column).column_letter
        assert wrapped_lines(text, ws.column_dimensions[letter].width) <= 3, text
        header(ws, 23, column, letter)
    number_formats(ws, [("R", DISTANCE), ("S T U V W", DECIMAL)])

    # The parameters: labels merged over the stream table's columns S..W, values in X.
    vehicles = [
        ("Długość pojazdu (m)", DISTANCE),
        ("Prędkość dojazdu - prosta (m/s)", DECIMAL),
        ("Prędkość dojazdu - łuk (m/s)", DECIMAL),
        ("Prędkość ewakuacji - prosta (m/s)", DECIMAL),
        ("Prędkość ewakuacji - łuk (m/s)", DECIMAL),
        ("Prędkość pieszych (m/s)", DECIMAL),
        ("Prędkość rowerów (m/s)", DECIMAL),
        ("Sygnał żółty (s)", DECIMAL),
        ("Maksymalne przyspieszenie (m/s²)", DECIMAL),
    ]
    ws["S1"] = "Samochody"
    ws["S1"].font = bold
    labelled_values(ws, 2, 19, 5, 24, *zip(*vehicles))
    assert sum(ws.column_dimensions[c].width for c in "STUVW") > max(text_width(t) for t, _ in vehicles)
    ws.column_dimensions["X"].width = 9
    ws.column_dimensions["P"].width = 3
    others = vehicles[:1] + vehicles[1:5] + vehicles[8:]
    others[0] = ("Długość (m)", DISTANCE)
    for column, name in ((31, "Autobusy"), (39, "Tramwaje (długość składu)")):
        ws.cell(row=2, column=column, value=name).font = bold
        labelled_values(ws, 3, column, 1, column + 1, *zip(*others))
        ws.column_dimensions[ws.cell(row=1, column=column).column_letter].width = round(
            max(text_width(t) for t, _ in others) + 1.5, 1)
    a4(ws)


def sheet2(ws, first):
    ws.title = "MATRYCA KOLIZJI"
    ws["A1"] = "MATRYCA CZASÓW MIĘDZYZIELONYCH"
    ws["A1"].font = title
    ws["F2"] = "Skrzyżowanie nr:"
    ws["F2"].alignment = Alignment(horizontal="right")
    ws["G2"] = "='%s'!C2" % first.title
    ws["G2"].font = bold
    ws["G2"].alignment = Alignment(horizontal="left")
    # The column header's label stands upright beside the upright stream names of row 6.
    ws["B6"] = "Ewakuacja"
    ws["B6"].alignment = Alignment(text_rotation=90, horizontal="center", vertical="bottom")
    ws["A7"] = "Dojazd"
    for cell in ("B6", "A7"):
        ws[cell].font = bold
    ws.column_dimensions["A"].width = 16
    ws.column_dimensions["B"].width = 4.5
    for c in range(3, 15):  # C..N: room for 12 groups
        ws.column_dimensions[ws.cell(row=1, column=c).column_letter].width = 4.5
    ws.row_dimensions[6].height = max(text_width("Ewakuacja"), text_width("Dojazd")) * 6 + 6
    groups = [("Gr", 4), ("Strumienie", 16), ("Droga ewak. (m)", 8), ("Czas ewak. (s)", 8),
              ("Zielone min. (s)", 8), ("Fazy", 10)]
    header_row(ws, 7, [(15, groups), (22, [("Zestaw", 7), ("Kolejność faz", 16)])])  # O..T, V..W
    ws.column_dimensions["U"].width = 3
    ws.cell(row=6, column=15, value="Wykaz grup").font = bold
    ws.cell(row=6, column=22, value="Zestawy faz").font = bold
    # No column of this sheet is formatted ahead: the crossing table's columns move with the number
    # of groups, over the matrix and the group table; the export formats the cells it fills.
    a4(ws)


def sheet3(ws):
    ws.title = "PARAMETRY WSTĘPNE"
    ws["A1"] = "PARAMETRY WSTĘPNE"
    ws["A1"].font = title
    ws["A3"] = "Grupa"
    ws["A3"].font = bold
    for i, text in enumerate(("Zielone 1 (s)", "Zielone 2 (s)", "Zielone 3 (s)", "Zielone 4 (s)")):
        ws.cell(row=3, column=3 + 2 * i, value=text).font = bold
    a4(ws)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_template.py OUT")
    wb = openpyxl.Workbook()
    first = wb.active
    sheet1(first)
    sheet2(wb.create_sheet(), first)
    sheet3(wb.create_sheet())
    wb.active = 0
    props = wb.properties
    props.title = "Czasy międzyzielone"
    props.subject = "wersja 2.6"
    props.creator = "Tesmar"
    props.lastModifiedBy = "Tesmar"
    props.created = FIXED_TIME
    props.modified = FIXED_TIME
    wb.save(sys.argv[1])


if __name__ == "__main__":
    main()
