#include "engine/xml/SAXParser.h"

#include <libxml/entities.h>
#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/util/Ascii.h"
#include "engine/util/StringUtil.h"
#include "engine/util/Utf16.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/SAXHandler.h"
#include "engine/xml/UTFReader.h"

namespace kq::xml {

namespace {

using core::Log;
using util::Ascii;
using util::StringUtil;
using util::Utf16;

constexpr std::string_view kSource = "SAXParser";

// The tokenizer wants one document element; a data file may hold several top-level
// elements, so the file is read as the content of this element. It never reaches the handler.
constexpr std::string_view kRootOpen = "<kq-data-file>";
constexpr std::string_view kRootClose = "</kq-data-file>";

// Code units decoded per step; the tokenizer's callbacks run as each step is fed.
constexpr int kChunkUnits = 4096;

// No DTD loading, no network, CDATA as text. Entities are expanded, but the only entities the
// tokenizer can find are the predefined ones and the ones `replacement` defines (our
// getEntity answers nothing else and declarations are not stored), all internal and plain
// text, so nothing external is ever loaded and nothing can expand recursively.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOCDATA;

void ignoreMessage(void*, const char*, ...) {}

bool isXmlWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool allWhiteSpace(std::string_view s) {
    for (char c : s) {
        if (!isXmlWhiteSpace(c)) return false;
    }
    return true;
}

// Characters XML can carry at all.
bool isXmlChar(char16_t u) {
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
}

// One item of a `to` list: a single code unit ("#0x41", "#65") or a text standing for itself.
struct ToItem {
    bool isUnit = false;
    char16_t unit = 0;
    std::string text;
};

ToItem decodeItem(const std::string& item) {
    if (item.empty()) throw core::Exception("empty replacement item");
    ToItem out;
    if (item[0] != '#') {
        out.text = item;
        return out;
    }
    // "#0x41" is hexadecimal and "#65" decimal, exactly as numbers in attributes are read.
    const int32_t value = StringUtil::parseInt(std::string_view(item).substr(1));
    if (value < 0 || value > 0xFFFF) {
        throw core::NumberFormatException("replacement character out of range: " + item);
    }
    out.isUnit = true;
    out.unit = static_cast<char16_t>(value);
    return out;
}

std::vector<ToItem> decodeItems(const std::vector<std::string>& items) {
    std::vector<ToItem> out;
    out.reserve(items.size());
    for (const auto& item : items) out.push_back(decodeItem(item));
    return out;
}

// The tokenizer normalises every tab and line break that an entity brings into an
// attribute value to a space, character references included. Entity texts therefore carry
// them as these three noncharacters, which the reader turns back before anyone sees them.
constexpr std::string_view kMarks[3] = {"\xEF\xB7\x90", "\xEF\xB7\x91", "\xEF\xB7\x92"};  // U+FDD0..U+FDD2
constexpr char kMarked[3] = {'\t', '\n', '\r'};

void unmark(std::string& s) {
    std::size_t at = s.find("\xEF\xB7");
    if (at == std::string::npos) return;
    std::string out;
    std::size_t from = 0;
    for (; at != std::string::npos; at = s.find("\xEF\xB7", at + 1)) {
        for (int k = 0; k < 3; ++k) {
            if (s.compare(at, 3, kMarks[k]) == 0) {
                out.append(s, from, at - from);
                out += kMarked[k];
                from = at + 3;
                break;
            }
        }
    }
    out.append(s, from, std::string::npos);
    s.swap(out);
}

// The replacement text as the tokenizer reads an entity's content: markup characters as
// character references, so the text stands for itself in text and in attribute values.
// Sets `marked` when the text holds white space that had to be marked.
std::string entityContent(const ToItem& item, bool& marked) {
    std::string text;
    if (item.isUnit) {
        if (!isXmlChar(item.unit)) throw core::Exception("character not allowed in XML");
        text = Utf16::toUtf8(std::u16string_view(&item.unit, 1));
    } else {
        text = item.text;
    }
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&#38;"; break;
            case '<': out += "&#60;"; break;
            case '>': out += "&#62;"; break;
            case '\t': out += kMarks[0]; marked = true; break;
            case '\n': out += kMarks[1]; marked = true; break;
            case '\r': out += kMarks[2]; marked = true; break;
            default: out += c;
        }
    }
    return out;
}

