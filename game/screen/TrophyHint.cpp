/*
 * Announces a won trophy by turning the number in a trigger's name into a picture, a sign and a
 * text placed in one pane. init finds the pane and has to run before set_trigger, or the pieces
 * are created without being shown. The three pieces stay in members so that the next trigger or
 * the closing click can take exactly those out of the pane again.
 */
#include "game/screen/TrophyHint.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/MouseEvent.h"
#include "engine/util/Numbers.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VObject.h"
#include "engine/xml/VOFactory.h"
#include "game/screen/CloseToOpener.h"
#include "game/screen/ScreenSounds.h"
#include "game/stats/StatsManager.h"
#include "shell/stats/Trigger.h"

namespace game::vn::screen {

using ::game::vn::stats::StatsManager;

// Skips the first four characters without comparing them and needs the whole rest to be a number.
// "awd.12" gives 12; "awd.", "awd.12x" and a number too large for 32 bits give none.
std::optional<int32_t> TrophyHint::trophyId(const std::string& triggerName) {
    std::optional<int32_t> value;
    if (triggerName.size() > 4) {
        int32_t n = 0;
        const char* first = triggerName.data() + 4;
        const char* last = triggerName.data() + triggerName.size();
        const auto [end, ec] = std::from_chars(first, last, n);
        if (ec == std::errc() && end == last) {
            value = n;
        }
    }
    if (!value) {
        kq::core::Log::warning("trophy trigger without a trophy id: " + triggerName);
    }
    return value;
}

void TrophyHint::init() {
    XMLScreen::init();
    trophyPane = std::dynamic_pointer_cast<kq::vo::VOList>(getByName("trophy-pane"));
}

bool TrophyHint::set_trigger(const std::shared_ptr<kq::game::stats::Trigger>& trigger) {
    // Parsed before anything changes, so a null or malformed trigger leaves the trophy on display
    // and its id as they were.
    const auto parsed = trigger ? trophyId(trigger->getName()) : std::nullopt;
    if (!parsed) {
        return false;
    }
    ScreenSounds::play(this, "sound.TrophyUnlock");
    id = *parsed;
    // Must come before the members are overwritten: the old pieces are removed through these
    // pointers and would otherwise stay in the pane under the new ones.
    clearPane();
    // For id 7 the picture is "id--7", the sign "id7" and the text "id---7".
    trophyImage = kq::xml::VOFactory::Create(imageName(id), res_);
    trophySign = kq::xml::VOFactory::Create("aw-sign", res_);
    if (const auto own = kq::xml::VOFactory::Create(signName(id), res_)) {
        // The trophy's own sign replaces the generic one when it exists.
        trophySign = own;
    }
    trophyText = kq::xml::VOFactory::Create("aw-text", res_);
    if (const auto own = kq::xml::VOFactory::Create(textName(id), res_)) {
        trophyText = own;
    }
    if (trophyPane) {
        for (const auto& vo : {trophyImage, trophySign, trophyText}) {
            if (vo) {
                trophyPane->add(vo);
            }
        }
        trophyPane->setVisible(true);
    }
    return true;
}

void TrophyHint::clearPane() {
    if (trophyPane) {
        for (const auto& vo : {trophyImage, trophySign, trophyText}) {
            if (vo) {
                trophyPane->remove(vo);
            }
        }
    }
    // Released even without a pane, so a second call finds nothing to remove.
    trophyImage.reset();
    trophySign.reset();
    trophyText.reset();
}

bool TrophyHint::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    // Both the id and the type must match, so another kind of event with the same number passes on
    // to the base class.
    if (event && event->getID() == kq::event::MouseEvent::MOUSE_CLICKED &&
        std::dynamic_pointer_cast<kq::event::MouseEvent>(event)) {
        StatsManager::set("stats", "trophy_opened", 0.0f);
        clearPane();
        if (trophyPane) {
            trophyPane->setVisible(false);
        }
        closeToOpener(*this);
        return true;
    }
    return XMLScreen::dispatch(event);
}

}  // namespace game::vn::screen
