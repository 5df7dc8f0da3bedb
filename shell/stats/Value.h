#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace kq::game::stats {

// One named statistic: a counter, a flag, a running timer or a trigger's state. Values are
// shared objects: triggers, timers and the game's handlers keep them, also across a reload of
// their set (a value dropped from its set stays valid, it just no longer belongs to it).
// Callers read and write `value` directly.
class Value : public kq::core::Object {
public:
    // A missing name becomes "v" + the object's identity hash, so nameless values differ.
    explicit Value(std::optional<std::string> name);
    Value(std::optional<std::string> name, float value);
    ~Value() override = default;

    // Back to 0.0.
    virtual void reset();

    const std::string& getName() const { return name; }

    // name + "=" + the value's float text.
    std::string toString() const override;

    const std::string name;
    float value = 0.0f;

private:
    std::string nameOf(std::optional<std::string> given) const;
};

using ValuePtr = std::shared_ptr<Value>;

}  // namespace kq::game::stats
