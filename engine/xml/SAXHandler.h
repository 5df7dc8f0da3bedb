#pragma once

#include <optional>
#include <string>

#include "engine/xml/InputSource.h"

namespace kq::xml {

class Attributes;

// What the XML reader tells as it reads a data file. Every operation does nothing by
// default. An error thrown from an operation ends the reading of the file (it is logged and
// the reading answers false); elements delivered before it stay delivered.
class SAXHandler {
public:
    virtual ~SAXHandler() = default;

    // Character data of one stretch between two tags, entities resolved, white space kept.
    // Text replacements never apply to it.
    virtual void Text(const std::string& text) { (void)text; }
    // Once per file read, also for each included file.
    virtual void endDocument() {}
    // The name as the end tag writes it.
    virtual void endElement(const std::string& name) { (void)name; }
    // The file named by an `include` element; nothing lets the reader's own opener try.
    virtual std::optional<InputSource> getResource(const std::string& name) {
        (void)name;
        return std::nullopt;
    }
    virtual void startDocument() {}
    // `attributes` is the reader's one record, reused for every tag and cleared as soon as
    // this returns: a handler that keeps attributes keeps a copy. The handler may change it.
    virtual void startElement(const std::string& name, Attributes& attributes) {
        (void)name;
        (void)attributes;
    }
};

}  // namespace kq::xml
