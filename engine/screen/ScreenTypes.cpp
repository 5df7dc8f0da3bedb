/*
 * Holds one process-wide map from type name to screen constructor, which every function here
 * reaches through registry() and reads or changes under its mutex.
 */
#include "engine/screen/ScreenTypes.h"

#include <exception>
#include <map>
#include <mutex>

#include "engine/core/Exception.h"
#include "engine/screen/Screen.h"

namespace kq::screen {

namespace {

struct TypeRegistry {
    std::mutex mutex;
    std::map<std::string, ScreenTypes::Constructor> types;
};

TypeRegistry& registry() {
    // Built on the first call, so add() also works from another file's static initialisers.
    static TypeRegistry r;
    return r;
}

}  // namespace

bool ScreenTypes::add(const std::string& name, Constructor constructor) {
    if (name.empty() || !constructor) {
        return false;
    }
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.types[name] = std::move(constructor);
    return true;
}

bool ScreenTypes::remove(const std::string& name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // erase gives 1 for a registered name and 0 otherwise, so removing a name twice answers true,
    // then false.
    return r.types.erase(name) != 0;
}

bool ScreenTypes::contains(const std::string& name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.types.count(name) != 0;
}

ScreenTypes::ScreenPtr ScreenTypes::create(const std::string& name) {
    // The constructor is copied out and run after the lock is released: the mutex is not
    // recursive, so a screen whose constructor calls contains() or add() would otherwise deadlock.
    Constructor make;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.types.find(name);
        if (it == r.types.end()) {
            throw kq::core::Exception("no screen type named " + name);
        }
        make = it->second;
    }
    ScreenPtr screen;
    try {
        screen = make();
    } catch (const kq::core::Exception&) {
        // Passed on unchanged, without the type name prefix added below.
        throw;
    } catch (const std::exception& e) {
        throw kq::core::Exception("screen type " + name + " failed: " + e.what());
    }
    if (!screen) {
        throw kq::core::Exception("screen type " + name + " made no screen");
    }
    return screen;
}

std::vector<std::string> ScreenTypes::names() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    // The map is sorted, so the names come out in ascending order.
    for (const auto& [name, make] : r.types) {
        out.push_back(name);
    }
    return out;
}

}  // namespace kq::screen