// The tokenizer keeps entities in a hash table it can free; removing one entry frees it the
// same way.
void freeEntity(xmlEntityPtr entity) {
    xmlHashTablePtr one = xmlHashCreate(1);
    if (one == nullptr) return;
    if (xmlHashAddEntry(one, entity->name, entity) != 0) {
        xmlHashFree(one, nullptr);
        return;
    }
    xmlFreeEntitiesTable(one);
}

std::string toUtf8(const xmlChar* s) { return s == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(s)); }

// Occurrences of `from` in `text`, found as replaceAll finds them (left to right, no overlap).
std::size_t occurrences(std::string_view text, std::string_view from) {
    if (from.empty()) return 0;
    std::size_t n = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, at + from.size())) ++n;
    return n;
}

// Counts the attributes of each start tag in the bytes the tokenizer is about to read, so
// that a tag with too many ends the reading before the tokenizer's start-tag parse, which
// compares every attribute of a tag with every other, sees it. An attribute is an "="
// inside a tag and outside quotes; comments, CDATA sections, processing instructions and
// declarations are passed over. Kept across the steps of one file.
class StartTagTally {
public:
    // False once a tag holds more than `limit` attributes.
    bool scan(std::string_view bytes, int32_t limit) {
        for (const char c : bytes) {
            if (!step(c, limit)) return false;
        }
        return true;
    }

private:
    enum class State { Text, Open, Tag, Quoted, Bang, Comment, CData, Instruction, Declaration };

    bool step(char c, int32_t limit) {
        switch (state_) {
            case State::Text:
                if (c == '<') state_ = State::Open;
                return true;
            case State::Open:
                if (c == '!') {
                    state_ = State::Bang;
                    lead_.clear();
                    return true;
                }
                if (c == '?') {
                    state_ = State::Instruction;
                    run_ = 0;
                    return true;
                }
                state_ = State::Tag;
                count_ = 0;
                return inTag(c, limit);
            case State::Tag:
                return inTag(c, limit);
            case State::Quoted:
                if (c == quote_) state_ = afterQuote_;
                return true;
            case State::Bang: {
                lead_ += c;
                constexpr std::string_view comment = "--";
                constexpr std::string_view cdata = "[CDATA[";
                if (lead_ == comment || lead_ == cdata) {
                    state_ = lead_ == comment ? State::Comment : State::CData;
                    run_ = 0;
                } else if (comment.substr(0, lead_.size()) != lead_ && cdata.substr(0, std::min(lead_.size(), cdata.size())) != lead_) {
                    state_ = State::Declaration;
                    inDeclaration(c);
                }
                return true;
            }
            case State::Comment:
            case State::CData: {
                const char mark = state_ == State::Comment ? '-' : ']';
                if (c == mark) {
                    ++run_;
                } else {
                    if (c == '>' && run_ >= 2) state_ = State::Text;
                    run_ = 0;
                }
                return true;
            }
            case State::Instruction:
                if (c == '>' && run_ > 0) state_ = State::Text;
                run_ = c == '?' ? 1 : 0;
                return true;
            case State::Declaration:
                inDeclaration(c);
                return true;
        }
        return true;
    }

    bool inTag(char c, int32_t limit) {
        if (c == '"' || c == '\'') {
            quote_ = c;
            afterQuote_ = State::Tag;
            state_ = State::Quoted;
        } else if (c == '=') {
            if (++count_ > limit) return false;
        } else if (c == '>') {
            state_ = State::Text;
        }
        return true;
    }

