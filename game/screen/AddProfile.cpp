#include "game/screen/AddProfile.h"

#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/ivo/VOEditBox.h"

namespace game::vn::screen {

using kq::event::KeyEvent;

AddProfile::AddProfile() : XMLScreen(FILE) {}

void AddProfile::init() {
    XMLScreen::init();
    if (const auto cancel = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName("cancel"))) {
        cancel->setEnabled(anyProfile());
    }
}

bool AddProfile::anyProfile() {
    const auto storage = kq::engine::Storage::getInstance();
    return storage && !storage->getProfiles().empty();
}

std::shared_ptr<kq::ivo::VOEditBox> AddProfile::nameBox() {
    return std::dynamic_pointer_cast<kq::ivo::VOEditBox>(getByName("name"));
}

void AddProfile::openField() {
    if (closed() || !visible()) {
        return;
    }
    const auto manager = kq::engine::ScreenManager::getInstance();
    if (manager && manager->top().get() != this) {
        return;
    }
    if (const auto box = nameBox(); box && !box->isActive()) {
        box->activate();
    }
}

void AddProfile::update(int64_t dt) {
    XMLScreen::update(dt);
    openField();
}

void AddProfile::cancel() {
    if (anyProfile()) {
        close();
    } else {
        openField();
    }
}

bool AddProfile::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    // Keys reach the dialog only while the field is closed; Escape then goes back as Cancel.
    if (const auto key = std::dynamic_pointer_cast<KeyEvent>(event);
        key && key->getID() == KeyEvent::KEY_RELEASED && key->getKeyCode() == KeyEvent::VK_ESCAPE &&
        visible() && !closed()) {
        cancel();
        return true;
    }
    return XMLScreen::dispatch(event);
}

bool AddProfile::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    switch (event->getID()) {
        case EVENT_FIELD:
            openField();
            return true;
        case EVENT_CANCEL:
            cancel();
            return true;
        case EVENT_ACCEPT:
            // An empty name is no profile: the player types on. A name goes to the opener.
            if (kq::engine::Storage::get("User", "profile", "").empty()) {
                openField();
                return true;
            }
            return XMLScreen::process(event);
        default:
            return XMLScreen::process(event);
    }
}

void AddProfile::deleteScreen() {
    // A field left open over a closed dialog would take every key of the screens below.
    if (const auto box = nameBox(); box && box->isActive()) {
        box->deactivate();
    }
    XMLScreen::deleteScreen();
}

}  // namespace game::vn::screen
