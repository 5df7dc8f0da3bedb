#pragma once

#include <memory>

#include "desktop/engine/CursorHost.h"
#include "engine/engine/CursorManager.h"

namespace kq::desktop::engine {

// The desktop cursor service: hands every request to the host application, which draws the
// cursor. The host is a weak link (the host owns the services, not the other way round);
// once it is gone requests are dropped with a warning.
class CursorManager : public ::kq::engine::CursorManager {
public:
    explicit CursorManager(std::weak_ptr<CursorHost> host);

    // The host's setCursor(cursor).
    void setCursor(const VObjectPtr& cursor) override;
    // The host's setCursors(on).
    void setCursors(bool on) override;
    // The host's setCursor with the cursor service's default cursor (null when none is set).
    void setDefaultCursor() override;

private:
    std::shared_ptr<CursorHost> host() const;

    std::weak_ptr<CursorHost> host_;
};

}  // namespace kq::desktop::engine