    void inDeclaration(char c) {
        if (c == '"' || c == '\'') {
            quote_ = c;
            afterQuote_ = State::Declaration;
            state_ = State::Quoted;
        } else if (c == '>') {
            state_ = State::Text;
        }
    }

    State state_ = State::Text;
    State afterQuote_ = State::Tag;
    char quote_ = 0;
    int32_t count_ = 0;
    int32_t run_ = 0;
    std::string lead_;
};

}  // namespace

// The state of one file being read: its tokenizer, its entities, the open elements.
struct SAXParser::File {
    File(SAXParser& owner, SAXHandler& handler, std::string path)
        : owner(owner), handler(handler), path(std::move(path)) {}
    ~File() {
        if (ctxt != nullptr) xmlFreeParserCtxt(ctxt);
        if (entities != nullptr) xmlFreeEntitiesTable(entities);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    SAXParser& owner;
    SAXHandler& handler;
    const std::string path;
    xmlParserCtxtPtr ctxt = nullptr;
    xmlHashTablePtr entities = nullptr;

    bool inRoot = false;
    // Every open element below the synthetic root, as the tokenizer sees them.
    std::vector<std::string> open;
    // The elements that went to the handler and wait for their end tag.
    std::vector<std::string> names;
    // Character data since the last tag; delivered as one text.
    std::string text;
    // An error thrown inside a tokenizer callback; it must not cross the tokenizer.
    std::exception_ptr failure;

    // Set once an entity of this file carries marked white space.
    bool marked = false;
    // Half a surrogate pair left at the end of a decoded step.
    char16_t highSurrogate = 0;
    // The attributes of the start tag the bytes fed so far end in.
    StartTagTally tally;

    void flushText() {
        if (text.empty()) return;
        std::string t;
        t.swap(text);
        // Line breaks and indentation between top-level elements belong to no element.
        if (open.empty() && allWhiteSpace(t)) return;
        if (marked) unmark(t);
        handler.Text(t);
    }

    void fail() {
        if (!failure) failure = std::current_exception();
        xmlStopParser(ctxt);
    }

    bool failed() const { return failure || ctxt->wellFormed == 0 || ctxt->disableSAX != 0; }

    // Appends decoded code units as UTF-8; lone surrogates become U+FFFD.
    void appendUnits(std::string& out, const char16_t* units, int n) {
        for (int i = 0; i < n; ++i) {
            const char16_t u = units[i];
            if (highSurrogate != 0) {
                const char16_t high = highSurrogate;
                highSurrogate = 0;
                if (u >= 0xDC00 && u <= 0xDFFF) {
                    Utf16::appendUtf8(out, 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(u) - 0xDC00));
                    continue;
                }
                Utf16::appendUtf8(out, Utf16::kReplacement);
            }
            if (u >= 0xD800 && u <= 0xDBFF) {
                highSurrogate = u;
            } else {
                Utf16::appendUtf8(out, u);
            }
        }
    }

    // Feeds tokenizer input; false once the reading has failed.
    bool feed(std::string_view bytes, bool last) {
        if (!tally.scan(bytes, MAX_ATTRIBUTES)) {
            owner.exceeded("an element with more than " + std::to_string(MAX_ATTRIBUTES) + " attributes");
        }
        xmlParseChunk(ctxt, bytes.data(), static_cast<int>(bytes.size()), last ? 1 : 0);
        return !failed();
    }

    void reportTokenizerError() const {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        std::string message = e != nullptr && e->message != nullptr ? e->message : "not well-formed";
        while (!message.empty() && isXmlWhiteSpace(message.back())) message.pop_back();
        if (e != nullptr && e->code == XML_ERR_TAG_NAME_MISMATCH) {
            // With no element open, the end tag met the synthetic root's name.
            if (open.empty()) message = "end tag without a start tag";
            // Start lines are not tracked by the version 1 callbacks.
            const std::size_t at = message.find(" line 0 and ");
            if (at != std::string::npos) message.replace(at, 12, " and ");
        }
        std::string where = path.empty() ? std::string() : " in " + path;
        if (e != nullptr && e->line > 0) {
            int column = e->int2;
            // The synthetic root stands before the first line's text.
            if (e->line == 1) column -= static_cast<int>(kRootOpen.size());
            where += " at line " + std::to_string(e->line);
            if (column > 0) where += ", column " + std::to_string(column);
        }
        Log::error(kSource, "malformed XML" + where + ": " + message);
    }

