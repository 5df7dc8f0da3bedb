/*
 * Reads a screen file into a plain tree, walks it, and compares the laid-out rectangle of a
 * localised text with the smallest box around its anchor point. Both entry points read the tree,
 * collect its top-level "ref." definitions under lower-cased names and start the walk at the root.
 * The walk calls itself for nested elements, passing its boxes on in the coordinates of the child.
 * Locale, fonts and screen size come from engine-wide state that has to be set before a call;
 * without a current locale no text is measured.
 */
#include "tests/desktop/support/TextFit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/engine/DataRes.h"
#include "engine/engine/FontManager.h"
#include "engine/engine/LocaleManager.h"
#include "engine/locale/Locale.h"
#include "engine/locale/LocaleString.h"
#include "engine/util/Ascii.h"
#include "engine/util/StringUtil.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VOText.h"
#include "engine/xml/SAXHandler.h"
#include "engine/xml/SAXParser.h"

namespace kq::test {

namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    // Edges count as inside: with x = 10 and w = 100 both px = 10 and px = 110 are held, so a text
    // anchored on the right edge and aligned to the right finds its box.
    bool holds(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

bool isTextClass(const std::string& kind) {
    return util::Ascii::equalsIgnoreCase(kind, "localestring") || util::Ascii::equalsIgnoreCase(kind, "localetext");
}

}  // namespace

std::string TextFit::Overflow::text() const {
    return file + ": " + element + " \"" + key + "\" in " + language + " leaves its box by " +
           std::to_string(pixels) + " px";
}

// The tree of a file with its includes read in place, as the screen reader sees it.
TextFit::NodePtr TextFit::read(const std::string& file) {
    // Keeps the chain of elements not yet closed in `open`; its last entry is the parent of
    // whatever starts next.
    class Builder : public xml::SAXHandler {
    public:
        explicit Builder(NodePtr root) { open.push_back(std::move(root)); }
        void startElement(const std::string& name, xml::Attributes& a) override {
            auto node = std::make_shared<Node>();
            node->name = name;
            node->attributes = a;
            open.back()->children.push_back(node);
            open.push_back(node);
        }
        void endElement(const std::string&) override {
            // The root stays at the bottom, so `open.back()` is valid for the next element at the
            // top level.
            if (open.size() > 1) open.pop_back();
        }
        std::optional<xml::InputSource> getResource(const std::string& name) override {
            const auto res = std::make_shared<kq::engine::DataRes>();
            auto found = res->getResource(name);
            if (!found) return std::nullopt;
            return xml::InputSource{found->takeStream(), found->getSize(), name};
        }
        std::vector<NodePtr> open;
    };
    auto root = std::make_shared<Node>();
    Builder builder(root);
    // The file itself is opened by the same lookup that the handler offers the parser.
    auto source = builder.getResource(file);
    if (!source) return nullptr;
    xml::SAXParser parser;
    if (!parser.parse(std::move(*source), builder)) return nullptr;
    return root;
}

namespace {

// The attributes of a node over those of its definition.
xml::Attributes merged(const xml::Attributes& own, const std::string& name,
                       const std::map<std::string, std::shared_ptr<xml::Attributes>>& defs) {
    xml::Attributes out;
    const auto def = defs.find(util::Ascii::toLower(name));
    // The definition goes in first, so that the element's own values replace it: "aw" 200 in the
    // definition and 150 on the element give 150.
    if (def != defs.end()) out.putAll(*def->second);
    out.putAll(own);
    return out;
}

// The box a node gives its texts (its "aw" x "ah" at its place), if it has one. Inside a
// nine-part panel only the cream is room for text: the panel pictures draw the frame from 4 px
// inside their left and top edges, 6 px thick, and leave 6 px right and 8 px below for the
// shadow.
std::optional<Box> boxOf(const std::string& name, const xml::Attributes& a) {
    // One measure alone makes no box; both have to be present.
    if (!a.hasValue("aw") || !a.hasValue("ah")) return std::nullopt;
    Box box{a.get("ax", 0.0f), a.get("ay", 0.0f), a.get("aw", 0.0f), a.get("ah", 0.0f)};
    if (util::Ascii::equalsIgnoreCase(name, "tiledframe") || util::Ascii::equalsIgnoreCase(a.get("class", ""), "tiledframe")) {
        constexpr float kLeft = 10.0f, kTop = 10.0f, kRight = 12.0f, kBottom = 14.0f;
        // A panel of 200 x 100 at 0,0 leaves 178 x 76 at 10,10. A panel narrower than 22 px gets a
        // negative width, and such a box holds no point.
        box = Box{box.x + kLeft, box.y + kTop, box.w - kLeft - kRight, box.h - kTop - kBottom};
    }
    return box;
}

// Texts whose key and place the program sets itself: the file's are placeholders.
bool placedByProgram(const std::string& file, const xml::Attributes& a) {
    // The shop names its one offer and moves the name below the offer's picture.
    return file == "screen/upgrades/upgrades.xml" && a.get("id", "") == "service_name";
}

}  // namespace

TextFit::Size TextFit::measure(const locale::LocaleString& entry, const std::string& kind, const xml::Attributes& a) {
    std::string value = entry.getValue();
    // A text "Level #1" is measured as "Level 88888". Only #1 to #9 are parameters here; #0 stays
    // as written.
    for (int i = 9; i >= 1; --i) value = util::StringUtil::replaceAll(value, "#" + std::to_string(i), "88888");
    // Every font the entry names (one per look of a button): the widest counts.
    std::vector<std::string> fontNames;
    if (entry.getFonts()) fontNames = *entry.getFonts();
    const auto language = kq::engine::LocaleManager::locale();
    // The element's own "font" matters only when the entry names none; after it come the
    // language's text font and then "System".
    if (fontNames.empty()) fontNames.push_back(a.get("font", language ? language->getFontText().value_or("System") : "System"));
    // The wrap is a share of the screen's width: 0.5 on a screen 1000 px wide breaks lines at 500
    // px. Zero or absent means no wrapping.
    const float wrap = a.hasValue("wrap") ? a.get("wrap", 0.0f) : 0.0f;
    Size size;
    for (const auto& fontName : fontNames) {
        const auto font = engine::FontManager::get(fontName);
        // A font the manager does not give adds nothing; if none is found, the size stays 0 x 0.
        if (!font) continue;
        vo::VOText layout;
        layout.setFont(font);
        if (wrap > 0.0f) {
            layout.setWrap(static_cast<int32_t>(wrap * static_cast<float>(vo::ScreenSize::width())));
        }
        if (util::Ascii::equalsIgnoreCase(kind, "localetext")) {
            layout.set(value);
            // Width and height grow apart and may come from different fonts: 120 x 20 and 100 x 24
            // give 120 x 24.
            size.w = std::max(size.w, static_cast<float>(layout.getWidth()));
            size.h = std::max(size.h, static_cast<float>(layout.getHeight()));
        } else {
            // Kinds other than "localetext" count as a single line, so the wrap has no effect on
            // them.
            size.w = std::max(size.w, static_cast<float>(font->getWidth(value)));
            size.h = std::max(size.h, static_cast<float>(font->getHeight()));
        }
    }
    return size;
}

void TextFit::walk(const std::string& file, const NodePtr& parent, const std::map<std::string, NodePtr>& refs,
                   bool top, std::vector<Overflow>& out, int32_t tolerance, int32_t& count,
                   const std::vector<std::array<float, 4>>& around) {
    std::map<std::string, std::shared_ptr<xml::Attributes>> defs;
    // The definitions' attributes in the form `merged` takes. The keys are lower-cased by the
    // callers and have to stay so, as the lookups lower-case the element's name.
    for (const auto& [name, node] : refs) defs[name] = std::make_shared<xml::Attributes>(node->attributes);
    // The boxes this parent offers: its siblings' frames, and its definition's own picture.
    std::vector<Box> boxes;
    for (const auto& child : parent->children) {
        // A definition is a template and not a sibling on the screen, so it offers no box.
        if (child->name.rfind("ref.", 0) == 0) continue;
        if (const auto b = boxOf(child->name, merged(child->attributes, child->name, defs))) boxes.push_back(*b);
    }
    if (const auto def = refs.find(util::Ascii::toLower(parent->name)); def != refs.end()) {
        for (const auto& part : def->second->children) {
            // The part's own place is taken out again: a plain picture starts at 0,0 of the
            // parent, while a tiled frame keeps its inset of 10,10.
            if (const auto b = boxOf(part->name, part->attributes)) boxes.push_back(Box{b->x - part->attributes.get("ax", 0.0f), b->y - part->attributes.get("ay", 0.0f), b->w, b->h});
        }
    }
    // The screen joins the list even when siblings offer boxes. It is chosen only where no smaller
    // box holds the anchor.
    if (top) boxes.push_back(Box{0, 0, static_cast<float>(vo::ScreenSize::width()), static_cast<float>(vo::ScreenSize::height())});
    if (boxes.empty()) {
        for (const auto& b : around) boxes.push_back(Box{b[0], b[1], b[2], b[3]});
    }

    const auto language = kq::engine::LocaleManager::locale();
    for (const auto& child : parent->children) {
        const bool definition = child->name.rfind("ref.", 0) == 0;
        const xml::Attributes a = definition ? child->attributes : merged(child->attributes, child->name, defs);
        // The element's name decides first, then its class, which may come from the definition
        // through the merged attributes.
        const std::string kind = isTextClass(child->name) ? child->name : a.get("class", "");
        const auto key = a.getValue("name");
        if (isTextClass(kind) && key && language && !placedByProgram(file, a)) {
            const float ax = a.get("ax", 0.0f);
            const float ay = a.get("ay", 0.0f);
            const Box* box = nullptr;
            for (const auto& b : boxes) {
                // The smallest area wins, so a text in a panel within a panel is held to the inner
                // one. Of two equal areas the earlier stays.
                if (b.holds(ax, ay) && (!box || b.w * b.h < box->w * box->h)) box = &b;
            }
            const auto entry = language->get(*key);
            if (box && entry) {
                auto [w, h] = measure(*entry, kind, a);
                const float scale = a.get("scale", 1.0f);
                // The scale of one axis replaces the common one: "scale" 0.5 with "scale.x" 0.8
                // gives width x 0.8 and height x 0.5.
                w *= a.get("scale.x", scale);
                h *= a.get("scale.y", scale);
                // The alignment is the share of the text that lies before the anchor: ax = 100, w
                // = 80 and "align.x" 0.5 put the left edge at 60.
                const float left = ax - w * a.get("align.x", 0.0f);
                const float topY = ay - h * a.get("align.y", 0.0f);
                // The worst of the four sides, negative while the text is inside. A text from 60
                // to 140 in a box from 0 to 120 is 20 px over on the right.
                const float over = std::max({box->x - left, left + w - (box->x + box->w), box->y - topY,
                                             topY + h - (box->y + box->h)});
                // Counted before the tolerance is applied, since `measured` needs the texts that
                // fit as well.
                ++count;
                if (over > static_cast<float>(tolerance)) {
                    // Rounded up, so 1.2 px over with a tolerance of 1 is reported as 2 px.
                    out.push_back({file, child->name, *key, language->getId(), static_cast<int32_t>(std::ceil(over))});
                }
            }
        }
        if (!child->children.empty()) {
            // The boxes here as the child's own parts see them, from the child's place.
            std::vector<std::array<float, 4>> inside;
            // A box at x = 50 lies at x = 20 for the parts of a child placed at 30. The child uses
            // these only if it offers no box of its own.
            for (const auto& b : boxes) inside.push_back({b.x - a.get("ax", 0.0f), b.y - a.get("ay", 0.0f), b.w, b.h});
            walk(file, child, refs, false, out, tolerance, count, inside);
        }
    }
}

std::vector<TextFit::Overflow> TextFit::check(const std::string& file, int32_t tolerance) {
    std::vector<Overflow> out;
    const NodePtr root = read(file);
    if (!root) {
        // An unreadable file gives one entry with -1 pixels, so that a test expecting an empty
        // list fails instead of passing on nothing.
        out.push_back({file, "file", "", "", -1});
        return out;
    }
    std::map<std::string, NodePtr> refs;
    for (const auto& child : root->children) {
        // Drops the four characters of "ref.". If a name is defined twice, the later definition
        // replaces the earlier.
        if (child->name.rfind("ref.", 0) == 0) refs[util::Ascii::toLower(child->name.substr(4))] = child;
    }
    int32_t count = 0;
    walk(file, root, refs, true, out, tolerance, count, {});
    return out;
}

int32_t TextFit::measured(const std::string& file) {
    std::vector<Overflow> out;
    const NodePtr root = read(file);
    if (!root) return 0;
    std::map<std::string, NodePtr> refs;
    for (const auto& child : root->children) {
        if (child->name.rfind("ref.", 0) == 0) refs[util::Ascii::toLower(child->name.substr(4))] = child;
    }
    int32_t count = 0;
    // Only the count is wanted; the huge tolerance keeps `out` from filling with overflows that
    // nobody reads.
    walk(file, root, refs, true, out, 1000000, count, {});
    return count;
}

}  // namespace kq::test
