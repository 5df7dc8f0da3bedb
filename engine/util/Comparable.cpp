/*
 * Settles null operands first, then dispatches to the left object's compareTo.
 */
#include "engine/util/Comparable.h"

#include "engine/core/Exception.h"

namespace kq::util {

Comparable::~Comparable() = default;

int32_t Comparable::compare(const core::Object* a, const core::Object* b) {
    if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
    // Only a is checked here; judging b's type is left to compareTo.
    const auto* ordered = dynamic_cast<const Comparable*>(a);
    if (ordered == nullptr) throw core::Exception(a->toString() + " is not comparable");
    return ordered->compareTo(*b);
}

}  // namespace kq::util
