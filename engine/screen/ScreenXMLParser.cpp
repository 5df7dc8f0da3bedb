#include "engine/screen/ScreenXMLParser.h"

#include <algorithm>
#include <exception>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/engine/Application.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/ivo/IVObject.h"
#include "engine/screen/Screen.h"
#include "engine/util/Ascii.h"
#include "engine/util/StringUtil.h"
#include "engine/vo/VOContainer.h"
#include "engine/vo/VOText.h"
#include "engine/vo/VObject.h"
#include "engine/xml/IVOFactory.h"
#include "engine/xml/VOFactory.h"


namespace kq::screen {

namespace {

using core::Log;
using util::Ascii;

xml::InputSource inputOf(engine::DataManager::Resource& resource) {
    return xml::InputSource{resource.takeStream(), resource.getSize(), resource.getPath().value_or("")};
}

// Start tags in a file's bytes: "<" before a name (not "</", "<!" or "<?"). Markup inside a
// comment counts too, so the count is never below the elements the file holds itself.
int64_t startTags(std::string_view text) {
    int64_t count = 0;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (at + 1 >= text.size()) break;
        const auto next = static_cast<unsigned char>(text[at + 1]);
        const auto lower = static_cast<unsigned char>(next | 0x20);
        if ((lower >= 'a' && lower <= 'z') || next == '_' || next == ':' || next >= 0x80) ++count;
    }
    return count;
}

// An included file the scope does not find is asked of the resource service itself.
std::optional<xml::InputSource> openThroughService(const std::string& path) {
    const auto service = engine::DataManager::getInstance();
    if (!service) return std::nullopt;
    const auto resource = service->getResource(path);
    if (!resource) return std::nullopt;
    return inputOf(*resource);
}

// Whether `from` or one of its child records at any depth is among `targets`. Child records
// are shared, so the walk remembers what it has seen; records in `acyclic` are known to reach
// none of the targets. After a walk that found none, every record it saw but `from` (which
// goes on the stack next) joins them.
bool reachesAny(const xml::AttributesPtr& from, const std::unordered_map<const xml::Attributes*, int32_t>& targets,
                std::unordered_set<xml::AttributesPtr>& acyclic) {
    std::unordered_set<xml::AttributesPtr> seen;
    std::vector<xml::AttributesPtr> open{from};
    while (!open.empty()) {
        xml::AttributesPtr record = std::move(open.back());
        open.pop_back();
        if (!record || acyclic.count(record) != 0 || !seen.insert(record).second) continue;
        if (targets.count(record.get()) != 0) return true;
        for (auto& child : record->getChilds()) open.push_back(std::move(child));
    }
    seen.erase(from);
    acyclic.merge(seen);
    return false;
}

}  // namespace

ScreenXMLParser::ScreenXMLParser() {
    parser_.setOpener([this](const std::string& path) -> std::optional<xml::InputSource> {
        auto source = openThroughService(path);
        if (!source) return std::nullopt;
        return admit(std::move(*source), false);
    });
}

void ScreenXMLParser::reportProgress() const {
    if (const auto host = engine::Application::getInstance()) host->setLoadProgress(parser_.getProgress());
}

void ScreenXMLParser::startDocument() { reportProgress(); }

void ScreenXMLParser::endDocument() { reportProgress(); }

void ScreenXMLParser::endElement(const std::string& name) {
    (void)name;
    reportProgress();
    // The root stays: every end tag matches a start tag that pushed one entry.
    if (stack_.size() > 1) pop();
}

void ScreenXMLParser::push(Entry entry) {
    if (const auto* record = dynamic_cast<const xml::Attributes*>(entry.object.get())) ++records_[record];
    stack_.push_back(std::move(entry));
}

void ScreenXMLParser::pop() {
    if (const auto* record = dynamic_cast<const xml::Attributes*>(stack_.back().object.get())) {
        const auto at = records_.find(record);
        if (at != records_.end() && --at->second == 0) records_.erase(at);
    }
    stack_.pop_back();
}

void ScreenXMLParser::clearStack() {
    stack_.clear();
    records_.clear();
    acyclic_.clear();
    belowCounts_.clear();
    templateChildren_ = 0;
    templateValues_ = 0;
    elements_ = 0;
}

void ScreenXMLParser::Text(const std::string& text) {
    reportProgress();
    if (stack_.empty()) return;
    // Only a text object takes the character data of its element.
    if (const auto t = std::dynamic_pointer_cast<vo::VOText>(stack_.back().object)) t->set(text);
}

