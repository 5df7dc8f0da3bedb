#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/xml/Attributes.h"

namespace kq::locale {
class LocaleString;
}

namespace kq::test {

// Measures the localised texts a screen file places against their boxes, in one language,
// with the fonts the engine's font service gives (the real ones in the desktop tests).
//
// A text is a "localestring" or "localetext" element, or an element whose definition
// ("ref.<name>", in the file or a file it includes) has such a class, with a locale key in
// "name". Its box is the smallest rectangle of the same parent that holds the text's anchor
// point: a sibling with "aw" and "ah" (a panel, a frame, a spot), or the picture of the
// parent's own definition (a button's "aw" x "ah"); a parent without either (a plain list, a
// definition the program adds) takes the boxes around it; a top-level text without one has the
// screen. The text is laid out as the engine lays it out (font of its entry, wrap, scale and
// alignment); parameters "#n" count as five digits. Texts without a box are not measured.
class TextFit {
public:
    struct Overflow {
        std::string file;
        std::string element;
        std::string key;
        std::string language;
        int32_t pixels = 0;
        std::string text() const;
    };

    // Every text of `file` (a screen file the data service finds) in the current language
    // that leaves its box by more than `tolerance` pixels.
    static std::vector<Overflow> check(const std::string& file, int32_t tolerance = 1);
    // Texts of `file` that were measured (for a check that it found some).
    static int32_t measured(const std::string& file);

    // An element of a screen file as written, with its children.
    struct Node {
        std::string name;
        xml::Attributes attributes;
        std::vector<std::shared_ptr<Node>> children;
    };
    using NodePtr = std::shared_ptr<Node>;

    // The width and height of `entry` laid out as a text element of `kind` ("localestring" or
    // "localetext") with attributes `a` lays it out (before its scale): the widest and tallest
    // over the fonts the entry names.
    struct Size {
        float w = 0, h = 0;
    };
    static Size measure(const locale::LocaleString& entry, const std::string& kind, const xml::Attributes& a);

    // The tree of `file` with its includes read in place, as the screen reader sees it (a root
    // without a name holds the top-level elements); null when it cannot be read.
    static NodePtr read(const std::string& file);

private:
    // `around` holds the boxes of the parent's parent (x, y, w, h in the parent's place): a
    // parent that offers no box of its own, a list, lays its texts out in those.
    static void walk(const std::string& file, const NodePtr& parent, const std::map<std::string, NodePtr>& refs,
                     bool top, std::vector<Overflow>& out, int32_t tolerance, int32_t& count,
                     const std::vector<std::array<float, 4>>& around);
};

}  // namespace kq::test
