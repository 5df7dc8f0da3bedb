/*
 * Clears process-wide engine state on both sides of a test, since it would otherwise carry over to
 * the next test in the same process.
 */
#include "tests/support/RegistryScope.h"

#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/LocaleManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/screen/Screen.h"

namespace kq::test {

RegistryScope::RegistryScope() : manager_(std::make_shared<engine::ScreenManager>()) {
    event::Events::getList().clear();
    engine::ScreenManager::Init(manager_);
    engine::AudioPlayer::ResetState();
}

// This body runs before manager_ is released, so the screen manager outlives all the resets below,
// its own included.
RegistryScope::~RegistryScope() {
    event::Events::getList().clear();
    engine::ScreenManager::Reset();
    engine::Application::Reset();
    engine::AudioPlayer::Reset();
    engine::AudioPlayer::ResetState();
    engine::CursorManager::Reset();
    engine::DataManager::Reset();
    engine::LocaleManager::Reset();
    screen::Screen::setBuilder(nullptr);
}

}  // namespace kq::test
