#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace kq::ivo {
class IVObject;
}

namespace kq::vo {

class VObject;

// Anything that holds visual objects: the list, the tile grid and the screen.
class VOContainer {
public:
    virtual ~VOContainer() = default;

    virtual bool add(const std::shared_ptr<VObject>& vo) = 0;
    // Null when nothing below has that numeric id.
    virtual std::shared_ptr<VObject> getByID(int32_t id) = 0;
    // getByID of the 32-bit string hash of the name.
    virtual std::shared_ptr<VObject> getByName(std::string_view name) = 0;
    virtual std::shared_ptr<ivo::IVObject> getFocus() = 0;
    // The object added last, or null.
    virtual std::shared_ptr<VObject> last() = 0;
    virtual bool remove(const std::shared_ptr<VObject>& vo) = 0;
    virtual void setFocus(const std::shared_ptr<ivo::IVObject>& focus) = 0;

protected:
    VOContainer() = default;
    VOContainer(const VOContainer&) = default;
    VOContainer& operator=(const VOContainer&) = default;
};

}  // namespace kq::vo
