/*
 * Journals the calls a screen receives and runs the test's hooks around the Screen base. Notes are
 * written first, so anything the base or a hook logs to the same journal comes after them.
 */
#include "tests/support/ProbeScreen.h"

#include "engine/event/Event.h"
#include "engine/event/FocusEvent.h"
#include "engine/event/KQEvent.h"
#include "engine/event/UpEvent.h"

namespace kq::test {

ProbeScreen::ProbeScreen(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}

void ProbeScreen::note(const std::string& text) {
    // With a null journal notes are dropped, but hooks still run.
    if (journal_ != nullptr) {
        journal_->push_back(name_ + " " + text);
    }
}

void ProbeScreen::init() {
    note("init");
    if (onInit) {
        onInit(*this);
    }
}

void ProbeScreen::start() {
    note("start");
    Screen::start();
    // Runs after the base call, so the hook sees a screen that has already started.
    if (onStart) {
        onStart(*this);
    }
}

void ProbeScreen::update(int64_t dt) {
    note("update " + std::to_string(dt));
    Screen::update(dt);
    if (onUpdate) {
        onUpdate(*this);
    }
}

void ProbeScreen::show(core::Render& render) {
    note("show");
    Screen::show(render);
}

bool ProbeScreen::dispatch(const std::shared_ptr<event::Event>& event) {
    // Other events, and null, go to the base without a note.
    if (event && dynamic_cast<const event::UpEvent*>(event.get()) != nullptr) {
        note("input " + std::to_string(event->getID()));
        if (onInput) {
            // The hook's answer is final: the base never sees this event.
            return onInput(*this, event);
        }
    }
    return Screen::dispatch(event);
}

bool ProbeScreen::process(const std::shared_ptr<event::FocusEvent>& event) {
    note(event->paramString());
    if (onFocus) {
        onFocus(*this, event->getID());
    }
    return false;
}

bool ProbeScreen::process(const std::shared_ptr<event::KQEvent>& event) {
    // A null event is noted as id 0 and still stored in `processed`.
    note("event " + std::to_string(event ? event->getID() : 0));
    processed.push_back(event);
    return Screen::process(event);
}

}  // namespace kq::test
