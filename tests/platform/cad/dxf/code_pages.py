"""Polish drawings in the code pages engineers receive, made and read back with ezdxf.

make DIR: writes one R2000 drawing per case (a text, a layer, a block with an attribute definition
and a reference carrying the attribute), each in its own page and header spelling.
read FILE: prints, as JSON, the header's code page and the strings ezdxf reads from FILE, in the
encoding the header names (ezdxf knows only the Windows pages by name)."""
import io
import json
import re
import sys

import ezdxf

TEXT = "Skrzyżowanie Źródłowa-Łąkowa"
LAYER = "Oś jezdni ŁĄCZNIK"
BLOCK = "Sygnalizator ŹŻ"
TAG = "NAZWA"
ATTRIB = "Słup Ęśćń"

# case: (header page or None to leave it out, encoding of the bytes, byte order mark)
CASES = {
    "cp1250": ("ANSI_1250", "cp1250", False),
    "cp852": ("DOS852", "cp852", False),
    "noheader": (None, "cp1250", False),
    "upper": ("CP1250", "cp1250", False),
    "utf8bom": ("ANSI_1250", "utf-8", True),
}


def make(folder):
    doc = ezdxf.new("R2000")
    doc.layers.add(LAYER)
    block = doc.blocks.new(BLOCK)
    block.add_line((0, 0), (1, 1))
    block.add_attdef(TAG, (0, 0), text="?")
    msp = doc.modelspace()
    msp.add_text(TEXT, dxfattribs={"layer": LAYER})
    msp.add_blockref(BLOCK, (5, 5)).add_attrib(TAG, ATTRIB)
    stream = io.StringIO()
    doc.write(stream)
    text = stream.getvalue()
    for case, (page, encoding, bom) in CASES.items():
        header = re.compile(r"  9\n\$DWGCODEPAGE\n  3\n[^\n]*\n")
        assert header.search(text)
        body = header.sub("" if page is None else f"  9\n$DWGCODEPAGE\n  3\n{page}\n", text)
        data = body.encode(encoding)
        with open(f"{folder}/{case}.dxf", "wb") as f:
            f.write((b"\xef\xbb\xbf" if bom else b"") + data)


def read(path):
    with open(path, "rb") as f:
        raw = f.read()
    page = re.search(rb"\$DWGCODEPAGE\r?\n\s*3\r?\n([^\r\n]*)", raw).group(1).decode("ascii")
    encoding = {"DOS852": "cp852"}.get(page)
    doc = ezdxf.readfile(path, encoding=encoding) if encoding else ezdxf.readfile(path)
    msp = doc.modelspace()
    ref = msp.query("INSERT")[0]
    print(json.dumps({
        "page": page,
        "bytes_lost": b"\\U+FFFD" in raw,
        "text": msp.query("TEXT")[0].dxf.text,
        "text_layer": msp.query("TEXT")[0].dxf.layer,
        "layers": [layer.dxf.name for layer in doc.layers],
        "block": ref.dxf.name,
        "attdef": [a.dxf.tag for a in doc.blocks[ref.dxf.name].query("ATTDEF")],
        "attrib": [[a.dxf.tag, a.dxf.text] for a in ref.attribs],
    }, ensure_ascii=False))


if __name__ == "__main__":
    {"make": make, "read": read}[sys.argv[1]](sys.argv[2])
