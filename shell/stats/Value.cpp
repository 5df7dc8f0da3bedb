#include "shell/stats/Value.h"

#include <utility>

#include "engine/util/Numbers.h"

namespace kq::game::stats {

Value::Value(std::optional<std::string> name) : Value(std::move(name), 0.0f) {}

Value::Value(std::optional<std::string> name, float value) : name(nameOf(std::move(name))), value(value) {}

std::string Value::nameOf(std::optional<std::string> given) const {
    if (given) return std::move(*given);
    // The identity hash, not a value hash a subclass might define.
    return "v" + std::to_string(kq::core::Object::hashCode());
}

void Value::reset() { value = 0.0f; }

std::string Value::toString() const { return name + "=" + util::Numbers::floatToText(value); }

}  // namespace kq::game::stats
