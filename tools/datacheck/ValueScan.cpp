/*
 * Reads a data file and its includes through an event parser, keeps one record per attribute, and
 * answers queries by filtering those records. All parsing happens in the constructor, so find and
 * beyondRange never touch a file. A name requested through getResource waits until startDocument
 * puts it on a stack, which lets records after an include go back to the including file's name.
 */
#include "tools/datacheck/ValueScan.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/xml/Attributes.h"
#include "engine/xml/SAXHandler.h"
#include "engine/xml/SAXParser.h"

namespace datacheck {

namespace {

// Records each element's attributes under the file being read and its enclosing definition.
class Collector : public kq::xml::SAXHandler {
public:
    // The constructor of ValueScan opens the first file itself, so its name is seeded here instead
    // of arriving through getResource.
    Collector(const std::string& name, const ValueScan::Opener& open, std::vector<ValueScan::Place>& out)
        : open_(open), out_(out), next_(name) {}

    std::optional<kq::xml::InputSource> getResource(const std::string& name) override {
        next_ = name;
        return open_(name);
    }
    void startDocument() override {
        files_.push_back(next_);
        // Counts the elements this file has open, so that its end removes those and leaves the
        // including file's elements in place.
        opened_.push_back(0);
    }
    void endDocument() override {
        // Elements left open by a file that stopped early close with it.
        for (int32_t i = opened_.back(); i > 0; --i) elements_.pop_back();
        opened_.pop_back();
        files_.pop_back();
    }
    void startElement(const std::string& name, kq::xml::Attributes& attributes) override {
        std::string label = "<" + name;
        if (const auto id = attributes.getValue("id")) label += " id=\"" + *id + "\"";
        label += ">";
        // Within a definition, the definition names the place.
        const std::string where =
            !elements_.empty() && elements_.back().rfind("<ref.", 0) == 0 && name.rfind("ref.", 0) != 0
                ? elements_.back() + " " + label
                : label;
        for (const auto& [key, value] : attributes.values()) {
            out_.push_back({files_.empty() ? next_ : files_.back(), where, key, value});
        }
        // The stored text carries the definition down to deeper levels: inside <ref.a id="x">, a
        // child b is stored as <ref.a id="x"> <b>, and its own child c is reported with <c> added
        // after that.
        elements_.push_back(name.rfind("ref.", 0) == 0 ? label : where);
        if (!opened_.empty()) ++opened_.back();
    }
    void endElement(const std::string&) override {
        // An end with no matching start in the current file is ignored; popping for it would
        // remove an element of the including file.
        if (elements_.empty() || opened_.empty() || opened_.back() == 0) return;
        elements_.pop_back();
        --opened_.back();
    }

private:
    const ValueScan::Opener& open_;
    std::vector<ValueScan::Place>& out_;
    std::string next_;
    std::vector<std::string> files_;
    std::vector<int32_t> opened_;
    std::vector<std::string> elements_;
};

// Whether `text` has a decimal number's form (sign, digits, fraction, exponent, blanks around)
// and a magnitude beyond a float's: no number read of the game takes it.
bool numberBeyondRange(const std::string& text) {
    std::size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    std::string_view s(text.data() + b, e - b + 1);
    // from_chars accepts no leading plus, and only the magnitude matters, so either sign is
    // dropped.
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    // Keeps out words such as "inf" and "nan", which from_chars would otherwise take as numbers.
    if (s.empty() || !((s[0] >= '0' && s[0] <= '9') || s[0] == '.')) return false;
    double value = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // Text with anything after the number, such as "12px", is not a number here.
    if (r.ptr != s.data() + s.size()) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large or too small to hold: only the large ones are beyond the range.
        const auto exp = s.find_first_of("eE");
        return exp != std::string_view::npos && s.substr(exp + 1).find('-') == std::string_view::npos;
    }
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so it is reported; 1e38 is
    // not.
    return r.ec == std::errc() && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace

ValueScan::ValueScan(const std::string& name, const Opener& open) {
    auto source = open(name);
    // A file that cannot be opened leaves no places, and both queries then return empty lists.
    if (!source || !source->stream) return;
    Collector collector(name, open, places_);
    kq::xml::SAXParser parser;
    parser.parse(std::move(*source), collector);
}

std::vector<ValueScan::Place> ValueScan::find(const std::string& attribute, const std::string& value) const {
    std::vector<Place> out;
    for (const auto& p : places_) {
        // Compares the text as written: looking for "1" does not find "1.0".
        if (p.attribute == attribute && p.value == value) out.push_back(p);
    }
    return out;
}

std::vector<ValueScan::Place> ValueScan::beyondRange() const {
    std::vector<Place> out;
    for (const auto& p : places_) {
        if (numberBeyondRange(p.value)) out.push_back(p);
    }
    return out;
}

std::string ValueScan::describe(const Place& p, const std::string& why) {
    const std::string shown = p.value.size() > 40 ? p.value.substr(0, 40) + "..." : p.value;
    return p.file + ": element " + p.element + ", attribute " + p.attribute + ": the value \"" + shown +
           "\" cannot be read (" + why + ")";
}

}  // namespace datacheck
