#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/xml/Attributes.h"

namespace datacheck {

// Looks into the records of reference definitions as the data check reads them: parts by id,
// lists and check boxes, every record below one; and the words of a parameter.
class RecordLookup {
public:
    // The first child record (depth first) of `record` whose id is `id`.
    static kq::xml::AttributesPtr part(const kq::xml::Attributes& record, const std::string& id);
    // Whether a child record makes a list (the drinks of a drink machine and the items of a
    // pane are the lists among its children).
    static bool isList(const kq::xml::Attributes& record);
    // Whether the record or one below it is a check box (what a radio group picks).
    static bool hasCheckBox(const kq::xml::Attributes& record);
    static void eachRecord(const kq::xml::Attributes& record, const std::function<void(const kq::xml::Attributes&)>& f);
    static std::vector<std::string> words(const std::string& text);
    static std::string upper(const std::string& s);
};

}  // namespace datacheck
