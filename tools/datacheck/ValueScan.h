#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/xml/InputSource.h"

namespace datacheck {

// Every element of a data file and of the files it includes, with the file it stands in, for
// naming where an attribute's value is: a value that a read cannot take is reported by file,
// element, attribute and value.
class ValueScan {
public:
    // Opens a file of the data folder by its name (nothing when it is not there).
    using Opener = std::function<std::optional<kq::xml::InputSource>(const std::string&)>;

    struct Place {
        std::string file;
        std::string element;  // "<name id=...>" within its reference definition, if any
        std::string attribute;
        std::string value;
    };

    // Reads `name` and its includes through the data check's XML reader.
    ValueScan(const std::string& name, const Opener& open);

    // The places where `attribute` has the text `value`.
    std::vector<Place> find(const std::string& attribute, const std::string& value) const;
    // The values written as numbers beyond every range a number is read in (a float's, and so
    // an integer's too): as an integer they are no number, as a float an infinity.
    std::vector<Place> beyondRange() const;

    // "FILE: element E, attribute A: the value "V" cannot be read (why)".
    static std::string describe(const Place& p, const std::string& why);

private:
    std::vector<Place> places_;
};

}  // namespace datacheck
