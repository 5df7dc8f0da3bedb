#include "engine/xml/Attributes.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/util/Numbers.h"
#include "engine/util/StringUtil.h"

namespace kq::xml {

namespace {

// Room a new child list starts with; reference definitions rarely have more children.
constexpr std::size_t kChildCapacity = 10;

[[noreturn]] void badNumber(std::string_view name, const std::string& value, const std::exception& e) {
    throw kq::core::AttributeFormatException("attribute " + std::string(name) + ": " + e.what(), std::string(name), value);
}

}  // namespace

Attributes::Attributes(const Attributes& other) : kq::core::Object(other) {
    const Lock source = other.lock();
    values_ = other.values_;
    childs_ = other.childs_;
}

Attributes::Attributes(Attributes&& other) : kq::core::Object(other) {
    const Lock source = other.lock();
    values_.swap(other.values_);
    childs_.swap(other.childs_);
}

Attributes& Attributes::operator=(const Attributes& other) {
    if (this == &other) return *this;
    const std::scoped_lock both(mutex_, other.mutex_);
    values_ = other.values_;
    childs_ = other.childs_;
    return *this;
}

float Attributes::get(std::string_view name, float def) const {
    const auto value = getValue(name);
    if (!value) return def;
    try {
        return kq::util::Numbers::parseFloat(*value);
    } catch (const std::exception& e) {
        badNumber(name, *value, e);
    }
}

int32_t Attributes::get(std::string_view name, int32_t def) const {
    const auto value = getValue(name);
    if (!value) return def;
    try {
        return kq::util::StringUtil::parseInt(*value);
    } catch (const std::exception& e) {
        badNumber(name, *value, e);
    }
}

int64_t Attributes::get(std::string_view name, int64_t def) const {
    const auto value = getValue(name);
    if (!value) return def;
    try {
        return kq::util::StringUtil::parseLong(*value);
    } catch (const std::exception& e) {
        badNumber(name, *value, e);
    }
}

std::string Attributes::get(std::string_view name, const std::string& def) const {
    auto value = getValue(name);
    return value ? std::move(*value) : def;
}

std::string Attributes::get(std::string_view name, const char* def) const {
    auto value = getValue(name);
    if (value) return std::move(*value);
    return def ? std::string(def) : std::string();
}

bool Attributes::get(std::string_view name, bool def) const {
    const auto value = getValue(name);
    if (!value) return def;
    return kq::util::StringUtil::parseBoolean(*value);
}

void Attributes::set(std::string_view name, float value) { set(name, kq::util::Numbers::floatToText(value)); }

void Attributes::set(std::string_view name, int32_t value) { set(name, std::to_string(value)); }

void Attributes::set(std::string_view name, int64_t value) { set(name, std::to_string(value)); }

void Attributes::set(std::string_view name, std::string_view value) {
    const Lock guard = lock();
    const auto it = values_.find(name);
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(name), std::string(value));
    }
}

void Attributes::set(std::string_view name, const std::string& value) { set(name, std::string_view(value)); }

void Attributes::set(std::string_view name, const char* value) { set(name, std::string_view(value ? value : "")); }

void Attributes::set(std::string_view name, bool value) { set(name, std::string_view(value ? "true" : "false")); }

