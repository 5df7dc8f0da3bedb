#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/engine/DataManager.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/SAXHandler.h"
#include "engine/xml/SAXParser.h"

namespace kq::engine {
class DataRes;
}
namespace kq::vo {
class VOContainer;
}

namespace kq::screen {

class Screen;

// Builds a screen's tree of visual objects from a screen description file.
//
// Each element that reaches the builder pushes one entry on the element stack and its end
// tag pops it; the entry is what the element produced, and it decides what the element's
// children become:
//   <res path="..."/>          a search folder of the screen's scope (searched first)
//   <param .../>               values merged into the screen's parameter record; nested
//                              elements become child records of that record
//   <ref.name ...>             a reference definition stored in the scope under NAME; nested
//                              elements become its child records; `ref.big.button` stores
//                              BIG with the values of the definitions BIG and BUTTON merged in
//   <name ...> / <a.b.c ...>   inside a container: a visual object made by the container (when
//                              it is an element factory), else by the root (when that is one),
//                              else by the element-name registry under "class" (default: the
//                              first name part); inside a definition or the parameter record:
//                              a child record; anywhere else: ignored with its subtree.
// Element and definition names match without regard to ASCII case; "ref." is matched in
// lower case only, so REF.x is the element REF built with the definition x.
// Definitions named by the dotted parts of a tag are merged into the element's attributes:
// the element's own values win, an earlier part wins over a later one.
//
// An element whose class is not registered is skipped silently with its subtree; one whose
// object fails to be made or configured is logged and skipped the same way. A malformed file
// is logged and ends the reading; what was built before stays. Every event of the reading
// reports the outer file's progress (bytes read / size) to the host, when one is installed.
// The pictures named in the outer file, and those of each element's records as it is built,
// are handed to the scope's prefetch first (DataRes::prefetchImages).
class ScreenXMLParser : public xml::SAXHandler {
public:
    using DataResPtr = std::shared_ptr<engine::DataRes>;
    using ContainerPtr = std::shared_ptr<vo::VOContainer>;

    // Child records the definitions hand out to the elements that use them in one reading,
    // at any depth: each use gets the definition's whole tree, and every record of it is
    // built, so a wide or deep definition used many times (or definitions made of uses of
    // others) multiplies a small file. Passing it logs an error naming the file and ends
    // the reading, as a malformed file does. The packaged screens give out a few dozen.
    static constexpr int64_t MAX_TEMPLATE_CHILDREN = 10'000;
    // Values the definitions hand out to the elements and definitions that use them in one
    // reading: a chain of definitions each built on the one before copies every value
    // before it, so a few thousand short lines would copy millions, each a small block of
    // memory. The packaged screens hand out under 300.
    static constexpr int64_t MAX_TEMPLATE_VALUES = 50'000;
    // Bytes of one screen or level file, each included file alike, checked before a byte of
    // it is read (from its size, or while taking it in when the size is unknown). The largest
    // packaged file holds 94 KB.
    static constexpr int64_t MAX_FILE_BYTES = 2 * 1024 * 1024;
    // Elements of one reading, its included files counted: a file is refused before it is
    // read when its start tags, with the elements read before it, would pass the limit, and
    // the reading ends at the element past it (markup an entity brings in counts there). The largest packaged reading, a level with
    // the club's shared files, has about 2,000. Every element is built into an object or a
    // record, so a small file of many must not cost a second and a gigabyte.
    static constexpr int64_t MAX_ELEMENTS = 20'000;

    ScreenXMLParser();
    ~ScreenXMLParser() override = default;
    ScreenXMLParser(const ScreenXMLParser&) = delete;
    ScreenXMLParser& operator=(const ScreenXMLParser&) = delete;

    void Text(const std::string& text) override;
    void endDocument() override;
    void endElement(const std::string& name) override;
    // The scope's resource of that name (the files `include` names).
    std::optional<xml::InputSource> getResource(const std::string& name) override;
    void startDocument() override;
    void startElement(const std::string& tag, xml::Attributes& attrs) override;

