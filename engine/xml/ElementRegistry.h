#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/util/Ascii.h"

namespace kq::engine {
class DataRes;
}

namespace kq::xml {

class Attributes;

// A table from element name to the function that makes and configures an object of the
// registered type; the element factories are process-wide instances of it. Names are
// matched without regard to ASCII letter case (other bytes, UTF-8 included, match exactly);
// a later registration under a name replaces the earlier one. Synchronised, so lookups from
// any thread are safe, though registration happens on the main thread.
template <class Base>
class ElementRegistry {
public:
    using Ptr = std::shared_ptr<Base>;
    using DataResPtr = std::shared_ptr<kq::engine::DataRes>;
    // Makes a new object and configures it once from the element's record within the scope.
    using Creator = std::function<Ptr(const Attributes&, const DataResPtr&)>;

    // The creator of a type T with a constructor without arguments and an
    // `init(record, scope)`: a new T, configured once.
    template <class T>
    static Creator creatorOf() {
        return [](const Attributes& a, const DataResPtr& res) -> Ptr {
            auto object = std::make_shared<T>();
            object->init(a, res);
            return object;
        };
    }

    static std::string key(std::string_view name) { return kq::util::Ascii::toUpper(name); }

    // Registers `creator` under `name`; an empty creator removes nothing and is ignored.
    void add(std::string_view name, Creator creator) {
        if (!creator) return;
        const std::lock_guard guard(mutex_);
        map_.insert_or_assign(key(name), std::move(creator));
    }

    // The creator registered under `name`, or an empty function.
    Creator get(std::string_view name) const {
        const std::lock_guard guard(mutex_);
        const auto it = map_.find(key(name));
        return it == map_.end() ? Creator() : it->second;
    }

    bool contains(std::string_view name) const {
        const std::lock_guard guard(mutex_);
        return map_.find(key(name)) != map_.end();
    }

    // The registered names, upper-cased, in no particular order.
    std::vector<std::string> names() const {
        const std::lock_guard guard(mutex_);
        std::vector<std::string> out;
        out.reserve(map_.size());
        for (const auto& entry : map_) out.push_back(entry.first);
        return out;
    }

    // A new object of the type registered under `tag`, configured once; null when the name is
    // not registered (silently) or when making or configuring fails (logged as an error from
    // `source`). The creator runs outside the table's lock: configuring an object may create
    // its own children through the same table.
    Ptr create(std::string_view tag, const Attributes& a, const DataResPtr& res,
               const kq::core::Log::Source& source) const {
        const Creator creator = get(tag);
        if (!creator) return nullptr;
        try {
            Ptr object = creator(a, res);
            if (!object) kq::core::Log::error(source, "failed to create element " + std::string(tag));
            return object;
        } catch (const std::exception& e) {
            kq::core::Log::error(source, "failed to create element " + std::string(tag) + ": " + e.what());
        } catch (...) {
            kq::core::Log::error(source, "failed to create element " + std::string(tag));
        }
        return nullptr;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Creator> map_;
};

}  // namespace kq::xml
