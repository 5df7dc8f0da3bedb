/*
 * Passes cursor requests to the host application, locking the weak link anew for each one. The
 * strong pointer from host() keeps the host alive until its call returns.
 */
#include "desktop/engine/CursorManager.h"

#include "engine/core/Log.h"

namespace kq::desktop::engine {

CursorManager::CursorManager(std::weak_ptr<CursorHost> host) : host_(std::move(host)) {}

std::shared_ptr<CursorHost> CursorManager::host() const {
    auto host = host_.lock();
    if (!host) {
        kq::core::Log::warning(this, "no host application, cursor request dropped");
    }
    return host;
}

void CursorManager::setCursor(const VObjectPtr& cursor) {
    if (const auto h = host()) {
        h->setCursor(cursor);
    }
}

void CursorManager::setCursors(bool on) {
    if (const auto h = host()) {
        h->setCursors(on);
    }
}

void CursorManager::setDefaultCursor() {
    // The default cursor is looked up only once a host is known to exist.
    if (const auto h = host()) {
        h->setCursor(getDefaultCursor());
    }
}

}  // namespace kq::desktop::engine
