/*
 * Builds the text that names an object in log lines: toString joins the hash in hex to shortName,
 * which has typeName demangle the dynamic type and then cuts off the namespaces.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace kq::core {

int32_t Object::hashCode() const {
    const auto bits = reinterpret_cast<std::uintptr_t>(this);
    // Folds the high half of the address into the low one, so both take part in the 32 bits:
    // 0x7f0012345678 gives 0x12342978.
    return static_cast<int32_t>(static_cast<uint32_t>(bits ^ (bits >> 32)));
}

std::string Object::toString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(hashCode()));
    return shortName() + "@" + buf;
}

std::string Object::shortName() const { return shortTypeName(typeid(*this)); }

std::string shortTypeName(const std::type_info& type) {
    const std::string name = typeName(type);
    // The last "::" outside template arguments, parameter lists and the like; so
    // "kq::util::Vector<kq::core::Object>" gives "Vector<kq::core::Object>" and
    // "(anonymous namespace)::Probe" gives "Probe".
    std::size_t cut = 0;
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if ((c == '>' || c == ')' || c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            cut = i + 2;
            ++i;
        }
    }
    return name.substr(cut);
}

std::string typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // A name that cannot be demangled falls back to type.name() unchanged. The demangler's buffer
    // comes from malloc, hence std::free as its deleter.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace kq::core
