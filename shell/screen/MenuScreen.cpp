/*
 * Adds the behaviour shared by menus on top of the XML screen: a key to go back and, on request,
 * the reset of buttons that still look pressed. Events enter through dispatch(), which may run the
 * reset on the way and takes only the two back keys. The reset walks the screen's object tree
 * recursively and is off until a screen sets releaseOnReturn_.
 */
#include "shell/screen/MenuScreen.h"

#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/ivo/IVOHandler.h"
#include "engine/ivo/Stateable.h"
#include "engine/ivo/VListButton.h"
#include "engine/ivo/VRadioList.h"
#include "engine/vo/VButton.h"
#include "engine/vo/VCheckBox.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VSlider.h"

namespace game::screen {

using kq::event::KeyEvent;

namespace {

using State = kq::ivo::Stateable::State;

// The casts go from general to specific, because a radio list also passes the VListButton test,
// and a check box or slider may pass the VButton one.
bool plainButton(const kq::ivo::IVObject* o) {
    if (dynamic_cast<const kq::ivo::VListButton*>(o) != nullptr) {
        return dynamic_cast<const kq::ivo::VRadioList*>(o) == nullptr;
    }
    return dynamic_cast<const kq::vo::VButton*>(o) != nullptr &&
           dynamic_cast<const kq::vo::VCheckBox*>(o) == nullptr && dynamic_cast<const kq::vo::VSlider*>(o) == nullptr;
}

void release(const std::shared_ptr<kq::vo::VOList>& list) {
    for (int32_t i = 0; list && i < list->size(); ++i) {
        const auto child = list->get(i);
        // A radio group's members keep the group's choice.
        if (dynamic_cast<const kq::ivo::VRadioList*>(child.get()) != nullptr) {
            // Skips the whole group, so the recursion below never reaches its members.
            continue;
        }
        if (auto* button = dynamic_cast<kq::ivo::IVObject*>(child.get());
            button != nullptr && plainButton(button) && button->getState() == static_cast<int32_t>(State::SELECTED)) {
            // Goes through the button's handler rather than setting the state on the button
            // directly.
            button->getHandler()->set(State::ACTIVE, button);
        }
        // A child that is no list casts to null, which ends the loop at once.
        release(std::dynamic_pointer_cast<kq::vo::VOList>(child));
    }
}

}  // namespace

void MenuScreen::releasePressedButtons() { release(getVOList()); }

bool MenuScreen::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    if (const auto focus = std::dynamic_pointer_cast<kq::event::FocusEvent>(event);
        releaseOnReturn_ && focus && focus->getID() == kq::event::FocusEvent::TYPE::GET && focus->getSource().get() == this) {
        // Does not take the event: it still reaches the screen base below.
        releasePressedButtons();
    }
    if (const auto key = std::dynamic_pointer_cast<KeyEvent>(event);
        key && key->getID() == KeyEvent::KEY_RELEASED &&
        (key->getKeyCode() == KeyEvent::VK_BACK_SPACE || key->getKeyCode() == KeyEvent::VK_ESCAPE)) {
        close();
        return true;
    }
    return XMLScreen::dispatch(event);
}

bool MenuScreen::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    // The screen's own ids: 0 closes the menu, -1 quits the game.
    return XMLScreen::process(event);
}

bool MenuScreen::process(const std::shared_ptr<kq::event::FocusEvent>&) { return false; }

}  // namespace game::screen
