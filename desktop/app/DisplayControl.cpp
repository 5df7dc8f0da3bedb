/*
 * Tracks three display modes and drives the device between them: the desktop's, the one chosen for
 * full screen and the one last put in force. examine() must run first, since it fills all of them;
 * entering, leaving and suspending full screen then work from those values. The mode in force is
 * recorded here rather than read back from the device, so it is updated only after the device call
 * before it has returned without throwing.
 */
#include "desktop/app/DisplayControl.h"

#include <cmath>
#include <exception>
#include <string>

#include "desktop/app/DisplayDevice.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/util/Numbers.h"

namespace kq::desktop::app {

using kq::core::Log;

namespace {

std::string modeText(const DisplayMode& m) {
    return std::to_string(m.width) + "x" + std::to_string(m.height) + " bits" +
           std::to_string(m.bits) + " hz:" + std::to_string(m.refresh);
}

}  // namespace

DisplayControl::DisplayControl(std::shared_ptr<DisplayDevice> device) : device_(std::move(device)) {}

std::optional<DisplayMode> DisplayControl::chooseFullScreenMode(const std::vector<DisplayMode>& modes,
                                                                const DisplayMode& desktop, int32_t w,
                                                                int32_t h) {
    const float desk = static_cast<float>(desktop.width) / static_cast<float>(desktop.height);
    std::optional<DisplayMode> choice;
    for (const auto& m : modes) {
        if (m.width < w || m.height < h || m.height <= 0) {
            continue;
        }
        const float aspect = static_cast<float>(m.width) / static_cast<float>(m.height);
        // On a 1920x1080 desktop (1.78) a 1280x800 mode (1.60) is 0.18 off and is passed over,
        // while 1366x768 (1.78) stays in.
        if (std::fabs(aspect - desk) > 0.15f) {
            continue;
        }
        if (!choice) {
            choice = m;
            continue;
        }
        const int64_t area = int64_t{m.width} * m.height;
        const int64_t choiceArea = int64_t{choice->width} * choice->height;
        // All three conditions must hold: 1280x720 at 60 Hz does not replace 1920x1080 at 75 Hz,
        // though it is smaller. A full tie goes to the later mode.
        if (area <= choiceArea && m.bits >= choice->bits && m.refresh >= choice->refresh) {
            choice = m;
        }
    }
    return choice;
}

void DisplayControl::examine(int32_t w, int32_t h, bool keepResolution, const kq::core::Object* source) {
    if (!device_) {
        throw kq::core::Exception("no display device");
    }
    wndMode_ = dspMode_ = device_->getDisplayMode();
    Log::note(source, "Display: " + device_->getIDstring() + " mem free: " +
                          util::Numbers::floatToText(
                              static_cast<float>(device_->getAvailableAcceleratedMemory()) / 1048576.0f) +
                          " Mb");
    Log::note(source, "WIN mode: " + modeText(wndMode_));
    if (keepResolution) {
        // With both modes equal, leaveFullScreen() finds nothing to restore and makes no mode
        // change.
        fsMode_ = wndMode_;
    } else {
        // This stays empty when no mode fits; enterFullScreen() then fails and modeFor() falls
        // back to the desktop mode.
        fsMode_ = chooseFullScreenMode(device_->getDisplayModes(), wndMode_, w, h);
    }
    if (fsMode_) {
        Log::note(source, " FS mode: " + modeText(*fsMode_));
    }
}

bool DisplayControl::setMode(const std::optional<DisplayMode>& mode, Window* window) {
    try {
        // A window goes into full screen before the mode is set, because a mode only has meaning
        // on the device while a window is in full screen. For the same reason the null case below
        // leaves full screen last.
        if (window != nullptr) {
            device_->setFullScreenWindow(window);
        }
        if (mode && !(*mode == dspMode_)) {
            device_->setDisplayMode(*mode);
        }
        if (mode) {
            dspMode_ = *mode;
        }
        if (window == nullptr) {
            device_->setFullScreenWindow(nullptr);
        }
        return true;
    } catch (const std::exception& e) {
        Log::error(LOG_SOURCE, e);
        return false;
    }
}

bool DisplayControl::enterFullScreen(Window& window) {
    try {
        if (!fsMode_) {
            throw kq::core::Exception("no display mode for full screen");
        }
        device_->setDisplayMode(*fsMode_);
        device_->setFullScreenWindow(&window);
        dspMode_ = *fsMode_;
        return true;
    } catch (const std::exception& e) {
        Log::error(LOG_SOURCE, e);
        // Leaving full screen can fail too; its own handler keeps that second error from escaping,
        // so the caller still gets false.
        try {
            device_->setFullScreenWindow(nullptr);
        } catch (const std::exception& again) {
            Log::error(LOG_SOURCE, again);
        }
        return false;
    }
}

void DisplayControl::leaveFullScreen() {
    if (!device_) {
        return;
    }
    if (fsMode_ && !(*fsMode_ == wndMode_)) {
        device_->setDisplayMode(wndMode_);
    }
    dspMode_ = wndMode_;
    device_->setFullScreenWindow(nullptr);
}

void DisplayControl::suspend() {
    try {
        // The mode in force is compared here, so a second call in a row changes no mode.
        if (!(dspMode_ == wndMode_)) {
            device_->setDisplayMode(wndMode_);
        }
        dspMode_ = wndMode_;
        device_->setFullScreenWindow(nullptr);
    } catch (const std::exception& e) {
        Log::error(LOG_SOURCE, e);
    }
}

bool DisplayControl::isFullScreen(const Window* window) const {
    return device_ && device_->getFullScreenWindow() == window;
}

bool DisplayControl::isFullScreenSupported() const { return device_ && device_->isFullScreenSupported(); }

}  // namespace kq::desktop::app
