#pragma once

#include <string>

#include "engine/core/Object.h"

namespace kq::event {

// The root of all events: who raised it, plus one object of free use.
// The source is a back-link: the event never keeps its raiser alive.
class EventObject : public kq::core::Object {
public:
    explicit EventObject(kq::core::ObjectWeak source);
    ~EventObject() override = default;

    // The free-use object; null unless set.
    virtual kq::core::ObjectPtr getData() const;
    // The raiser, or null when there is none or it is gone.
    virtual kq::core::ObjectPtr getSource() const;
    virtual void setData(kq::core::ObjectPtr data);

    // The type's full name + "[source=" + the source's text + "]".
    std::string toString() const override;

protected:
    // The source's text for log lines: its toString(), or "null".
    std::string sourceText() const;

    kq::core::ObjectWeak source_;
    kq::core::ObjectPtr data_;
};

}  // namespace kq::event
