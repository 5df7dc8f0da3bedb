#pragma once

#include <optional>
#include <string>

#include "engine/locale/LocaleString.h"

namespace kq::locale {

// Something that holds localised strings by name.
class ILocaleContainer {
public:
    virtual ~ILocaleContainer() = default;

    // The string of that name, or null.
    virtual LocaleStringPtr get(const std::string& name) = 0;
    virtual void set(const std::string& name, const std::string& value,
                     const std::optional<std::string>& font) = 0;
};

}  // namespace kq::locale