std::optional<std::string> Attributes::getValue(std::string_view name) const {
    const Lock guard = lock();
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool Attributes::hasValue(std::string_view name) const {
    const Lock guard = lock();
    return values_.find(name) != values_.end();
}

bool Attributes::remove(std::string_view name) {
    const Lock guard = lock();
    const auto it = values_.find(name);
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

std::size_t Attributes::size() const {
    const Lock guard = lock();
    return values_.size();
}

bool Attributes::isEmpty() const {
    const Lock guard = lock();
    return values_.empty();
}

Attributes::Values Attributes::values() const {
    const Lock guard = lock();
    return values_;
}

Attributes::~Attributes() {
    if (!childs_) return;
    // Records whose last holder is the one being freed give up their children first; all of
    // them wait in one work list, so a long chain does not free itself by recursion.
    Childs dying = std::move(*childs_);
    childs_.reset();
    while (!dying.empty()) {
        AttributesPtr child = std::move(dying.back());
        dying.pop_back();
        if (child.use_count() != 1) continue;
        const Lock guard = child->lock();
        if (!child->childs_) continue;
        for (auto& grand : *child->childs_) dying.push_back(std::move(grand));
        child->childs_.reset();
    }
}

void Attributes::addChild(const AttributesPtr& child) {
    if (!child) return;
    if (child.get() == this) {
        // A record inside itself would make its text endless and keep itself alive forever.
        kq::core::Log::error("Attributes", "a record cannot be its own child");
        return;
    }
    const Lock guard = lock();
    if (!childs_) {
        childs_.emplace();
        childs_->reserve(kChildCapacity);
    }
    childs_->push_back(child);
}

bool Attributes::hasChilds() const {
    const Lock guard = lock();
    return childs_ && !childs_->empty();
}

Attributes::Childs Attributes::getChilds() const {
    const Lock guard = lock();
    return childs_ ? *childs_ : Childs();
}

void Attributes::putAll(const Values& table) {
    const Lock guard = lock();
    for (const auto& [name, value] : table) values_.insert_or_assign(name, value);
}

void Attributes::putAll(const Attributes& table) {
    // Every value and child of a record is already its own.
    if (this == &table) return;
    const std::scoped_lock both(mutex_, table.mutex_);
    // Both tables are in name order: each insertion is tried just after the previous one.
    auto hint = values_.begin();
    for (const auto& [name, value] : table.values_) {
        hint = std::next(values_.insert_or_assign(hint, name, value));
    }
    if (!table.childs_ || table.childs_->empty()) return;
    if (!childs_) {
        childs_.emplace();
        childs_->reserve(std::max(kChildCapacity, table.childs_->size()));
    }
    // One look-up per child, not one walk of the list per child of the table.
    auto& list = *childs_;
    const std::unordered_set<const Attributes*> moving = [&] {
        std::unordered_set<const Attributes*> out;
        out.reserve(table.childs_->size());
        for (const auto& child : *table.childs_) out.insert(child.get());
        return out;
    }();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&moving](const AttributesPtr& child) { return moving.count(child.get()) != 0; }),
               list.end());
    for (const auto& child : *table.childs_) {
        if (child.get() != this) list.push_back(child);
    }
}

std::size_t Attributes::putUnder(const std::vector<AttributesPtr>& under) {
    const Lock guard = lock();
    std::size_t entries = 0;
    for (const auto& record : under) {
        if (!record || record.get() == this) continue;
        const Lock source = record->lock();
        auto hint = values_.begin();
        for (const auto& [name, value] : record->values_) {
            hint = std::next(values_.try_emplace(hint, name, value));
            ++entries;
        }
    }
    // The new list, built from its end: this record's children, then the last record's
    // (without those a later list holds), ... then the first record's.
    std::unordered_set<const Attributes*> later;
    Childs reversed;
    const auto takeList = [&](const Childs& list, bool own) {
        std::vector<const AttributesPtr*> kept;
        kept.reserve(list.size());
        for (const auto& child : list) {
            if (child && child.get() != this && (own || later.count(child.get()) == 0)) kept.push_back(&child);
        }
        for (auto at = kept.rbegin(); at != kept.rend(); ++at) reversed.push_back(**at);
        for (const auto& child : list) later.insert(child.get());
        entries += list.size();
    };
    if (childs_) takeList(*childs_, true);
    bool any = false;
    for (const auto& record : under) {
        if (!record || record.get() == this) continue;
        const Lock source = record->lock();
        if (!record->childs_ || record->childs_->empty()) continue;
        any = true;
        takeList(*record->childs_, false);
    }
    if (!any) return entries;
    if (!childs_) childs_.emplace();
    childs_->assign(reversed.rbegin(), reversed.rend());
    return entries;
}