    // Reads `file`, found through `res`, into `root`, with `params` as the parameter record
    // (a null record: the `param` values go to a record of this reading only). False when
    // the scope does not find the file (the scope logs the miss), nothing can be read into, or
    // the reading stopped at an error (logged; what was built before it stays); true once the
    // whole file was read.
    bool parse(const DataResPtr& res, const xml::AttributesPtr& params, const ContainerPtr& root,
               const std::string& file);
    // The same into the screen, with its scope and parameter record.
    bool parse(const std::shared_ptr<Screen>& screen, const std::string& file);
    // Reads a file the screen's scope already opened into the screen; true once read.
    bool parse(const std::shared_ptr<Screen>& screen, const engine::ResourcePtr& file);

    // Makes this builder the reader behind Screen::load (once at start-up).
    static void install();
    // The file `name` of `scope` opened as DataRes::OpenSource does and taken in whole, for
    // the other readers of level files (their includes alike); nothing, with an error line
    // naming the file and MAX_FILE_BYTES, when it holds more.
    static std::optional<xml::InputSource> OpenBounded(const DataResPtr& scope, const std::string& name);
    // The bytes of `source` when it holds at most MAX_FILE_BYTES; throws (naming the file and
    // the limit) before more than one byte past it is taken in. The answer's block is of the
    // file's size and one byte more (of what was read, in steps, when the size is unknown or
    // short), never of the limit for a small file.
    static std::string takeIn(xml::InputSource& source);

    // Merges the definitions named by the tag's parts into `attrs` (see above) and answers
    // the first part (or the whole tag when it has no "." after its first character);
    // nothing (logged) when a part names a definition still being read, which would be
    // used inside itself. Throws once the definitions of this reading pass their limits.
    std::optional<std::string> lookupRefs(std::string_view tag, xml::Attributes& attrs);
    // Hands the reading's progress to the installed host.
    void reportProgress() const;

private:
    // One entry of the element stack.
    struct Entry {
        core::ObjectPtr object;      // the object, record or scope the element produced
        ContainerPtr container;      // set when the entry holds visual objects
    };

    // Takes in a file about to be read, the outer one or an included one, within
    // MAX_FILE_BYTES and the reading's MAX_ELEMENTS (counted in its bytes), and gives it back
    // over those bytes; throws (kq::core::Exception, naming the file and the limit) past one.
    // The pictures the outer file names itself (every `src="..."`) go to the scope's prefetch
    // before its reading begins, so that they decode while the files it includes are read.
    xml::InputSource admit(xml::InputSource source, bool outer);
    void prefetchNamed(const std::string& text) const;
    bool begin(const DataResPtr& res, const xml::AttributesPtr& params, const ContainerPtr& root,
               const std::string& file);
    bool read(const engine::ResourcePtr& file);
    void push(Entry entry);
    void pop();
    void clearStack();
    void build(const Entry& top, const std::string& type, xml::Attributes& attrs);

    DataResPtr res_;
    xml::AttributesPtr params_;
    xml::SAXParser parser_;
    std::vector<Entry> stack_;
    // The records on the stack, each with the number of entries that hold it.
    std::unordered_map<const xml::Attributes*, int32_t> records_;
    // Template records known to reach no record on the stack, kept for one reading (held, so
    // an address is not reused): such a record's subtree no longer changes (only records on
    // the stack gain children), and every record opened later is new, so it stays so. The
    // nesting check walks each of them once, not once per use of a template.
    std::unordered_set<xml::AttributesPtr> acyclic_;
    // Records at any depth below a record (see recordsBelow), kept for the records that no
    // longer change (those off the stack) for one reading.
    int64_t recordsBelow(const xml::AttributesPtr& record);
    std::unordered_map<xml::AttributesPtr, int64_t> belowCounts_;
    // Child records and values handed out by definitions in this reading, and the file being read.
    int64_t templateChildren_ = 0;
    int64_t templateValues_ = 0;
    // Elements delivered in this reading.
    int64_t elements_ = 0;
    std::string file_;
};

}  // namespace kq::screen
