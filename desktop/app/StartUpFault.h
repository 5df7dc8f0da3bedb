#pragma once

#include <stdexcept>
#include <string>

namespace kq::desktop::app {

// A fault of the install or of the settings that only the player (or a new install) can
// mend: the packaged settings file is missing, no start screen is named. Start-up ends with
// its text as one plain error line and exit status 1, before anything is written in the
// user folder and before a window opens: a stack trace says nothing about a missing file,
// and a window without a start screen would stay black until closed.
class StartUpFault : public std::runtime_error {
public:
    explicit StartUpFault(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace kq::desktop::app