    // --- tokenizer callbacks (SAX1: no namespace processing) ---

    static File& of(void* ctx) { return *static_cast<File*>(ctx); }

    static void onStartElement(void* ctx, const xmlChar* name, const xmlChar** atts) {
        File& f = of(ctx);
        if (f.failure) return;
        try {
            if (!f.inRoot) {
                f.inRoot = true;
                return;
            }
            f.flushText();
            const std::string tag = toUtf8(name);
            if (f.owner.outerElements_ + f.open.size() >= static_cast<std::size_t>(MAX_ELEMENT_DEPTH)) {
                f.owner.exceeded("elements nested deeper than " + std::to_string(MAX_ELEMENT_DEPTH));
            }
            if (++f.owner.budget_->elements > MAX_ELEMENTS) {
                f.owner.exceeded("more than " + std::to_string(MAX_ELEMENTS) + " elements");
            }
            f.open.push_back(tag);
            RawAttributes attributes;
            for (int i = 0; atts != nullptr && atts[i] != nullptr; i += 2) {
                attributes.emplace_back(toUtf8(atts[i]), toUtf8(atts[i + 1]));
                if (f.marked) unmark(attributes.back().second);
            }
            if (f.owner.startTag(tag, attributes)) f.names.push_back(tag);
        } catch (...) {
            f.fail();
        }
    }

    static void onEndElement(void* ctx, const xmlChar* name) {
        File& f = of(ctx);
        if (f.failure) return;
        try {
            f.flushText();
            if (f.open.empty()) return;  // the synthetic root
            f.open.pop_back();
            const std::string tag = toUtf8(name);
            // The end tags of include and replacement find another name on top and are dropped.
            if (!f.names.empty() && Ascii::equalsIgnoreCase(f.names.back(), tag)) {
                f.names.pop_back();
                f.handler.endElement(tag);
            }
        } catch (...) {
            f.fail();
        }
    }

    static void onCharacters(void* ctx, const xmlChar* chars, int len) {
        File& f = of(ctx);
        if (f.failure || len <= 0) return;
        try {
            if (static_cast<int64_t>(f.text.size()) + len > MAX_TEXT_BYTES) {
                f.owner.exceeded("a text of more than " + std::to_string(MAX_TEXT_BYTES) + " bytes");
            }
            f.text.append(reinterpret_cast<const char*>(chars), static_cast<std::size_t>(len));
        } catch (...) {
            f.fail();
        }
    }

    static xmlEntityPtr onGetEntity(void* ctx, const xmlChar* name) {
        File& f = of(ctx);
        if (f.entities != nullptr) {
            auto* entity = static_cast<xmlEntityPtr>(xmlHashLookup(f.entities, name));
            if (entity != nullptr) return entity;
        }
        return xmlGetPredefinedEntity(name);
    }

    static const xmlSAXHandler& callbacks() {
        static const xmlSAXHandler sax = [] {
            xmlSAXHandler s;
            std::memset(&s, 0, sizeof s);
            // Version 1 callbacks: names and attributes exactly as written, xmlns included.
            s.initialized = 1;
            s.startElement = &File::onStartElement;
            s.endElement = &File::onEndElement;
            s.characters = &File::onCharacters;
            s.ignorableWhitespace = &File::onCharacters;
            s.getEntity = &File::onGetEntity;
            // Errors are read from the context after each step and logged once.
            s.warning = &ignoreMessage;
            s.error = &ignoreMessage;
            s.fatalError = &ignoreMessage;
            return s;
        }();
        return sax;
    }

