/*
 * Walks a record's tree depth first and reads single parameters from it, passing over null
 * children. The class names are compared in lower case, so their spelling in the data may vary.
 */
#include "tools/datacheck/RecordLookup.h"

#include <sstream>

#include "engine/util/Ascii.h"

namespace datacheck {

using kq::xml::Attributes;

kq::xml::AttributesPtr RecordLookup::part(const Attributes& record, const std::string& id) {
    for (const auto& c : record.getChilds()) {
        if (!c) continue;
        // A child's own id is tested before its descendants, but a match deep in an earlier child
        // wins over a later direct child. The record passed in is not tested itself.
        if (c->get("id", "") == id) return c;
        if (auto inner = part(*c, id)) return inner;
    }
    return nullptr;
}

bool RecordLookup::isList(const Attributes& record) {
    const std::string cls = kq::util::Ascii::toLower(record.get("class", ""));
    return cls == "list" || cls == "listbutton";
}

bool RecordLookup::hasCheckBox(const Attributes& record) {
    if (kq::util::Ascii::toLower(record.get("class", "")) == "checkbox") return true;
    for (const auto& c : record.getChilds()) {
        if (c && hasCheckBox(*c)) return true;
    }
    return false;
}

void RecordLookup::eachRecord(const Attributes& record, const std::function<void(const Attributes&)>& f) {
    // A record is visited before its children, in the order they are written.
    f(record);
    for (const auto& c : record.getChilds()) {
        if (c) eachRecord(*c, f);
    }
}

std::vector<std::string> RecordLookup::words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string RecordLookup::upper(const std::string& s) { return kq::util::Ascii::toUpper(s); }

}  // namespace datacheck
