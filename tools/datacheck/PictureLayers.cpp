#include "tools/datacheck/PictureLayers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <queue>
#include <sstream>

#include "engine/util/Ascii.h"
#include "engine/vo/ScreenSize.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/InputSource.h"
#include "engine/xml/SAXHandler.h"
#include "engine/xml/SAXParser.h"

namespace datacheck {

namespace {

// One element as written: its name, a copy of its attributes and its children.
struct Element {
    std::string name;
    kq::xml::Attributes attributes;
    std::vector<std::unique_ptr<Element>> children;
};

class TreeReader : public kq::xml::SAXHandler {
public:
    TreeReader() { open.push_back(&root); }
    void startElement(const std::string& name, kq::xml::Attributes& attributes) override {
        auto e = std::make_unique<Element>();
        e->name = name;
        e->attributes.putAll(attributes);
        Element* raw = e.get();
        open.back()->children.push_back(std::move(e));
        open.push_back(raw);
    }
    void endElement(const std::string&) override {
        if (open.size() > 1) open.pop_back();
    }
    Element root;
    std::vector<Element*> open;
};

struct Box {
    int32_t x = 0, y = 0, w = 0, h = 0;
    // The club floor's: its pieces draw wherever their cells project, and a picture of its list
    // may slide in from anywhere (the opening sign starts off the screen), so it meets them all.
    bool everywhere = false;
    bool empty() const { return !everywhere && (w <= 0 || h <= 0); }
    bool overlaps(const Box& o) const {
        if (empty() || o.empty()) return false;
        return everywhere || o.everywhere || (x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h);
    }
    void add(const Box& o) {
        if (o.empty()) return;
        everywhere = everywhere || o.everywhere;
        if (empty()) {
            *this = o;
            return;
        }
        const int32_t r = std::max(x + w, o.x + o.w);
        const int32_t b = std::max(y + h, o.y + o.h);
        x = std::min(x, o.x);
        y = std::min(y, o.y);
        w = r - x;
        h = b - y;
    }
    std::string text() const {
        if (everywhere) return "the floor";
        return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
    }
};

// Kinds that draw no picture of their own (texts, numbers, particles, sounds, parameters).
bool drawsNoPicture(const std::string& kind) {
    static const char* const kinds[] = {"int", "localestring", "localetext", "string", "text", "param", "particles", "include", "checkbox", "rect"};
    for (const char* k : kinds) {
        if (kind == k) return true;
    }
    return false;
}

class Walk {
public:
    Walk(const PictureLayers::SizeOf& sizeOf, std::vector<std::string>& out) : sizeOf(sizeOf), out(out) {}

    // The file's definitions by name (lower case): an element named after one is built from it.
    std::vector<std::pair<std::string, const Element*>> definitions;

    // The element's box in its parent's space; checks its children on the way.
    Box box(const Element& e, const std::string& where) {
        const std::string kind = kq::util::Ascii::toLower(e.name);
        // The club floor: whatever its own elements say, a picture beside it at its z may be
        // hidden by any of its pieces.
        if (kind == "scene") {
            Box floor;
            floor.everywhere = true;
            return floor;
        }
        const auto def = std::find_if(definitions.begin(), definitions.end(), [&](const auto& d) { return d.first == kind; });
        if (def != definitions.end() && def->second != &e && e.children.empty() && depth < kMaxDepth) {
            // A use of a definition: the definition's attributes and children, its own attributes
            // on top (not checked again here: the definition's own list is).
            kq::xml::Attributes merged;
            merged.putAll(def->second->attributes);
            merged.putAll(e.attributes);
            ++depth;
            std::vector<std::string> quiet;
            Walk inner(sizeOf, quiet);
            inner.definitions = definitions;
            inner.depth = depth;
            const Box b = inner.boxOf(merged, kq::util::Ascii::toLower(def->second->attributes.get("class", std::string())),
                                      *def->second, where);
            --depth;
            return b;
        }
        return boxOf(e.attributes, kind, e, where);
    }

    // The element's z: its own, else that of the definition it uses.
    int32_t zOf(const Element& e) const {
        if (e.attributes.hasValue("z")) return e.attributes.get("z", int32_t{0});
        const std::string kind = kq::util::Ascii::toLower(e.name);
        const auto def = std::find_if(definitions.begin(), definitions.end(), [&](const auto& d) { return d.first == kind; });
        return def != definitions.end() ? def->second->attributes.get("z", int32_t{0}) : 0;
    }

    // The box of an element of `kind` with the attributes `a` and the children of `e`.
    Box boxOf(const kq::xml::Attributes& a, const std::string& kind, const Element& e, const std::string& where) {
        int32_t px = a.hasValue("x") ? kq::vo::ScreenSize::posX(a.get("x", 0.0f)) : 0;
        int32_t py = a.hasValue("y") ? kq::vo::ScreenSize::posY(a.get("y", 0.0f)) : 0;
        px = a.get("ax", px);
        py = a.get("ay", py);
        Box b;
        if (const auto src = a.getValue("src"); src && !drawsNoPicture(kind)) {
            if (const auto size = sizeOf(*src)) {
                b.w = size->first / std::max(a.get("cols", int32_t{1}), int32_t{1});
                b.h = size->second / std::max(a.get("rows", int32_t{1}), int32_t{1});
            }
            b.w = a.get("aw", b.w);
            b.h = a.get("ah", b.h);
        } else if (!e.children.empty()) {
            b = children(e, where);
        } else {
            return b;
        }
        const int32_t dx = a.get("align.ax", int32_t{0}) - static_cast<int32_t>(std::trunc(b.w * a.get("align.x", 0.0f)));
        const int32_t dy = a.get("align.ay", int32_t{0}) - static_cast<int32_t>(std::trunc(b.h * a.get("align.y", 0.0f)));
        b.x += px + dx;
        b.y += py + dy;
        return b;
    }