    // Defines (or redefines) one entity of this file.
    void defineEntity(const std::string& name, const std::string& content) {
        if (entities == nullptr) {
            entities = xmlHashCreate(8);
            if (entities == nullptr) throw core::Exception("out of memory for entities");
        }
        const auto* key = reinterpret_cast<const xmlChar*>(name.c_str());
        xmlEntityPtr entity = xmlNewEntity(nullptr, key, XML_INTERNAL_GENERAL_ENTITY, nullptr, nullptr,
                                           reinterpret_cast<const xmlChar*>(content.c_str()));
        if (entity == nullptr) throw core::Exception("cannot define entity " + name);
        auto* old = static_cast<xmlEntityPtr>(xmlHashLookup(entities, key));
        if (old != nullptr) {
            xmlHashRemoveEntry(entities, key, nullptr);
            freeEntity(old);
        }
        if (xmlHashAddEntry(entities, key, entity) != 0) {
            freeEntity(entity);
            throw core::Exception("cannot define entity " + name);
        }
    }
};

int32_t SAXParser::Replacement::compareTo(const core::Object& other) const {
    const auto* o = dynamic_cast<const Replacement*>(&other);
    if (o == nullptr) throw core::Exception("a replacement compares only with a replacement");
    return Utf16::length(o->from) - Utf16::length(from);
}

SAXParser::SAXParser() : attr_(std::make_shared<Attributes>()) {
    // Once per process; safe to repeat.
    xmlInitParser();
}

SAXParser::~SAXParser() = default;

void SAXParser::setOpener(Opener opener) { opener_ = std::move(opener); }

float SAXParser::getProgress() const { return reader_ ? reader_->getProgress() : 0.0f; }

bool SAXParser::parse(InputSource source, SAXHandler& handler) {
    if (!source.stream) return false;
    if (file_ != nullptr) {
        Log::error(kSource, "the reader is already reading a file: " + source.path);
        return false;
    }
    reader_ = std::make_unique<::xml::UTFReader>(std::move(source.stream), source.size);
    File file(*this, handler, source.path);
    file_ = &file;
    // A reader of an included file gets the budget of the reading that includes it.
    const bool outer = !budget_;
    if (outer) {
        budget_ = std::make_shared<Budget>();
        budget_->path = source.path;
    }
    struct Done {
        SAXParser& p;
        bool outer;
        ~Done() {
            p.file_ = nullptr;
            p.reader_->close();
            if (outer) p.budget_.reset();
        }
    } done{*this, outer};

    try {
        file.ctxt = xmlCreatePushParserCtxt(const_cast<xmlSAXHandler*>(&File::callbacks()), &file, nullptr, 0, nullptr);
        if (file.ctxt == nullptr) throw core::Exception("cannot make an XML tokenizer");
        xmlCtxtUseOptions(file.ctxt, kOptions);
        handler.startDocument();

        std::vector<char16_t> units(kChunkUnits);
        std::string bytes;
        int n = reader_->read(units.data(), 0, kChunkUnits);
        bytes.assign(kRootOpen);
        const int skip = n > 0 && units[0] == 0xFEFF ? 1 : 0;  // byte order mark
        file.appendUnits(bytes, units.data() + skip, n - skip);
        // An XML declaration can stand only at the start of a document, and the document
        // starts with the synthetic root: blank it out (keeping its line breaks). Its
        // encoding is of no interest: the bytes are decoded as UTF-8 already.
        std::string_view head = std::string_view(bytes).substr(kRootOpen.size());
        // A declaration that does not end before the next markup is left to the tokenizer,
        // which reports it.
        if (head.size() > 5 && head.substr(0, 5) == "<?xml" && (isXmlWhiteSpace(head[5]) || head[5] == '?')) {
            const std::size_t end = head.find_first_of("<>", 1);
            if (end != std::string_view::npos && head[end] == '>' && head[end - 1] == '?') {
                for (std::size_t i = kRootOpen.size(); i <= kRootOpen.size() + end; ++i) {
                    if (bytes[i] != '\n' && bytes[i] != '\r') bytes[i] = ' ';
                }
            }
        }
        bool ok = file.feed(bytes, false);
        while (ok && n > 0) {
            n = reader_->read(units.data(), 0, kChunkUnits);
            bytes.clear();
            file.appendUnits(bytes, units.data(), n);
            if (n == 0 && file.highSurrogate != 0) {
                file.highSurrogate = 0;
                Utf16::appendUtf8(bytes, Utf16::kReplacement);
            }
            if (!bytes.empty()) ok = file.feed(bytes, false);
        }
        if (ok && !file.open.empty()) {
            Log::error(kSource, "malformed XML" + (file.path.empty() ? std::string() : " in " + file.path) +
                                    ": the file ends inside the element " + file.open.back());
            return false;
        }
        if (ok) ok = file.feed(kRootClose, true);
        if (file.failure) std::rethrow_exception(file.failure);
        if (!ok) {
            file.reportTokenizerError();
            return false;
        }
        file.flushText();
        handler.endDocument();
        return true;
    } catch (const Stop&) {
        // A limit was passed: logged where it was found.
        if (!outer) throw;
    } catch (const std::exception& e) {
        Log::error(kSource, e);
    } catch (...) {
        Log::error(kSource, "unknown error while reading " + file.path);
    }
    return false;
}