std::optional<xml::InputSource> ScreenXMLParser::getResource(const std::string& name) {
    if (!res_) return std::nullopt;
    if (const auto resource = res_->getResource(name)) return admit(inputOf(*resource), false);
    return std::nullopt;
}

void ScreenXMLParser::startElement(const std::string& tag, xml::Attributes& attrs) {
    reportProgress();
    if (++elements_ > MAX_ELEMENTS) {
        throw core::Exception(file_ + ": more than " + std::to_string(MAX_ELEMENTS) +
                              " elements in one reading; reading stopped");
    }
    if (stack_.empty()) {
        // Nothing to build into (an element delivered outside parse).
        push({});
        return;
    }
    if (Ascii::equalsIgnoreCase(tag, "res")) {
        const std::string path = attrs.get("path", "");
        if (path.empty()) {
            Log::error(this, "wrong path attribute.");
        } else {
            res_->addPath(path);
        }
        push({res_, nullptr});
        return;
    }
    if (Ascii::equalsIgnoreCase(tag, "param")) {
        params_->putAll(attrs);
        push({params_, nullptr});
        return;
    }
    if (tag.size() >= 4 && std::string_view(tag).substr(0, 4) == "ref.") {
        const auto found = lookupRefs(std::string_view(tag).substr(4), attrs);
        if (!found) {
            push({});
            return;
        }
        const std::string& key = *found;
        // The reader's record is emptied after this element anyway: its values are taken,
        // not copied (a chain of definitions each built on the one before copies enough).
        auto definition = std::make_shared<xml::Attributes>(std::move(attrs));
        res_->setRefData(key, definition);
        push({definition, nullptr});
        return;
    }
    const auto found = lookupRefs(tag, attrs);
    if (!found) {
        push({});
        return;
    }
    const std::string& type = *found;
    const std::string cls = attrs.get("class", type);
    const Entry top = stack_.back();
    if (top.container) {
        build(top, cls, attrs);
        return;
    }
    if (const auto record = std::dynamic_pointer_cast<xml::Attributes>(top.object)) {
        // A template child: kept as a record for whoever the definition configures later.
        attrs.set("class", cls);
        auto child = std::make_shared<xml::Attributes>(std::move(attrs));
        // A definition used inside its own template would make the records a cycle: every
        // walk over them (building, printing) would never end. The enclosing records are
        // kept with the stack, so deep nesting costs no walk over the stack per element.
        if (reachesAny(child, records_, acyclic_)) {
            Log::error(this, "reference definition used inside itself: " + tag);
            push({});
            return;
        }
        record->addChild(child);
        push({child, nullptr});
        return;
    }
    push({});
}

void ScreenXMLParser::build(const Entry& top, const std::string& cls, xml::Attributes& attrs) {
    std::shared_ptr<vo::VObject> object;
    // The pictures of the element and of its definitions' records decode side by side.
    res_->prefetchImages(attrs);
    try {
        if (auto* factory = dynamic_cast<xml::IVOFactory*>(top.container.get())) {
            object = factory->create(cls, attrs, res_);
        }
        if (!object && stack_.size() > 1) {
            if (auto* root = dynamic_cast<xml::IVOFactory*>(stack_.front().container.get())) {
                object = root->create(cls, attrs, res_);
            }
        }
    } catch (const std::exception& e) {
        Log::error(this, e);
        push({});
        return;
    }
    // The registry logs its own failures; an unregistered name gives nothing silently.
    if (!object) object = xml::VOFactory::Create(cls, attrs, res_);
    if (!object) {
        push({});
        return;
    }
    top.container->add(object);
    push({object, std::dynamic_pointer_cast<vo::VOContainer>(object)});
    if (attrs.get("focused", false)) {
        if (const auto interactive = std::dynamic_pointer_cast<ivo::IVObject>(object)) interactive->setFocus();
    }
}

