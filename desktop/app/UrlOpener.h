#pragma once

#include <string>

namespace kq::core {
class Object;
}

namespace kq::desktop::app {

// Opens a web address in the desktop's browser. Only http and https addresses are opened; the
// address is one argument of the opener, so no shell ever reads it.
class UrlOpener {
public:
    UrlOpener() = delete;
    // False (logged as from `source`) for any other address or when the opener cannot start.
    static bool open(const std::string& url, const kq::core::Object* source);
};

}  // namespace kq::desktop::app
