#pragma once

#include <memory>

namespace kq::engine {
class DataRes;
}

namespace kq::xml {

class Attributes;

// An object configured from one element of a data file. `init` runs once per element and
// reads every attribute with the field's current value as the default, so only what the
// element gives changes. The record may be a reader's scratch record that is cleared after
// the element: an object that keeps attributes beyond `init` copies them.
class XMLObject {
public:
    virtual ~XMLObject() = default;

    virtual void init(const Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) = 0;

protected:
    XMLObject() = default;
    XMLObject(const XMLObject&) = default;
    XMLObject& operator=(const XMLObject&) = default;
};

}  // namespace kq::xml
