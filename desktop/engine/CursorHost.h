#pragma once

#include <memory>

namespace kq::vo {
class VObject;
}

namespace kq::desktop::engine {

// What the desktop cursor service needs from the host application: it keeps and draws the
// cursor object. The host guards its own state; the service calls it on the main thread.
class CursorHost {
public:
    virtual ~CursorHost() = default;

    // Stores `cursor` as the drawn cursor (null: none) and shows it when drawn cursors are on.
    virtual void setCursor(const std::shared_ptr<vo::VObject>& cursor) = 0;
    // Drawn cursors on or off.
    virtual void setCursors(bool on) = 0;

protected:
    CursorHost() = default;
    CursorHost(const CursorHost&) = default;
    CursorHost& operator=(const CursorHost&) = default;
};

}  // namespace kq::desktop::engine
