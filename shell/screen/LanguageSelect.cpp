/*
 * Builds a language menu in code and applies the choice. init() gives each language a button whose
 * event id encodes its position in LocaleManager's list; process() turns that id back into a
 * position, closes the screen and sets the locale. Both fetch the list anew, so its order must not
 * change in between.
 */
#include "shell/screen/LanguageSelect.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/LocaleManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/KQEvent.h"
#include "engine/image/FramedImage.h"
#include "engine/locale/Locale.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOString.h"
#include "engine/vo/VTiledButton.h"

namespace game::screen {

using kq::engine::LocaleManager;
using kq::engine::ScreenManager;

void LanguageSelect::init() {
    XMLScreen::init();
    setModal(true);

    list = std::dynamic_pointer_cast<kq::vo::VOList>(getByName("list"));
    if (!list) {
        list = std::make_shared<kq::vo::VOList>(ScreenManager::screenX(0.5f), ScreenManager::screenY(0.5f), 1, 0, 0);
        list->setAlign(0.5f, 0.5f);
        add(list);
    }

    // Stays null when there is no resource scope or image, or when cutting the sheet throws; the
    // loop below still adds a button and a name per language.
    kq::image::FramedImagePtr frames;
    if (const auto& scope = getDataRes()) {
        if (const auto image = scope->getImage(BUTTON_IMAGE, true)) {
            try {
                frames = std::make_shared<kq::image::FramedImage>(image, BUTTON_COLS, BUTTON_ROWS);
            } catch (const std::exception& e) {
                kq::core::Log::error(this, e);
            }
        }
    }
    const int32_t width = kq::util::Numbers::toInt(static_cast<float>(ScreenManager::getScreenWidth()) * 0.5f);
    // Rows are one and a half button heights apart: a height of 40 gives a step of 60.
    const int32_t step = frames ? 3 * frames->getHeight() / 2 : 0;

    const auto current = LocaleManager::locale();
    const auto languages = LocaleManager::getList();
    int32_t y = 0;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const auto& language = languages[i];
        // The third language (i = 2) gets 1026, from which process() recovers 2.
        const int32_t id = EVENT_ID_LOCALE + static_cast<int32_t>(i);

        // A shared_ptr has to own the button, because weak_from_this() below would otherwise give
        // an empty pointer.
        auto button = std::make_shared<kq::vo::VTiledButton>();
        button->move(0, y, 1);
        button->setID(id);
        // The tiled button shares the sheet's two rows among the four states.
        button->setFrames(frames, BUTTON_COLS * BUTTON_ROWS);
        button->setWidth(width);
        button->setAlign(0.5f, 0.5f);
        // Made in code, the button has no event of its own: it raises its object id.
        button->setEvent(std::make_shared<kq::event::KQEvent>(button->weak_from_this(), id));
        list->add(button);
        if (language == current) {
            list->setFocus(button);
        }

        // Above the button (equal z would let the later one be drawn first, under it).
        auto name = std::make_shared<kq::vo::VOString>(0, y, 2);
        name->setAlign(0.5f, 0.5f);
        // The font comes from the listed language, not from the current one.
        name->set(language->getFontText(), language->getName(), {});
        name->invalidate();
        list->add(name);

        kq::core::Log::note(this, "add " + language->toString());
        y += step;
    }
}

bool LanguageSelect::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    if (!event) {
        return false;
    }
    const int32_t id = event->getID();
    // The whole range from 1024 up is taken here: even an id past the last language closes the
    // screen and counts as handled.
    if (id >= EVENT_ID_LOCALE) {
        close();
        const auto languages = LocaleManager::getList();
        // The test above rules out a negative difference, which would wrap to a huge index, so
        // only the upper bound is left to check.
        const auto index = static_cast<std::size_t>(id - EVENT_ID_LOCALE);
        if (index < languages.size()) {
            LocaleManager::setLocale(languages[index], true);
        } else {
            kq::core::Log::warning(this, "no language for event " + std::to_string(id));
        }
        return true;
    }
    return XMLScreen::process(event);
}

}  // namespace game::screen
