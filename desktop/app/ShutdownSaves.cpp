/*
 * Saves and releases what the program holds at its end, in a fixed order. The screens, the audio
 * and the storage each have a try block, so a std::exception in one is logged and the next still
 * runs. Sound preferences are saved before the sounds are released, and the profile is read before
 * the storage closes. Values meant for the user's file are collected in the settings record and
 * written last.
 */
#include "desktop/app/ShutdownSaves.h"

#include <exception>
#include <mutex>

#include "desktop/app/SettingsLayers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"

namespace kq::desktop::app {

using kq::core::Log;

namespace {

std::string boolText(bool b) { return b ? "true" : "false"; }

}  // namespace

void ShutdownSaves::perform(const State& state, SettingsLayers& settings) {
    auto storage = kq::engine::Storage::getInstance();
    try {
        if (state.screens) {
            std::lock_guard lock(state.screens->lock());
            state.screens->clear();
        }
    } catch (const std::exception& e) {
        Log::error(state.source, e);
    }
    try {
        if (storage) {
            kq::engine::AudioPlayer::savePrefs();
        }
        if (state.clearAudio) {
            state.clearAudio();
        }
        kq::engine::AudioPlayer::Reset();
    } catch (const std::exception& e) {
        Log::error(state.source, e);
    }
    if (storage && state.storageUp) {
        try {
            storage->write("cursors", "on", boolText(state.cursorsOn));
            if (auto profile = storage->getProfile()) {
                settings.remember("profile", *profile);
            }
            storage->close();
        } catch (const std::exception& e) {
            Log::error(state.source, e);
        }
    }
    if (state.fullscreen) {
        settings.remember("fullscreen", boolText(*state.fullscreen));
    }
    if (state.storageUp) {
        // Runs even when the storage step failed, with whatever remember() had collected by then.
        settings.saveUser();
    }
}

}  // namespace kq::desktop::app
