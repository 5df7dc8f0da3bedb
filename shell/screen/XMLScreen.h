#pragma once

#include <optional>
#include <string>

#include "engine/screen/Screen.h"

namespace game::screen {

// A screen whose content is one screen description file, read when the screen is
// initialised. Most screens of the shell and of the game derive from it.
class XMLScreen : public kq::screen::Screen {
public:
    // A screen that reads no file.
    XMLScreen() = default;
    explicit XMLScreen(std::string fileName) : xmlFileName(std::move(fileName)) {}
    ~XMLScreen() override = default;

    using Screen::init;
    // Reads the file (a missing one leaves the screen empty), then takes the parameter
    // "cursor" as the screen's default cursor (none: the default cursor).
    void init() override;

    const std::optional<std::string>& getXMLFileName() const { return xmlFileName; }

protected:
    std::optional<std::string> xmlFileName;
};

}  // namespace game::screen
