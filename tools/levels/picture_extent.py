"""What a floor piece's picture really draws: for each strip of STRIP px across its first frame,
the highest and the lowest pixel at least half opaque, measured from the origin cell's centre
(the picture's anchor). The frame's transparent margin (room for the outline and the aiming
glow) and the faint shadow on the floor count for nothing; a wall at the back of a footprint
hides only what stands behind it, not the open floor in front.

The level tool writes the strips into each service definition ("pic.extent"), and the data
check reads them there, so both measure the same drawn pixels: the level files are checked to
be what the pictures make (make_levels.py --check)."""

import functools
import hashlib
import os
import struct
import zlib

from tools.levels.table import CAT, ROOT

STRIP = 8  # px across a strip
OPAQUE = 128  # the least alpha a drawn pixel has (the shadows and glows are fainter)
# The measured strips of every picture by the file's digest: a picture is measured again only
# when it changed (written by make_levels.py with the level files).
EXTENTS = os.path.join(ROOT, "tools", "levels", "picture_extents.tsv")
_used = {}


def pic_of(kind, level):
    """The picture a floor piece of `kind` at `level` draws (as the definitions name it)."""
    if kind == "tree":
        return "decor/tree-1.png"
    own = "services/%s/%s-%d.png" % (kind, kind, level)
    return own if own in CAT else "decor/%s-%d.png" % (kind, level)


@functools.lru_cache(maxsize=None)
def _kept():
    out = {}
    if os.path.exists(EXTENTS):
        with open(EXTENTS, encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                pic, digest, nums = line.rstrip("\n").split("\t")
                out[pic] = (digest, nums)
    return out


def table_text():
    """The strips of every picture measured or read in this run, for EXTENTS."""
    lines = ["# picture\tsha1 of the file\tpic.extent (tools/levels/picture_extent.py)"]
    lines += ["%s\t%s\t%s" % (pic, d, t) for pic, (d, t) in sorted(_used.items())]
    return "\n".join(lines) + "\n"


def _rgba_rows(path, width_used=None):
    """The rows of an 8-bit RGBA, non-interlaced PNG file (what the picture generators write)."""
    with open(path, "rb") as f:
        data = f.read()
    return _decode(path, data, width_used)


def _decode(path, data, width_used):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG file" % path)
    at, idat, w = 8, [], 0
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0) or w > 8192 or h > 8192:
                raise ValueError("%s: not an 8-bit RGBA picture of at most 8192 x 8192" % path)
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + n
    raw = zlib.decompress(b"".join(idat))
    stride = 4 * w
    # A row's filters look only left and up: the left part of each row decodes on its own.
    used = 4 * min(w, width_used or w)
    rows, prev = [], bytearray(used)
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:y * (stride + 1) + 1 + used])
        for i in range(used):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def _measure(pic):
    """The strips of a catalogued picture ("services/bar/bar-3.png"): (x of the first strip's
    left edge from the anchor, ((top, bottom) or None per strip)), y down from the anchor."""
    w, h, cols, _, ax, ay = CAT[pic]
    fw = w // cols
    _, _, rows = _rgba_rows(os.path.join(ROOT, "data", "images", pic), fw)
    out = []
    for x0 in range(0, fw, STRIP):
        top = bottom = None
        for y, row in enumerate(rows):
            if any(row[4 * x + 3] >= OPAQUE for x in range(x0, min(x0 + STRIP, fw))):
                if top is None:
                    top = y
                bottom = y + 1
        out.append(None if top is None else (top - ay, bottom - ay))
    # Empty strips at either end say nothing.
    first = next((i for i, s in enumerate(out) if s), len(out))
    last = max((i for i, s in enumerate(out) if s), default=-1)
    return (first * STRIP - ax, tuple(out[first:last + 1]))


def text(pic):
    """The strips as the definition's key holds them: the first strip's x, the strip's width,
    then top and bottom of each strip (0 0 for one that draws nothing)."""
    if pic not in _used:
        with open(os.path.join(ROOT, "data", "images", pic), "rb") as f:
            digest = hashlib.sha1(f.read()).hexdigest()
        kept = _kept().get(pic)
        if kept and kept[0] == digest:
            _used[pic] = kept
        else:
            x0, ss = _measure(pic)
            nums = [x0, STRIP] + [v for s in ss for v in (s if s else (0, 0))]
            _used[pic] = (digest, " ".join(str(v) for v in nums))
    return _used[pic][1]


@functools.lru_cache(maxsize=None)
def strips(pic):
    """text(pic) read back: (x of the first strip, ((top, bottom) or None per strip))."""
    nums = [int(v) for v in text(pic).split()]
    x0, step = nums[0], nums[1]
    assert step == STRIP
    pairs = [(nums[i], nums[i + 1]) for i in range(2, len(nums), 2)]
    return (x0, tuple(None if t == b else (t, b) for t, b in pairs))


# The queue's posts stand low, but its guests stand in it: a guest waiting on each of its cells.
QUEUE_GUEST = "people/M1-W.png"


@functools.lru_cache(maxsize=None)
def queue_strips(pic, cells):
    """The queue's posts (pic) with a waiting guest on each of its `cells` cells along a row."""
    sources = [strips(pic)]
    gx, gs = strips(QUEUE_GUEST)
    sources += [(gx + 24 * i, tuple(None if s is None else (s[0] - 12 * i, s[1] - 12 * i) for s in gs))
                for i in range(cells)]
    left = min(x for x, _ in sources)
    right = max(x + STRIP * len(ss) for x, ss in sources)
    out = [None] * ((right - left + STRIP - 1) // STRIP)
    for x, ss in sources:
        for i, s in enumerate(ss):
            if s is None:
                continue
            # A strip off the common grid counts for both grid strips it crosses.
            at = x + i * STRIP - left
            for k in {at // STRIP, (at + STRIP - 1) // STRIP}:
                out[k] = s if out[k] is None else (min(out[k][0], s[0]), max(out[k][1], s[1]))
    return (left, tuple(out))


def queue_text(pic, cells):
    x0, ss = queue_strips(pic, cells)
    return " ".join(str(v) for v in [x0, STRIP] + [v for s in ss for v in (s if s else (0, 0))])