int64_t ScreenXMLParser::recordsBelow(const xml::AttributesPtr& record) {
    // Each record counts as often as it is reached, since that many objects are built of
    // it; shared records make that a sum over a graph, so it saturates just past the limit.
    static constexpr int64_t kCap = MAX_TEMPLATE_CHILDREN + 1;
    const auto add = [](int64_t a, int64_t b) { return std::min(kCap, a + b); };
    struct Frame {
        xml::AttributesPtr record;
        xml::Attributes::Childs childs;
        std::size_t next = 0;
        int64_t below = 0;
    };
    if (const auto known = belowCounts_.find(record); known != belowCounts_.end()) return known->second;
    std::vector<Frame> open;
    std::unordered_set<const xml::Attributes*> onPath;
    open.push_back(Frame{record, record->getChilds()});
    onPath.insert(record.get());
    while (true) {
        Frame& top = open.back();
        if (top.below >= kCap) return kCap;
        if (top.next < top.childs.size()) {
            const xml::AttributesPtr child = top.childs[top.next++];
            if (!child) continue;
            if (const auto known = belowCounts_.find(child); known != belowCounts_.end()) {
                top.below = add(top.below, 1 + known->second);
            } else if (onPath.count(child.get()) != 0) {
                return kCap;  // a record inside itself would give out records for ever
            } else {
                onPath.insert(child.get());
                open.push_back(Frame{child, child->getChilds()});
            }
            continue;
        }
        const int64_t below = top.below;
        xml::AttributesPtr done = std::move(top.record);
        open.pop_back();
        onPath.erase(done.get());
        // A record on the stack may still gain children.
        if (records_.count(done.get()) == 0) belowCounts_.emplace(done, below);
        if (open.empty()) return below;
        open.back().below = add(open.back().below, 1 + below);
    }
}

std::optional<std::string> ScreenXMLParser::lookupRefs(std::string_view tag, xml::Attributes& attrs) {
    std::vector<std::string> parts;
    if (tag.find('.', 1) != std::string_view::npos) {
        parts = util::StringUtil::split(tag, ".");
    } else {
        parts.emplace_back(tag);
    }
    if (res_) {
        std::vector<xml::AttributesPtr> definitions;
        for (const auto& part : parts) {
            auto definition = res_->getRefData(part);
            if (!definition) continue;
            // A definition still open: its records would hold it, or stand for it endlessly.
            if (records_.count(definition.get()) != 0) {
                Log::error(this, "reference definition used inside itself: " + std::string(tag));
                return std::nullopt;
            }
            templateChildren_ += recordsBelow(definition);
            if (templateChildren_ > MAX_TEMPLATE_CHILDREN) {
                throw core::Exception(file_ + ": definitions give out more than " +
                                      std::to_string(MAX_TEMPLATE_CHILDREN) + " child records; reading stopped");
            }
            templateValues_ += static_cast<int64_t>(definition->size());
            if (templateValues_ > MAX_TEMPLATE_VALUES) {
                throw core::Exception(file_ + ": definitions give out more than " +
                                      std::to_string(MAX_TEMPLATE_VALUES) + " values; reading stopped");
            }
            definitions.push_back(std::move(definition));
        }
        attrs.putUnder(definitions);
    }
    return parts.front();
}

bool ScreenXMLParser::begin(const DataResPtr& res, const xml::AttributesPtr& params, const ContainerPtr& root,
                            const std::string& file) {
    clearStack();
    if (!res || !root) {
        Log::error(this, "no " + std::string(!res ? "resource scope" : "container") + " to read " + file + " into");
        return false;
    }
    res_ = res;
    params_ = params ? params : std::make_shared<xml::Attributes>();
    push({std::dynamic_pointer_cast<core::Object>(root), root});
    return true;
}

std::string ScreenXMLParser::takeIn(xml::InputSource& source) {
    const std::string& name = source.path;
    const auto tooLarge = [&name](const std::string& size) {
        return core::Exception(name + ": a screen file of " + size + " bytes, more than " +
                               std::to_string(MAX_FILE_BYTES) + "; not read");
    };
    if (source.size > MAX_FILE_BYTES) throw tooLarge(std::to_string(source.size));
    // The buffer follows the file: its own size and one byte more, to see a stream that holds
    // more than it claims, or blocks of 64 KB when the size is unknown. A buffer of the limit
    // for every file made each small include cost 2 MB of zeroed memory. Whatever the size
    // claims, no more than one byte past the limit is taken in.
    constexpr int64_t unknownStep = 64 * 1024;
    const int64_t limit = MAX_FILE_BYTES + 1;
    std::string text;
    int64_t want = source.size > 0 ? source.size + 1 : std::min(unknownStep, limit);
    for (;;) {
        const std::size_t at = text.size();
        if (static_cast<int64_t>(text.capacity()) < want) {
            // A new block of exactly `want` bytes (growing in place may double it past the limit).
            std::string bigger;
            bigger.reserve(static_cast<std::size_t>(want));
            bigger.append(text);
            text.swap(bigger);
        }
        text.resize(static_cast<std::size_t>(want));
        source.stream->read(text.data() + at, static_cast<std::streamsize>(want - static_cast<int64_t>(at)));
        const std::streamsize got = std::max<std::streamsize>(source.stream->gcount(), 0);
        text.resize(at + static_cast<std::size_t>(got));
        if (static_cast<int64_t>(text.size()) < want || want >= limit) break;
        // The stream held what was asked and maybe more: grow the buffer by half, up to the limit.
        want = std::min(limit, want + std::max(unknownStep, want / 2));
    }
    if (static_cast<int64_t>(text.size()) > MAX_FILE_BYTES) throw tooLarge("more than " + std::to_string(MAX_FILE_BYTES));
    return text;
}

