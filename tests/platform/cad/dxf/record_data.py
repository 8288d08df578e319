"""Reads a drawing with ezdxf and prints, as JSON, the data of the records whose handles follow the
path: type, attributes (an entity's owner left out, since files without a block record table give
it none), an XRECORD's tags, application groups, reactors, extension dictionary and a hatch's loops."""
import json
import sys

import ezdxf
from ezdxf.entities import DXFGraphic
from ezdxf.math import Vec2, Vec3


def plain(value):
    if isinstance(value, (Vec2, Vec3)):
        return list(value)
    if isinstance(value, (int, float, str)):
        return value
    return str(value)


def tags(ts):
    return [[t.code, plain(t.value)] for t in ts]


def record(e):
    graphic = isinstance(e, DXFGraphic)
    attribs = {k: plain(v) for k, v in e.dxfattribs().items() if not (k == "owner" and graphic)}
    out = {"type": e.dxftype(), "attribs": attribs}
    if e.dxftype() == "XRECORD":
        out["tags"] = tags(e.tags)
    if e.appdata:
        out["appdata"] = {name: tags(group) for name, group in e.appdata.data.items()}
    if e.reactors:
        out["reactors"] = sorted(e.reactors.get())
    if e.has_extension_dict:
        out["xdict"] = e.extension_dict.dictionary.dxf.handle
    if e.dxftype() == "HATCH":
        out["loops"] = [[list(v) for v in p.vertices] for p in e.paths]
    return out


def main(path, handles):
    doc = ezdxf.readfile(path)
    json.dump({h: record(doc.entitydb[h]) if h in doc.entitydb else None for h in handles}, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
