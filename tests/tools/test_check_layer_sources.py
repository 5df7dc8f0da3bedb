"""The layer rule's source check (tools/check_layer_sources.py): each kind of include that would
reach around a layer's include folder, planted into a copy of the layers' sources, fails it; the
includes each layer may write pass."""

import shutil

import pytest

from tools import check_layer_sources as check


@pytest.fixture(scope="module")
def layers(tmp_path_factory):
    root = tmp_path_factory.mktemp("tree")
    for layer in check.LAYERS:
        shutil.copytree(f"{check.ROOT}/{layer}", root / layer)
    return root


def plant(root, rel, include):
    path = root / rel
    original = path.read_text()
    path.write_text(include + "\n" + original)
    try:
        return check.check(str(root))
    finally:
        path.write_text(original)


def test_the_copy_passes_as_it_is(layers):
    assert check.check(str(layers)) == []
    assert check.main([str(layers)]) == 0


REFUSED = [
    ("game/screen/Play.cpp", '#include "../../desktop/core/PixelShape.h"', "around the layer"),
    ("shell/stats/Value.h", '#include "../game/MusicStyles.h"', "around the layer"),
    ("engine/util/Ascii.h", '#include "/usr/include/SDL2/SDL.h"', "around the layer"),
    ("desktop/app/Window.cpp", '#include "../../tests/support/TempFolder.h"', "around the layer"),
    ("headless/QuickPlayer.cpp", '#include "../tests/support/TempFolder.h"', "around the layer"),
    ("headless/RecordingRender.h", "#include <cairo.h>", "cairo"),
    ("headless/QuickPlayer.h", '#include "desktop/core/PixelShape.h"', "may not use"),
    ("headless/FakeFont.cpp", '#include "tests/support/TempFolder.h"', "may not use"),
    ("game/screen/Play.cpp", "#include <SDL2/SDL.h>", "SDL2"),
    ("game/screen/Play.cpp", "#include <SDL_mixer.h>", "SDL2"),
    ("game/vo/Hud.h", "#include <cairo/cairo.h>", "cairo"),
    ("shell/stats/Value.h", "#include <png.h>", "png"),
    ("engine/util/Ascii.h", "#include <ft2build.h>", "freetype"),
    ("engine/util/Ascii.h", "#include FT_FREETYPE_H", "macro"),
    ("game/MusicStyles.h", "#include <fontconfig/fontconfig.h>", "fontconfig"),
    ("game/MusicStyles.h", "#  include <vorbis/vorbisfile.h>", "vorbis"),
    ("game/MusicStyles.h", "#include <fluidsynth.h>", "fluidsynth"),
    ("engine/xml/SAXParser.h", "#include <libxml/parser.h>", "libxml2"),
    ("game/MusicStyles.h", "#include_next <X11/Xlib.h>", "X11"),
]


@pytest.mark.parametrize("rel,include,reason", REFUSED)
def test_a_planted_include_fails_the_check(layers, capsys, rel, include, reason):
    found = plant(layers, rel, include)
    assert len(found) == 1 and found[0].startswith(rel + ":1: ") and reason in found[0]


ALLOWED = [
    ("desktop/app/Window.cpp", "#include <SDL2/SDL.h>"),
    ("desktop/font/NativeFont.cpp", "#include FT_FREETYPE_H"),
    ("engine/xml/SAXParser.cpp", "#include <libxml/parser.h>"),
    ("game/screen/Play.cpp", '#include "engine/util/Ascii.h"'),
    ("game/screen/Play.cpp", "#include <unordered_map>"),
    ("headless/QuickPlayer.cpp", '#include "game/vo/Scene.h"'),
    ("game/screen/Play.cpp", "// #include <SDL2/SDL.h> was here once"),
]


@pytest.mark.parametrize("rel,include", ALLOWED)
def test_the_includes_a_layer_may_write_pass(layers, rel, include):
    assert plant(layers, rel, include) == []
