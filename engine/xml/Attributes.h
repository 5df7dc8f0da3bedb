#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/util/Utf16.h"

namespace kq::xml {

class Attributes;
using AttributesPtr = std::shared_ptr<Attributes>;

// One element's attributes: text values by name (names are case-sensitive), plus an ordered
// list of child records (the children of a reference definition). The same record type holds
// screen parameters and the merged settings. Every operation holds the record's own lock.
//
// Typed reads fix how data files write values:
//   int/long   "0x" (lower-case x) + hexadecimal digits, or a decimal number with an optional
//              minus sign; both read through 64 bits, int keeps the low 32 bits, so
//              "0xFFFFFFFF" is -1 and ARGB colours with alpha FF are negative.
//   float      a decimal floating-point number, blanks around it allowed; no "0x" form.
//   bool       true exactly for "true" in any ASCII letter case ("1", "yes" are false).
// An absent name gives the default. A value that is not a number of the expected form throws
// kq::core::AttributeFormatException (a NumberFormatException naming the attribute and its text)
// to the caller (the screen builder then skips the element).
//
// Overloads are chosen by the default's type; other argument types (double, unsigned, ...)
// are rejected at compile time so that `get("w", 0.5)` cannot silently pick the wrong read.
class Attributes : public kq::core::Object {
public:
    using Values = std::map<std::string, std::string, std::less<>>;
    using Childs = std::vector<AttributesPtr>;
    using Lock = std::unique_lock<std::recursive_mutex>;

    Attributes() = default;
    // A copy: the same values and a new child list holding the same child records.
    Attributes(const Attributes& other);
    // Takes the values and the child list of `other`, which is left empty.
    Attributes(Attributes&& other);
    Attributes& operator=(const Attributes& other);
    // Frees a chain of child records without a recursion as deep as the chain.
    ~Attributes() override;

    // Typed reads (see above).
    float get(std::string_view name, float def) const;
    int32_t get(std::string_view name, int32_t def) const;
    int64_t get(std::string_view name, int64_t def) const;
    std::string get(std::string_view name, const std::string& def) const;
    std::string get(std::string_view name, const char* def) const;
    bool get(std::string_view name, bool def) const;
    template <class T>
    T get(std::string_view name, T def) const = delete;

    // Stores the text form: int and long in decimal, bool "true"/"false", float as the
    // shortest text that reads back as the same float, text unchanged.
    void set(std::string_view name, float value);
    void set(std::string_view name, int32_t value);
    void set(std::string_view name, int64_t value);
    void set(std::string_view name, std::string_view value);
    void set(std::string_view name, const std::string& value);
    void set(std::string_view name, const char* value);
    void set(std::string_view name, bool value);
    template <class T>
    void set(std::string_view name, T value) = delete;

    // The stored text, or nothing when the name is absent.
    std::optional<std::string> getValue(std::string_view name) const;
    // Whether the name is present; an empty value counts.
    bool hasValue(std::string_view name) const;
    // Removes one name; answers whether it was present.
    bool remove(std::string_view name);
    std::size_t size() const;
    bool isEmpty() const;
    // A copy of all names and values, in name order.
    Values values() const;

    // Appends a child record (shared, not copied).
    void addChild(const AttributesPtr& child);
    bool hasChilds() const;
    // The child records in order (a copy of the list; the records themselves are shared).
    Childs getChilds() const;

    // Copies every name and value of `table` over this record's (the table's values win).
    void putAll(const Values& table);
    // The same for another record; its child records then move to the end of this record's
    // child list: those already listed are taken out first, so none is listed twice. The
    // source keeps its own children. Merging a record into itself changes nothing.
    void putAll(const Attributes& table);
    // Fills in what the `under` records give, as the definitions named by a dotted tag do:
    // each value this record lacks (an earlier record's wins over a later one's), and their
    // child records before this record's own, the last record's first; a child that a later
    // list (or this record) also holds stays at its later place only. One pass over all the
    // values and children involved, however many records there are: answers how many
    // entries (values and child slots) it went through, which is what a caller bounds.
    std::size_t putUnder(const std::vector<AttributesPtr>& under);

    // Removes all values and drops the child list.
    void clear();

    // "{" + name=value entries in name order joined by ", " + "}", then " +[" + child text + "]"
    // per child record. Equal records give equal texts; lists name a child record without an
    // `id` by the 32-bit string hash of this text.
    std::string toString() const override;

    // The hashes of record texts already made, kept while none of those records changes:
    // records shared in a tree, or its subtrees met again one level down, are walked once.
    using TextHashes = std::unordered_map<AttributesPtr, util::Utf16::Hash>;
    // util::Utf16::hash(record.toString()), without making the text: one walk over the
    // record's tree, reusing and filling `known` (when given) for every record whose text
    // does not depend on where it stands (one that holds itself further down does).
    static int32_t textHash(const AttributesPtr& record, TextHashes* known = nullptr);

    // The record's lock, for a caller that needs several operations as one step. Recursive:
    // the record's own operations may be called while holding it.
    Lock lock() const { return Lock(mutex_); }

private:
    mutable std::recursive_mutex mutex_;
    Values values_;
    std::optional<Childs> childs_;
};

}  // namespace kq::xml