void Attributes::clear() {
    const Lock guard = lock();
    values_.clear();
    childs_.reset();
}

std::string Attributes::toString() const {
    // Written with a work stack instead of a recursion: a record may nest as deep as its
    // templates make it. Each frame is one record whose children are being written.
    struct Frame {
        const Attributes* record;
        Childs childs;
        std::size_t next = 0;
    };
    std::string out;
    std::vector<Frame> stack;
    std::unordered_set<const Attributes*> path;
    const auto open = [&](const Attributes* record) {
        // Copy under the lock and write the children outside it: only one record's lock is
        // held at a time, so texts of records that share children never wait on each other.
        Values values;
        Childs childs;
        {
            const Lock guard = record->lock();
            values = record->values_;
            if (record->childs_) childs = *record->childs_;
        }
        out += '{';
        bool first = true;
        for (const auto& [name, value] : values) {
            if (!first) out += ", ";
            first = false;
            out += name;
            out += '=';
            out += value;
        }
        out += '}';
        path.insert(record);
        stack.push_back(Frame{record, std::move(childs)});
    };
    open(this);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next > 0) out += ']';  // the previous child's text is complete
        if (top.next == top.childs.size()) {
            path.erase(top.record);
            stack.pop_back();
            continue;
        }
        const Attributes* child = top.childs[top.next++].get();
        out += " +[";
        if (child == nullptr) continue;
        if (path.count(child) != 0) {
            // A record that contains itself further down: written once, not endlessly.
            out += "(this record)";
            continue;
        }
        open(child);
    }
    return out;
}

int32_t Attributes::textHash(const AttributesPtr& record, TextHashes* known) {
    using Hash = util::Utf16::Hash;
    if (!record) return Hash().value();
    TextHashes own;
    TextHashes& texts = known != nullptr ? *known : own;
    if (const auto seen = texts.find(record); seen != texts.end()) return seen->second.value();
    // The walk of toString, each record's text kept as its hash. A frame is one record whose
    // children are being taken; `placed` marks a text that holds "(this record)", which
    // depends on the path to it and so is not kept.
    struct Frame {
        AttributesPtr record;
        Childs childs;
        std::size_t next = 0;
        Hash text;
        bool placed = false;
    };
    std::vector<Frame> stack;
    std::unordered_set<const Attributes*> path;
    const auto open = [&](const AttributesPtr& r) {
        Frame frame{r, {}, 0, {}, false};
        {
            // One record's lock at a time, as toString takes them.
            const Lock guard = r->lock();
            frame.text.append("{");
            bool first = true;
            for (const auto& [name, value] : r->values_) {
                if (!first) frame.text.append(", ");
                first = false;
                frame.text.append(name).append("=").append(value);
            }
            frame.text.append("}");
            if (r->childs_) frame.childs = *r->childs_;
        }
        path.insert(r.get());
        stack.push_back(std::move(frame));
    };
    open(record);
    while (true) {
        Frame& top = stack.back();
        if (top.next == top.childs.size()) {
            Frame done = std::move(top);
            stack.pop_back();
            path.erase(done.record.get());
            if (!done.placed) texts.emplace(done.record, done.text);
            if (stack.empty()) return done.text.value();
            Frame& parent = stack.back();
            parent.text.append(done.text).append("]");
            parent.placed = parent.placed || done.placed;
            continue;
        }
        const AttributesPtr child = top.childs[top.next++];
        top.text.append(" +[");
        if (!child) {
            top.text.append("]");
        } else if (path.count(child.get()) != 0) {
            // As toString writes a record that contains itself further down.
            top.text.append("(this record)]");
            top.placed = true;
        } else if (const auto seen = texts.find(child); seen != texts.end()) {
            top.text.append(seen->second).append("]");
        } else {
            open(child);
        }
    }
}

}  // namespace kq::xml
