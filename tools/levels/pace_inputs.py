"""What a row of the pace table (tools/levels/paces.tsv) was played from, as one digest a level.

A level's paced nights depend on its level file, the shared definitions it includes (the
client templates, the services at every level, the HUD), the club the player owns there (the
steps the earlier levels offer, as the shop sells them one a night) and the paced player
itself (its person model, the order it clicks in, the shop's club it plays with).
The calibration writes each row's digest of all of them in the table's "inputs" column, and a
test recomputes the digests from the committed files: a row whose inputs changed since it was
played names its level there (tests/tools/levels/test_pace_inputs.py)."""

import hashlib
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data")
# The paced player's sources: its person (noticing, choice, reactions, misses), the clicks it
# makes and the club the shop sells it.
PLAYER = ("tools/datacheck/PacedPlay.h", "tools/datacheck/PacedPlay.cpp",
          "tools/datacheck/ShopClub.h", "tools/datacheck/ShopClub.cpp",
          "tests/game/support/QuickPlayer.h", "tests/game/support/QuickPlayer.cpp",
          "tests/game/support/PersonModel.h", "tests/game/support/PersonModel.cpp")
# A level file and its includes are read by the game up to this size; a larger one is refused
# here too, before it is read whole.
MAX_FILE_BYTES = 2 * 1024 * 1024
INCLUDE = re.compile(rb'<include\s+path="([^"]+)"')
OFFERS = re.compile(rb'<param[^>]*\supgrades="([^"]*)"')
DIGITS = 16


def _read(path):
    size = os.path.getsize(path)
    if size > MAX_FILE_BYTES:
        raise ValueError("%s: %d bytes, more than the %d a screen file may have" % (path, size, MAX_FILE_BYTES))
    with open(path, "rb") as f:
        return f.read()


def _with_includes(name, data, seen):
    """(name, bytes) of a screen file and, depth first, of every file it includes, once each."""
    if name in seen:
        return []
    seen.add(name)
    body = _read(os.path.join(data, name))
    out = [(name, body)]
    for inc in INCLUDE.findall(body):
        out += _with_includes(inc.decode("utf-8"), data, seen)
    return out


def level_name(n):
    return "screen/game/level.%d.xml" % n


def inputs(n, data=DATA, root=ROOT):
    """The named inputs of level n's nights, in a fixed order."""
    out = _with_includes(level_name(n), data, set())
    # The club owned at level n: what every earlier level offers, in order.
    offers = []
    for k in range(1, n):
        m = OFFERS.search(_read(os.path.join(data, level_name(k))))
        offers.append(b"%d:%s" % (k, m.group(1) if m else b""))
    out.append(("offers before level %d" % n, b"\n".join(offers)))
    for p in PLAYER:
        out.append((p, _read(os.path.join(root, p))))
    return out


def digest(n, data=DATA, root=ROOT):
    """The digest of level n's inputs (the first DIGITS hex digits of their SHA-1)."""
    h = hashlib.sha1()
    for name, body in inputs(n, data, root):
        h.update(name.encode("utf-8") + b"\0" + str(len(body)).encode("ascii") + b"\0" + body)
    return h.hexdigest()[:DIGITS]
