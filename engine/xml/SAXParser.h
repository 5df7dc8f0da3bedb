#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/util/Comparable.h"
#include "engine/util/SortedVector.h"
#include "engine/xml/InputSource.h"

namespace xml {
class UTFReader;
}

namespace kq::xml {

class Attributes;
class SAXHandler;

// The one reader of the engine's XML data files: it decodes a file through xml::UTFReader,
// tokenizes it and turns the tokens into calls on a SAXHandler.
//
// What a data file may hold beyond plain XML: several top-level elements; an XML
// declaration at the start (its encoding is ignored: files are UTF-8); and two elements
// that every file understands and that never reach the handler (their names are matched
// without regard to ASCII case):
//   <include path="..."/>       reads the named file in place, with a reader of its own
//                               (no text replacements or entities of this file apply there)
//   <replacement chars="a;b" to="#0x41;B" attrs="x;y" entity="e1;e2"/>
//                               from here on, in the listed attributes, each `chars` item is
//                               replaced by its `to` item, longest first; and "&e1;" stands
//                               for the first `to` item, in text and attribute values.
// Lists split at ";", empty items kept. A `to` item "#0x" + hex digits or "#" + decimal
// digits is that one code unit; any other item stands for itself.
// Entity texts keep tabs and line breaks in attribute values; to carry them past the
// tokenizer's normalisation, a file that defines such an entity has the noncharacters
// U+FDD0..U+FDD2 read as tab, line feed and carriage return.
// The character data between two tags arrives as one text; white space outside every
// element is dropped. Comments and processing instructions are skipped; namespaces are not
// processed (a prefixed name is a plain name). No DTD is read and nothing is loaded from the
// network or from external entities.
//
// Errors: a malformed file is logged with its line and column and the reading answers
// false; so does an error thrown from the handler or from a text replacement.
class SAXParser {
public:
    // Opens the file an `include` names when the handler's getResource gives nothing.
    using Opener = std::function<std::optional<InputSource>(const std::string& path)>;

    // One text replacement; a longer `from` (in UTF-16 code units) sorts first.
    class Replacement : public core::Object, public util::Comparable {
    public:
        Replacement(std::string from, std::string to) : from(std::move(from)), to(std::move(to)) {}
        int32_t compareTo(const core::Object& other) const override;

        const std::string from;
        const std::string to;
    };

    // Includes nested deeper than this are skipped with an error, so that a file that
    // includes itself ends.
    static constexpr int32_t MAX_INCLUDE_DEPTH = 16;
    // Limits of one reading (the file and everything it includes), far above any real data
    // file. Passing one logs an error naming the file and the limit and ends the reading, as
    // a malformed file does: a few hostile bytes must not run for hours or fill the memory.
    // Open elements, included files counted (the trees built from them are walked and freed
    // by recursion).
    static constexpr int32_t MAX_ELEMENT_DEPTH = 256;
    // Elements read, included files counted.
    static constexpr int64_t MAX_ELEMENTS = 1'000'000;
    // Include elements met (each counts, whether it opens a file or is skipped).
    static constexpr int32_t MAX_INCLUDES = 1'000;
    // Bytes of text the text replacements produce, each replacement step counted.
    static constexpr int64_t MAX_REPLACED_BYTES = 8 * 1024 * 1024;
    // Bytes of one character-data run between two tags (entity texts expanded).
    static constexpr int64_t MAX_TEXT_BYTES = 8 * 1024 * 1024;
    // Attributes of one element, counted in the bytes before the tokenizer reads them: its
    // start-tag parse compares each attribute with all before it.
    static constexpr int32_t MAX_ATTRIBUTES = 512;

    SAXParser();
    ~SAXParser();
    SAXParser(const SAXParser&) = delete;
    SAXParser& operator=(const SAXParser&) = delete;

    // Reads the file from start to end, driving the handler. True when the end of the
    // document was reached; false when there is no stream or the reading failed. A reader
    // reads one file at a time: a call made while it is reading fails.
    bool parse(InputSource source, SAXHandler& handler);

    // Progress of the file being (or last) read: bytes read / size; 0.0 before any reading.
    float getProgress() const;

    // The fallback for `include`; included files are read with the same opener.
    void setOpener(Opener opener);
    const Opener& getOpener() const { return opener_; }

    // The attribute names of the start tag being delivered, in document order (the record
    // itself is keyed by name); while an included file is read, those of its tag.
    const std::vector<std::string>& getAttributeNames() const;

    // The replacement machinery behind the `replacement` element. Text replacements and the
    // attribute names they apply to accumulate over the reader's life.
    bool needReplace(std::string_view attributeName) const;
    std::string replace(std::string text) const;
    // Fails with kq::core::Exception for an empty or malformed `to` item; answers false
    // (logged) when the lists differ in length.
    bool setReplacement(std::string_view chars, std::string_view to, std::string_view attrs);
    // Defines entities for the rest of the file being read; false (logged) when the lists
    // differ, an item is malformed, or no file is being read.
    bool setEntityReplacement(std::string_view entity, std::string_view to);

private:
    struct File;
    friend struct File;
    // What one reading has used of its limits; shared with the readers of included files.
    struct Budget {
        int64_t elements = 0;
        int32_t includes = 0;
        int64_t replaced = 0;
        // Skipped includes are reported once per reading: an error line costs far more
        // than reading an include.
        bool deepIncludeReported = false;
        bool cycleReported = false;
        std::string path;  // the file the reading started with
    };
    // Ends the reading after a limit was passed (the error line is written already).
    struct Stop {};
    [[noreturn]] void exceeded(const std::string& what) const;

    using RawAttributes = std::vector<std::pair<std::string, std::string>>;
    // Answers whether the element went to the handler (and so waits for its end tag).
    bool startTag(const std::string& name, const RawAttributes& attributes);
    void include();
    void replacement();

    std::shared_ptr<Attributes> attr_;
    std::vector<std::string> attributeNames_;
    std::shared_ptr<util::SortedVector<Replacement>> replaces_;  // made on first use
    std::string replaceAttr_;
    std::unique_ptr<::xml::UTFReader> reader_;
    Opener opener_;
    int32_t depth_ = 0;  // include nesting of this reader
    std::size_t outerElements_ = 0;  // elements open in the files that include this one
    std::shared_ptr<Budget> budget_;  // of the reading in progress
    std::vector<std::string> includers_;  // paths of the files that include this one, outermost first
    const SAXParser* nested_ = nullptr;  // the reader of the included file being read
    File* file_ = nullptr;  // the file being read
};

}  // namespace kq::xml
