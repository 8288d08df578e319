#!/usr/bin/python3
# The printout of an exported intergreen workbook, as LibreOffice prints it: the print titles read back
# with openpyxl (absolute rows, the pair table's headers and letters), then the workbook converted to
# PDF and every page of the pair table read with pdftotext: each one opens with the headers.
# Usage: check_printout.py WORKBOOK.xlsx PAIR_PAGES_AT_LEAST
import os
import re
import subprocess
import sys
import tempfile

import openpyxl


def fail(text):
    sys.exit("check_printout: " + text)


def main():
    path, least = sys.argv[1], int(sys.argv[2])
    ws = openpyxl.load_workbook(path).worksheets[0]
    titles = ws.print_title_rows or ""
    m = re.fullmatch(r"\$(\d+):\$(\d+)", titles)
    if not m:
        fail("print titles %r are not absolute rows" % titles)
    first, last = int(m.group(1)), int(m.group(2))
    headers, letters = ws.cell(row=first, column=1).value, ws.cell(row=last, column=1).value
    if headers != "Strumień ewakuujący" or letters != "A" or last != 11:
        fail("print titles %s are not the pair table's headers and letters" % titles)

    with tempfile.TemporaryDirectory() as tmp:
        # A profile of its own: no first-start dialog, no lock against a LibreOffice the user runs.
        run = subprocess.run(["soffice", "--headless", "--norestore",
                              "-env:UserInstallation=file://" + tmp + "/p",
                              "--convert-to", "pdf", "--outdir", tmp, path], capture_output=True, timeout=240)
        pdf = os.path.join(tmp, os.path.splitext(os.path.basename(path))[0] + ".pdf")
        if run.returncode != 0 or not os.path.exists(pdf):
            fail("LibreOffice printed no PDF: %s" % run.stderr.decode(errors="replace"))
        pages = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                               check=True).stdout.decode()
    pages = pages.split("\f")
    # The first worksheet's pages come before the matrix; the pair table's are those holding pair rows
    # (two stream names, then the clearing distance).
    first_sheet = pages[:next((i for i, p in enumerate(pages) if "MATRYCA" in p), len(pages))]
    pair_pages = [p for p in first_sheet if re.search(r"^\s*K\d+\s+K\d+\s+\d", p, re.M)]
    if len(pair_pages) < least:
        fail("%d pages of pair rows, expected at least %d" % (len(pair_pages), least))
    for i, page in enumerate(pair_pages, 1):
        words = page.split()
        for header in ("Strumień", "ewakuujący", "dojeżdżający", "przyjęty"):
            if header not in words:
                fail("page %d of the pair table lacks the header %r:\n%s" % (i, header, page[:1500]))
    print("ok: %s repeated on %d pages of pair rows" % (titles, len(pair_pages)))


if __name__ == "__main__":
    main()