std::optional<xml::InputSource> ScreenXMLParser::OpenBounded(const DataResPtr& scope, const std::string& name) {
    auto source = engine::DataRes::OpenSource(scope, name);
    if (!source || !source->stream) return source;
    try {
        std::string text = takeIn(*source);
        source->size = static_cast<int64_t>(text.size());
        source->stream = std::make_unique<std::istringstream>(std::move(text));
        return source;
    } catch (const core::Exception& e) {
        Log::error(e);
        return std::nullopt;
    }
}

xml::InputSource ScreenXMLParser::admit(xml::InputSource source, bool outer) {
    if (!source.stream) return source;
    const std::string& name = source.path;
    std::string text = takeIn(source);
    // With the elements read so far: a file whose include is skipped adds nothing.
    if (elements_ + startTags(text) > MAX_ELEMENTS) {
        throw core::Exception(name + ": more than " + std::to_string(MAX_ELEMENTS) +
                              " elements in one reading with what was read before it; not read");
    }
    if (outer) prefetchNamed(text);
    source.size = static_cast<int64_t>(text.size());
    source.stream = std::make_unique<std::istringstream>(std::move(text));
    return source;
}

void ScreenXMLParser::prefetchNamed(const std::string& text) const {
    constexpr std::string_view key = "src=\"";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        const std::size_t from = at + key.size();
        // Only the whole attribute name, after the white space before it.
        const char before = at == 0 ? '<' : text[at - 1];
        at = from;
        if (before != ' ' && before != '\t' && before != '\n' && before != '\r') continue;
        const std::size_t to = text.find('"', from);
        if (to == std::string::npos) break;
        res_->prefetchImage(text.substr(from, to - from));
        at = to + 1;
    }
}

bool ScreenXMLParser::read(const engine::ResourcePtr& file) {
    bool read = false;
    try {
        if (file && !stack_.empty()) {
            file_ = file->getPath().value_or("");
            // A malformed file is a failed reading, though what was built before the error stays.
            read = parser_.parse(admit(inputOf(*file), true), *this);
        }
    } catch (const std::exception& e) {
        Log::error(this, e);
        read = false;
    } catch (...) {
        Log::error(this, "unknown error while reading " + (file ? file->getPath().value_or("") : std::string()));
        read = false;
    }
    // The builder keeps nothing of the tree it built.
    clearStack();
    return read;
}

bool ScreenXMLParser::parse(const DataResPtr& res, const xml::AttributesPtr& params, const ContainerPtr& root,
                            const std::string& file) {
    if (!begin(res, params, root, file)) return false;
    return read(res_->getResource(file));
}

bool ScreenXMLParser::parse(const std::shared_ptr<Screen>& screen, const std::string& file) {
    if (!screen) {
        Log::error(this, "no screen to read " + file + " into");
        return false;
    }
    return parse(screen->getDataRes(), screen->params(), screen, file);
}

bool ScreenXMLParser::parse(const std::shared_ptr<Screen>& screen, const engine::ResourcePtr& file) {
    const std::string name = file ? file->getPath().value_or("") : std::string();
    if (!screen) {
        Log::error(this, "no screen to read " + name + " into");
        return false;
    }
    if (!begin(screen->getDataRes(), screen->params(), screen, name)) return false;
    return read(file);
}

void ScreenXMLParser::install() {
    Screen::setBuilder([](const std::shared_ptr<Screen>& screen, const engine::ResourcePtr& file) {
        return ScreenXMLParser().parse(screen, file);
    });
}

}  // namespace kq::screen
