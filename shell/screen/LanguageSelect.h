#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shell/screen/XMLScreen.h"

namespace kq::vo {
class VOList;
}

namespace game::screen {

// A modal list with one button per loaded language; the button of language i raises the
// engine event EVENT_ID_LOCALE + i, which closes the list and selects that language.
class LanguageSelect : public XMLScreen {
public:
    static constexpr const char* DEFAULT_XML = "screens/lang.select.xml";
    static constexpr int32_t EVENT_ID_LOCALE = 1024;
    // The button sheet: three pieces per row, one row per look.
    static constexpr const char* BUTTON_IMAGE = "sysbtn.png";
    static constexpr int32_t BUTTON_COLS = 3;
    static constexpr int32_t BUTTON_ROWS = 2;

    LanguageSelect() : LanguageSelect(DEFAULT_XML) {}
    explicit LanguageSelect(std::string fileName) : XMLScreen(std::move(fileName)) {}
    ~LanguageSelect() override = default;

    using XMLScreen::init;
    // Reads the file, becomes modal and fills the object "list" (or a new list centred on
    // the screen) with a button and a name for each language.
    void init() override;
    using XMLScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;

    const std::shared_ptr<kq::vo::VOList>& getList() const { return list; }

protected:
    std::shared_ptr<kq::vo::VOList> list;
};

}  // namespace game::screen
