#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

namespace kq::core {

// The root of every shared engine object: what events, queues and lists carry when they
// carry "any object". Shared objects live in std::shared_ptr; back-links are weak.
// Roles (updatable, drawable, ...) are separate interfaces, tested with dynamic casts.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    // Identity by default; value types override both together.
    virtual bool equals(const Object& other) const { return this == &other; }
    virtual int32_t hashCode() const;
    // Short type name and identity hash, for log lines.
    virtual std::string toString() const;

    // The type name without its namespace, as the log writes it.
    std::string shortName() const;
};

using ObjectPtr = std::shared_ptr<Object>;
using ObjectWeak = std::weak_ptr<Object>;

// Demangled type name of an object's dynamic type, with its namespaces.
std::string typeName(const std::type_info& type);
// The same without its namespaces (template arguments keep theirs).
std::string shortTypeName(const std::type_info& type);

}  // namespace kq::core
