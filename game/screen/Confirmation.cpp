/*
 * Asks yes/no questions through one dialog that is kept and reused. getInstance() builds it on
 * first use and sets it to the exit question; a caller then constructs its own confirm object,
 * which sets the label, and registers it. Key releases reach dispatch() and button events reach
 * process(), and both hand the answer to the registered object. That object closes the dialog or
 * quits through its weak link back to it.
 */
#include "game/screen/Confirmation.h"

#include "engine/core/Log.h"
#include "engine/engine/DataRes.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/ivo/Stateable.h"
#include "engine/vo/VOLocaleString.h"
#include "game/screen/ScreenSounds.h"

namespace game::vn::screen {

using kq::event::KeyEvent;

namespace {

std::shared_ptr<Confirmation>& shared() {
    static std::shared_ptr<Confirmation> instance;
    return instance;
}

}  // namespace

// ---- confirm objects ----

Confirmation::ConfirmObject::ConfirmObject(const std::shared_ptr<Confirmation>& confirmation, const std::string& textId)
    : confirmation_(confirmation) {
    if (confirmation) {
        confirmation->setLabel(textId);
    }
}

void Confirmation::ConfirmObject::onNoPressed() { closeDialog(); }

void Confirmation::ConfirmObject::closeDialog() const {
    if (const auto dialog = confirmation()) {
        dialog->close();
    }
}

Confirmation::ExitConfirm::ExitConfirm(const std::shared_ptr<Confirmation>& confirmation)
    : ConfirmObject(confirmation, "confirm.exit") {}

void Confirmation::ExitConfirm::onYesPressed() {
    // The lock keeps the dialog alive through both calls, even if closing drops other references
    // to it.
    if (const auto dialog = confirmation()) {
        dialog->closeAll();
        dialog->quit();
    }
}

// ---- the dialog ----

Confirmation::Confirmation(std::string fileName) : XMLScreen(std::move(fileName)) {}

std::shared_ptr<Confirmation> Confirmation::getInstance() {
    auto& instance = shared();
    if (!instance) {
        instance = std::make_shared<Confirmation>(FILE);
        instance->init(std::make_shared<kq::engine::DataRes>());
        instance->init();
    }
    // Done on every call, not just the first: calling this while another question is open replaces
    // that question's label and answers. The description has to be loaded by now, as the
    // constructor looks up "confirm-label".
    instance->registerConfirmObject(std::make_shared<ExitConfirm>(instance));
    return instance;
}

// Drops only the shared reference: a holder elsewhere keeps the old dialog, while the next
// getInstance() builds a new one.
void Confirmation::Reset() { shared().reset(); }

void Confirmation::init() {
    if (loaded) {
        return;
    }
    loaded = true;
    XMLScreen::init();
}

void Confirmation::registerConfirmObject(std::shared_ptr<ConfirmObject> object) {
    confirmObject = std::move(object);
    // The one dialog is reused: a new question shows both answers plain, not the last
    // one pressed as still pressed.
    for (const char* name : {"yes", "no"}) {
        // A disabled button is left in its state, as setting ACTIVE would change it.
        if (const auto button = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName(name));
            button && button->enabled()) {
            button->getHandler()->set(kq::ivo::Stateable::State::ACTIVE, button.get());
        }
    }
}

void Confirmation::setLabel(const std::string& textId) {
    if (const auto label = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(getByName("confirm-label"))) {
        label->setName(textId);
    }
}

bool Confirmation::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    if (const auto key = std::dynamic_pointer_cast<KeyEvent>(event);
        key && key->getID() == KeyEvent::KEY_RELEASED &&
        (key->getKeyCode() == KeyEvent::VK_BACK_SPACE || key->getKeyCode() == KeyEvent::VK_ESCAPE)) {
        // The object may replace itself or close the dialog: keep it for the call.
        if (const auto object = confirmObject) {
            object->onNoPressed();
        }
        // The key is used up even when no confirm object is registered.
        return true;
    }
    return XMLScreen::dispatch(event);
}

bool Confirmation::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    // A copy, so that the object survives its own answer if the handler registers another one.
    const auto object = confirmObject;
    switch (event->getID()) {
        case 100:
            ScreenSounds::hoverIfHighlighted(this, event);
            return true;
        case EVENT_YES:
            ScreenSounds::click(this);
            if (object) {
                object->onYesPressed();
            }
            return true;
        case EVENT_NO:
            ScreenSounds::click(this);
            if (object) {
                object->onNoPressed();
            }
            return true;
        default:
            // 0 closes the dialog, -1 quits.
            return XMLScreen::process(event);
    }
}

}  // namespace game::vn::screen
