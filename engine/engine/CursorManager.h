#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/engine/DataRes.h"

namespace kq::vo {
class VObject;
}

namespace kq::engine {

// The pointer service: shows a visual object as the mouse pointer. The desktop layer
// implements it. The static facade keeps the process-wide cursor cache (name -> object), the
// cursor scope (at first one folder, "cursors"), the default cursor and the name set last.
//
// A cursor of a name is, in this order: the cached one; an object made by the element factory
// from the scope's reference definition of that name (one without "class" is given "class" =
// "image"); an image object (the factory's "image" element) of the scope's image name +
// ".png" (or the name itself when it already ends in ".png" in any case), at 0, 0, depth 0, of
// the image's size. A created cursor is cached; a missing one (null) is not.
class CursorManager {
public:
    using VObjectPtr = std::shared_ptr<vo::VObject>;

    CursorManager(const CursorManager&) = delete;
    CursorManager& operator=(const CursorManager&) = delete;
    virtual ~CursorManager() = default;

    // Shows the object as the pointer; null means no custom cursor.
    virtual void setCursor(const VObjectPtr& cursor) = 0;
    // Custom cursors on or off.
    virtual void setCursors(bool on) = 0;
    // Shows the host's default pointer.
    virtual void setDefaultCursor() = 0;

    static void Init(std::shared_ptr<CursorManager> manager);
    // Replaces the cursor scope (null: an empty scope).
    static void Init(DataResPtr scope);
    // Removes the instance, empties the scope (no folders), the cache, the default cursor and
    // the name set last.
    static void Reset();
    static std::shared_ptr<CursorManager> getInstance();
    static DataResPtr getDataRes();

    // The cursor object of that name, or null (see above).
    static VObjectPtr CreateCursor(const std::string& name, const DataResPtr& scope);
    // SetCursor(name, cursor scope).
    static void SetCursor(const std::string& name);
    // Nothing when `name` was the name set last; otherwise shows the created cursor (also
    // null) and remembers the name, so a failed name is not retried until another was set.
    static void SetCursor(const std::string& name, const DataResPtr& scope);
    static void SetCursors(bool on);
    // Stores the default cursor object.
    static void SetDefaultCursor(VObjectPtr cursor);
    // The stored default cursor object, or null.
    static VObjectPtr getDefaultCursor();
    // Shows the stored default cursor, or the host's default pointer when none is stored.
    static void SetDefaultCursor();

protected:
    CursorManager() = default;
};

}  // namespace kq::engine
