#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace kq::core {

int32_t Object::hashCode() const {
    const auto bits = reinterpret_cast<std::uintptr_t>(this);
    return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32)));
}

std::string Object::toString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(hashCode()));
    return shortName() + "@" + buf;
}

std::string Object::shortName() const {
    std::string name = typeName(typeid(*this));
    const auto cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

std::string typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace kq::core