bool SAXParser::startTag(const std::string& name, const RawAttributes& attributes) {
    attr_->clear();
    attributeNames_.clear();
    for (const auto& [key, value] : attributes) {
        attributeNames_.push_back(key);
        attr_->set(key, needReplace(key) ? replace(value) : value);
    }
    if (Ascii::equalsIgnoreCase(name, "include")) {
        include();
        return false;
    }
    if (Ascii::equalsIgnoreCase(name, "replacement")) {
        replacement();
        return false;
    }
    file_->handler.startElement(name, *attr_);
    attr_->clear();
    return true;
}

void SAXParser::include() {
    const std::string path = attr_->get("path", "");
    if (++budget_->includes > MAX_INCLUDES) exceeded("more than " + std::to_string(MAX_INCLUDES) + " included files");
    if (depth_ >= MAX_INCLUDE_DEPTH) {
        if (!budget_->deepIncludeReported) {
            budget_->deepIncludeReported = true;
            Log::error(kSource, "include nested too deeply, skipped: " + path);
        }
        return;
    }
    std::optional<InputSource> source;
    if (!path.empty()) {
        source = file_->handler.getResource(path);
        if ((!source || !source->stream) && opener_) source = opener_(path);
    }
    if (!source || !source->stream) {
        Log::warning(kSource, "failed to resolve file name: " + path);
        return;
    }
    // A file that includes itself, directly or through others, would be read again and again
    // (twice per level when it includes itself twice): only the depth limit would end it.
    const std::string& found = source->path;
    if (!found.empty() && (found == file_->path ||
                           std::find(includers_.begin(), includers_.end(), found) != includers_.end())) {
        if (!budget_->cycleReported) {
            budget_->cycleReported = true;
            Log::error(kSource, "include of a file that is being read, skipped: " + path);
        }
        return;
    }
    SAXParser nested;
    nested.opener_ = opener_;
    nested.depth_ = depth_ + 1;
    nested.outerElements_ = outerElements_ + file_->open.size();
    nested.budget_ = budget_;
    nested.includers_ = includers_;
    nested.includers_.push_back(file_->path);
    nested_ = &nested;
    struct Done {
        SAXParser& p;
        ~Done() { p.nested_ = nullptr; }
    } done{*this};
    nested.parse(std::move(*source), file_->handler);
}

const std::vector<std::string>& SAXParser::getAttributeNames() const {
    return nested_ != nullptr ? nested_->getAttributeNames() : attributeNames_;
}

