#pragma once

#include "engine/font/Font.h"

namespace kq::font {

// A font rendered by the platform.
class SystemFont : public Font {
public:
    // The platform font behind this one (opaque to the engine; only the desktop reads it).
    virtual const void* getNative() const = 0;
};

}  // namespace kq::font
