#pragma once

#include <memory>
#include <string_view>

namespace kq::engine {
class DataRes;
}
namespace kq::vo {
class VObject;
}

namespace kq::xml {

class Attributes;

// An object that makes the visual objects of the elements below it (a screen or container
// that builds its own children). The screen builder asks it before the element-name registry.
class IVOFactory {
public:
    virtual ~IVOFactory() = default;

    // A new object for the element `tag`, configured once from `a`; null when this factory
    // has nothing for the tag.
    virtual std::shared_ptr<kq::vo::VObject> create(std::string_view tag, const Attributes& a,
                                                    const std::shared_ptr<kq::engine::DataRes>& res) = 0;

protected:
    IVOFactory() = default;
    IVOFactory(const IVOFactory&) = default;
    IVOFactory& operator=(const IVOFactory&) = default;
};

}  // namespace kq::xml
