#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace kq::util {

// The ordering role of an object: what sorted lists and list sorting compare by (z order
// for visual objects, score for hall-of-fame records). Implemented next to kq::core::Object;
// lists find it with a dynamic cast.
class Comparable {
public:
    Comparable() = default;
    Comparable(const Comparable&) = default;
    Comparable& operator=(const Comparable&) = default;
    virtual ~Comparable();

    // Negative: this comes first; 0: equal rank; positive: this comes after `other`.
    virtual int32_t compareTo(const core::Object& other) const = 0;

    // Orders two objects by the first one's compareTo. Absent objects (null) come before
    // every object; an object that is not Comparable fails with kq::core::Exception, as
    // such a list is a programming error that must not go unnoticed.
    static int32_t compare(const core::Object* a, const core::Object* b);
};

}  // namespace kq::util