    // The union of the children's boxes; reports the overlapping pairs at one z.
    Box children(const Element& e, const std::string& where) {
        std::vector<const Element*> list;
        for (const auto& c : e.children) list.push_back(c.get());
        return children(list, e.attributes.get("id", kq::util::Ascii::toLower(e.name)), e.attributes.hasValue("grid.w"), where);
    }

    // `floorParts`: the parts of a floor service, which stand on cells in the floor's depth order.
    Box children(const std::vector<const Element*>& elements, const std::string& list, bool floorParts, const std::string& where) {
        struct Part {
            std::string name;
            int32_t z;
            Box box;
        };
        std::vector<Part> parts;
        Box all;
        int i = 0;
        for (const Element* c : elements) {
            ++i;
            const Box b = box(*c, where);
            // A part that starts hidden is shown by the screen in place of another (a player's
            // slot or the new-player button in its place): its group's box is what it shows at first.
            if (c->attributes.get("visible", true)) all.add(b);
            if (!floorParts && !b.empty()) {
                parts.push_back({c->attributes.get("id", c->name + "#" + std::to_string(i)), zOf(*c), b});
            }
        }
        // The pairs whose boxes meet, by a sweep from left to right within each z (the floor,
        // which meets every box, first): a list of thousands stacked on one spot costs its
        // pairs, not every pair of the list and a line each. The file's first kMaxLines lines
        // are said in the list's order, the rest counted.
        std::vector<std::size_t> order(parts.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&parts](std::size_t a, std::size_t b) {
            const Part &p = parts[a], &q = parts[b];
            if (p.z != q.z) return p.z < q.z;
            if (p.box.everywhere != q.box.everywhere) return p.box.everywhere;
            return p.box.x < q.box.x;
        });
        const std::size_t budget = PictureLayers::kMaxLines - std::min(out.size(), PictureLayers::kMaxLines);
        std::priority_queue<std::pair<std::size_t, std::size_t>> first;  // the `budget` first pairs
        for (std::size_t k = 0; k < order.size(); ++k) {
            const Part& a = parts[order[k]];
            const int64_t right = int64_t{a.box.x} + a.box.w;
            for (std::size_t l = k + 1; l < order.size(); ++l) {
                const Part& b = parts[order[l]];
                if (b.z != a.z || (!a.box.everywhere && b.box.x >= right)) break;
                ++compared;
                if (!a.box.overlaps(b.box)) continue;
                const std::pair<std::size_t, std::size_t> pair{std::min(order[k], order[l]), std::max(order[k], order[l])};
                if (first.size() == budget && (budget == 0 || !(pair < first.top()))) {
                    ++more;
                    continue;
                }
                first.push(pair);
                if (first.size() > budget) {
                    first.pop();
                    ++more;
                }
            }
        }
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        for (; !first.empty(); first.pop()) pairs.push_back(first.top());
        for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
            const Part &p = parts[it->first], &q = parts[it->second];
            out.push_back(where + ": pictures " + p.name + " and " + q.name + " of " + list + " overlap at z " +
                          std::to_string(p.z) + " (" + p.box.text() + " / " + q.box.text() + ")");
        }
        return all;
    }

    // The pairs compared, and those past the lines said.
    std::size_t compared = 0;
    std::size_t more = 0;

private:
    // Definitions used inside definitions are followed this deep (a loop ends there).
    static constexpr int kMaxDepth = 8;
    const PictureLayers::SizeOf& sizeOf;
    std::vector<std::string>& out;
    int depth = 0;
};

}  // namespace

std::vector<std::string> PictureLayers::check(const std::string& name, const std::string& text, std::size_t* compared) const {
    TreeReader tree;
    kq::xml::SAXParser parser;
    parser.parse(kq::xml::InputSource{std::make_unique<std::istringstream>(text), static_cast<int64_t>(text.size()), name}, tree);
    std::vector<std::string> out;
    Walk walk(sizeOf_, out);
    for (const auto& e : tree.root.children) {
        const std::string kind = kq::util::Ascii::toLower(e->name);
        if (kind.rfind("ref.", 0) == 0) walk.definitions.emplace_back(kind.substr(4), e.get());
    }
    // Each definition is a list of its own; the other top-level elements form the screen's.
    std::vector<const Element*> screen;
    for (const auto& e : tree.root.children) {
        const std::string kind = kq::util::Ascii::toLower(e->name);
        if (kind.rfind("ref.", 0) == 0) {
            walk.children(*e, name + ": definition " + kq::util::Ascii::toUpper(kind.substr(4)));
        } else {
            screen.push_back(e.get());
        }
    }
    walk.children(screen, "the screen", false, name);
    if (walk.more > 0) out.push_back(name + ": … " + std::to_string(walk.more) + " more overlapping pairs");
    if (compared != nullptr) *compared = walk.compared;
    return out;
}

}  // namespace datacheck