void SAXParser::replacement() {
    const auto to = attr_->getValue("to");
    if (const auto chars = attr_->getValue("chars")) {
        setReplacement(*chars, to.value_or(""), attr_->get("attrs", ""));
    }
    if (const auto entity = attr_->getValue("entity")) {
        setEntityReplacement(*entity, to.value_or(""));
    }
}

bool SAXParser::needReplace(std::string_view attributeName) const {
    std::string_view rest = replaceAttr_;
    for (;;) {
        const std::size_t sep = rest.find(';');
        if (rest.substr(0, sep) == attributeName) return true;
        if (sep == std::string_view::npos) return false;
        rest.remove_prefix(sep + 1);
    }
}

std::string SAXParser::replace(std::string text) const {
    if (!replaces_) return text;
    const auto list = replaces_->toVector();
    for (const auto& r : list) {
        const std::size_t n = occurrences(text, r->from);
        if (n == 0) continue;
        // The size is known before the text is made: a chain of replacements that each
        // multiply the text stops at the limit, not after filling the memory.
        if (budget_) {
            const int64_t grows = static_cast<int64_t>(r->to.size()) - static_cast<int64_t>(r->from.size());
            const int64_t made = static_cast<int64_t>(text.size()) + static_cast<int64_t>(n) * std::max<int64_t>(grows, 0);
            if (made > MAX_REPLACED_BYTES - budget_->replaced) {
                exceeded("text replacements making more than " + std::to_string(MAX_REPLACED_BYTES) + " bytes");
            }
            budget_->replaced += made;
        }
        text = StringUtil::replaceAll(text, r->from, r->to);
    }
    return text;
}

void SAXParser::exceeded(const std::string& what) const {
    const std::string& path = budget_ ? budget_->path : std::string();
    std::string where = path.empty() ? std::string("a file") : path;
    // The file where it happened, when it is one that the outer file includes.
    if (file_ != nullptr && !file_->path.empty() && file_->path != path) where += " (in " + file_->path + ")";
    Log::error(kSource, "reading of " + where + " stopped: " + what);
    throw Stop{};
}

bool SAXParser::setReplacement(std::string_view chars, std::string_view to, std::string_view attrs) {
    replaceAttr_ += ';';
    replaceAttr_ += attrs;
    const auto from = StringUtil::split(chars, ";");
    const auto items = decodeItems(StringUtil::split(to, ";"));
    if (from.size() != items.size()) {
        Log::error(kSource, "invalid replacement size from:" + std::to_string(from.size()) +
                                " to:" + std::to_string(items.size()));
        return false;
    }
    if (!replaces_) replaces_ = std::make_shared<util::SortedVector<Replacement>>();
    for (std::size_t i = 0; i < from.size(); ++i) {
        const ToItem& item = items[i];
        replaces_->add(std::make_shared<Replacement>(
            from[i], item.isUnit ? Utf16::toUtf8(std::u16string_view(&item.unit, 1)) : item.text));
    }
    return true;
}

bool SAXParser::setEntityReplacement(std::string_view entity, std::string_view to) {
    try {
        const auto names = StringUtil::split(entity, ";");
        const auto items = decodeItems(StringUtil::split(to, ";"));
        if (names.size() != items.size()) {
            Log::error(kSource, "invalid replacement size from:" + std::to_string(names.size()) +
                                    " to:" + std::to_string(items.size()));
            return false;
        }
        if (file_ == nullptr) {
            Log::error(kSource, "entities can only be defined while a file is read");
            return false;
        }
        std::vector<std::string> contents;
        contents.reserve(items.size());
        bool marked = false;
        for (const auto& item : items) contents.push_back(entityContent(item, marked));
        file_->marked = file_->marked || marked;
        for (std::size_t i = 0; i < names.size(); ++i) file_->defineEntity(names[i], contents[i]);
        return true;
    } catch (const std::exception& e) {
        Log::error(kSource, e);
        return false;
    }
}

}  // namespace kq::xml
