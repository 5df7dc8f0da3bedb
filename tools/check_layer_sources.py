"""The layer rule's part that include folders cannot keep: reads every source of the layers and
refuses an include that reaches around the layer's view in the build folder.

    python3 -m tools.check_layer_sources [ROOT]    (exit 1 naming each refused include)

Refused are:
- an include whose path climbs (`..`) or is absolute: a quoted include is looked up beside the
  including file before the include folders, so `"../../desktop/core/PixelShape.h"` from a
  game source compiles whatever the view holds;
- a platform library's header (SDL2, cairo, png, freetype, fontconfig, Ogg Vorbis, fluidsynth,
  libxml2, X11) outside desktop/; the engine's XML reader alone includes libxml2's, behind its
  own interface;
- from the headless platform (headless/, which the build lets see the whole tree), a quoted
  include of anything but the engine, the shell, the game and itself;
- an include named by a macro outside desktop/ (freetype's `#include FT_FREETYPE_H` style),
  which this check cannot read.
tools/check_layer_includes.sh runs this check beside its compile of each pair of layers.
"""

import os
import re
import sys

from tools.check_report import report

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

LAYERS = ["engine", "shell", "game", "desktop", "headless"]
# The one layer that names platform libraries.
PLATFORM_LAYER = "desktop"
# Platform headers: the first path component (or the file name) of each library's headers.
PLATFORM = {
    "SDL2": "SDL2", "SDL.h": "SDL2", "cairo": "cairo", "cairo.h": "cairo", "png.h": "png",
    "pngconf.h": "png", "pnglibconf.h": "png", "ft2build.h": "freetype", "freetype": "freetype",
    "freetype2": "freetype", "fontconfig": "fontconfig", "vorbis": "vorbis", "ogg": "vorbis",
    "fluidsynth.h": "fluidsynth", "fluidsynth": "fluidsynth", "libxml": "libxml2",
    "libxml2": "libxml2", "X11": "X11",
}
# The layers whose library sees the whole tree (no view in the build folder): the folders of
# the tree their quoted includes may name. The headless platform is a peer of desktop/.
SEES = {"headless": ("engine/", "shell/", "game/", "headless/")}
# Sources outside the platform layer allowed one platform library.
OWN_READERS = {"engine/xml/SAXParser.cpp": "libxml2"}

# No source of the tree comes near this; a larger file is refused before it is read.
MAX_SOURCE_BYTES = 4 << 20

_INCLUDE = re.compile(r'^\s*#\s*include(?:_next)?\s*(?:<([^>]*)>|"([^"]*)"|(.*))')


def platform_library(header):
    """The platform library a header belongs to, or None."""
    first = header.split("/")[0]
    if first in PLATFORM:
        return PLATFORM[first]
    if re.match(r"SDL_\w+\.h$", first):
        return "SDL2"
    return None


def refusals(root, rel, text):
    """(line, reason) for every refused include of one source (rel: its path below root)."""
    layer = rel.split("/")[0]
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        m = _INCLUDE.match(line)
        if not m:
            continue
        angled, quoted, other = m.groups()
        path = angled if angled is not None else quoted
        if path is None:
            if layer != PLATFORM_LAYER and other.strip():
                found.append((number, "includes %s, a header named by a macro, outside %s/" %
                              (other.strip(), PLATFORM_LAYER)))
            continue
        shown = "<%s>" % path if angled is not None else '"%s"' % path
        if path.startswith("/") or ".." in path.split("/"):
            found.append((number, "includes %s, a path around the layer's include folder" % shown))
            continue
        if quoted is not None and layer in SEES and "/" in path and not path.startswith(SEES[layer]):
            found.append((number, "includes %s, a layer %s/ may not use" % (shown, layer)))
            continue
        library = platform_library(path)
        if library and layer != PLATFORM_LAYER and OWN_READERS.get(rel) != library:
            found.append((number, "includes %s, a header of %s, outside %s/" % (shown, library, PLATFORM_LAYER)))
    return found


def check(root, layers=None):
    """'path:line: reason' for every refused include below the layers' folders."""
    found = []
    for layer in layers or LAYERS:
        for here, dirs, files in os.walk(os.path.join(root, layer)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".hpp", ".cc", ".inc")):
                    continue
                full = os.path.join(here, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                if os.path.getsize(full) > MAX_SOURCE_BYTES:
                    found.append("%s: larger than %d bytes, not read" % (rel, MAX_SOURCE_BYTES))
                    continue
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, reason in refusals(root, rel, f.read()):
                        found.append("%s:%d: %s" % (rel, number, reason))
    return found


def main(argv):
    root = argv[0] if argv else ROOT
    return report("check_layer_sources", check(root), "include(s) break the layer rule",
                  "every include stays within its layer's view")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
