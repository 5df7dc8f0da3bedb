/*
 * Keeps one process-wide record of the mouse pointer: the installed service, the scope cursors
 * load from, the finished cursor objects and the name shown last. A request by name is compared
 * with that last name, then served from the cache or built through the scope and the element
 * factory, and handed to the service. One mutex guards these cursor fields and is released before
 * the service, the factory or a scope lookup is called. Showing a pointer needs an installed
 * service, while CreateCursor does not ask for one.
 */
#include "engine/engine/CursorManager.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/engine/ServiceInstance.h"
#include "engine/util/Ascii.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"

namespace kq::engine {

namespace {

// The facade's process-wide state; the cache is a synchronised table.
struct Cursors {
    ServiceInstance<CursorManager> instance;
    std::mutex mutex;
    DataResPtr res = std::make_shared<DataRes>("cursors");
    std::unordered_map<std::string, CursorManager::VObjectPtr> map;
    CursorManager::VObjectPtr defaultCursor;
    std::optional<std::string> last;
};

Cursors& cursorState() {
    static Cursors cursors;
    return cursors;
}

// The length test comes first because a shorter name would make the unsigned subtraction wrap and
// substr throw. "hand" gives "hand.png", "hand.PNG" stays as it is, and "png" gives "png.png".
std::string imageName(const std::string& name) {
    const std::string ext = ".png";
    const bool hasExt = name.size() >= ext.size() &&
                        util::Ascii::equalsIgnoreCase(
                            std::string_view(name).substr(name.size() - ext.size()), ext);
    return hasExt ? name : name + ext;
}

}  // namespace

void CursorManager::Init(std::shared_ptr<CursorManager> manager) {
    cursorState().instance.set(std::move(manager));
}

void CursorManager::Init(DataResPtr scope) {
    auto& s = cursorState();
    std::lock_guard lock(s.mutex);
    // The stored scope is thus never null. Cursors cached before the change stay in the cache.
    s.res = scope ? std::move(scope) : std::make_shared<DataRes>();
}

void CursorManager::Reset() {
    auto& s = cursorState();
    s.instance.reset();
    std::lock_guard lock(s.mutex);
    s.res = std::make_shared<DataRes>();
    s.map.clear();
    s.defaultCursor.reset();
    s.last.reset();
}

std::shared_ptr<CursorManager> CursorManager::getInstance() { return cursorState().instance.get(); }

DataResPtr CursorManager::getDataRes() {
    auto& s = cursorState();
    std::lock_guard lock(s.mutex);
    return s.res;
}

CursorManager::VObjectPtr CursorManager::CreateCursor(const std::string& name,
                                                      const DataResPtr& scope) {
    auto& s = cursorState();
    {
        // The key is the name alone, so a cached cursor is answered whatever the scope, even a
        // null one. The lock ends with this block, so two threads may build the same cursor and
        // the later store replaces the earlier.
        std::lock_guard lock(s.mutex);
        const auto it = s.map.find(name);
        if (it != s.map.end()) {
            return it->second;
        }
    }
    if (!scope) {
        core::Log::warning("CursorManager : no resource scope for cursor " + name);
        return nullptr;
    }
    VObjectPtr cursor;
    if (const auto ref = scope->getRefData(name)) {
        // The record is shared with the scope's table, so a class set here is still there at the
        // next lookup.
        if (!ref->hasValue("class")) {
            ref->set("class", "image");
        }
        // An unregistered class or a failed creation (logged there) falls through to the image.
        cursor = xml::VOFactory::Create(*ref, scope);
    }
    if (!cursor) {
        const std::string file = imageName(name);
        // Loaded (and cached in the scope) first, so a missing image gives no cursor at all;
        // the image object then takes it from the scope's cache.
        if (!scope->getImage(file, true)) {
            return nullptr;
        }
        xml::Attributes record;
        record.set("src", file);
        cursor = xml::VOFactory::Create("image", record, scope);
    }
    if (cursor) {
        std::lock_guard lock(s.mutex);
        s.map[name] = cursor;
    }
    return cursor;
}

void CursorManager::SetCursor(const std::string& name) { SetCursor(name, getDataRes()); }

void CursorManager::SetCursor(const std::string& name, const DataResPtr& scope) {
    auto& s = cursorState();
    {
        std::lock_guard lock(s.mutex);
        // An empty optional equals no string, so the first call goes on even for an empty name.
        if (s.last == name) {
            return;
        }
    }
    const auto manager = getInstance();
    if (!manager) {
        // Not remembered: the name is shown once a manager is installed.
        core::Log::warning("CursorManager not initialized, cursor " + name + " not shown");
        return;
    }
    // CreateCursor locks the same non-recursive mutex, so it must not be held here.
    manager->setCursor(CreateCursor(name, scope));
    std::lock_guard lock(s.mutex);
    s.last = name;
}

void CursorManager::SetCursors(bool on) {
    if (const auto manager = getInstance()) {
        manager->setCursors(on);
    } else {
        core::Log::warning("CursorManager not initialized");
    }
}

void CursorManager::SetDefaultCursor(VObjectPtr cursor) {
    auto& s = cursorState();
    std::lock_guard lock(s.mutex);
    s.defaultCursor = std::move(cursor);
}

CursorManager::VObjectPtr CursorManager::getDefaultCursor() {
    auto& s = cursorState();
    std::lock_guard lock(s.mutex);
    return s.defaultCursor;
}

void CursorManager::SetDefaultCursor() {
    VObjectPtr cursor;
    {
        auto& s = cursorState();
        std::lock_guard lock(s.mutex);
        // Copied out so that the service is called without the lock and may itself use the static
        // functions.
        cursor = s.defaultCursor;
    }
    const auto manager = getInstance();
    if (!manager) {
        core::Log::warning("CursorManager not initialized");
        return;
    }
    if (cursor) {
        manager->setCursor(cursor);
    } else {
        manager->setDefaultCursor();
    }
}

}  // namespace kq::engine
