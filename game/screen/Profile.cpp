/*
 * Fills the profile slots from storage, shows the totals of the current profile and turns button
 * events into profile changes. The current profile itself lives in Storage; the screen keeps only
 * the sorted name list, which initList rebuilds and which the pick handler indexes by radio
 * position. Whatever adds, removes or switches a profile therefore has to be followed by initList,
 * or by updateLocalStats when the list itself is unchanged. Deletion runs through the shared
 * confirmation dialog, whose confirm object calls back into this screen.
 */
#include "game/screen/Profile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine/AudioPlayer.h"
#include "engine/engine/ScreenManager.h"
#include "engine/engine/Storage.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/ivo/IVObject.h"
#include "engine/ivo/VRadioList.h"
#include "engine/util/Utf16.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOString.h"
#include "engine/xml/Attributes.h"
#include "game/screen/AddProfile.h"
#include "game/screen/FrontEnd.h"
#include "game/screen/ScreenSounds.h"

namespace game::vn::screen {

using kq::engine::Storage;
using kq::event::KeyEvent;

namespace {

// An empty result means that there is no storage or no current profile.
std::string currentProfile() {
    const auto storage = Storage::getInstance();
    return storage ? storage->getProfile().value_or("") : "";
}

}  // namespace

// Code unit order differs from UTF-8 byte order for characters above U+FFFF: U+1F600 starts with
// the unit D83D and so sorts before U+FF21, though its UTF-8 bytes compare greater.
bool Profile::NameComparator::operator()(const std::string& a, const std::string& b) const {
    return kq::util::Utf16::toUtf16(a) < kq::util::Utf16::toUtf16(b);
}

// ---- delete confirmation ----

Profile::DeleteConfirm::DeleteConfirm(const std::shared_ptr<Confirmation>& confirmation,
                                      const std::shared_ptr<Profile>& profile)
    : ConfirmObject(confirmation, "confirm.delete"), profile(profile) {}

// The profile to remove is looked up when yes is pressed, not when the dialog opens. The successor
// is the first name in storage's own order, which need not be the first slot on screen. With no
// profile left, the new-profile dialog opens instead.
void Profile::DeleteConfirm::onYesPressed() {
    const auto storage = Storage::getInstance();
    const auto screen = profile.lock();
    if (storage) {
        storage->removeProfile(currentProfile());
        const auto left = storage->getProfiles();
        if (!left.empty()) {
            storage->setProfile(left.front());
        } else {
            Storage::set("User", "profile", "");
            if (screen) {
                screen->openAddProfile();
            }
        }
    }
    // The weak pointer may have expired; the removal above still counts and only the redraw is
    // skipped.
    if (screen) {
        screen->initList();
    }
    closeDialog();
}

void Profile::DeleteConfirm::onNoPressed() { closeDialog(); }

// ---- the screen ----

Profile::Profile() : MenuScreen(FILE) {}

// The base init comes first because initList looks up the screen's elements by name.
void Profile::init() {
    MenuScreen::init();
    initList();
}

void Profile::openAddProfile() { open(std::make_shared<AddProfile>(), true, false); }

// Slots count from 1 and names from 0, so slot i shows names[i - 1]. With "profiles.max" 5 and two
// names, slots 1 and 2 show profile buttons and 3 to 5 the new-profile buttons. Names beyond the
// maximum stay in the list but get no slot, and elements absent from the screen are skipped.
void Profile::initList() {
    const auto storage = Storage::getInstance();
    names = storage ? storage->getProfiles() : std::vector<std::string>{};
    std::sort(names.begin(), names.end(), NameComparator());
    const std::string current = currentProfile();
    const int32_t n = params()->get("profiles.max", int32_t{0});
    const auto edit = std::dynamic_pointer_cast<kq::ivo::VRadioList>(getByName("edit"));
    for (int32_t i = 1; i <= n; ++i) {
        const std::string slot = std::to_string(i);
        const auto button = std::dynamic_pointer_cast<kq::ivo::IVObject>(getByName("profile." + slot));
        const auto fresh = getByName("newprofile." + slot);
        const bool used = static_cast<size_t>(i) <= names.size();
        if (fresh) {
            fresh->setVisible(!used);
        }
        if (button) {
            button->setVisible(used);
            button->setEnabled(used);
            if (used) {
                if (const auto list = std::dynamic_pointer_cast<kq::vo::VOList>(button)) {
                    if (const auto name = std::dynamic_pointer_cast<kq::vo::VOString>(list->getByName("name"))) {
                        name->set(kq::vo::VOString::Text(names[i - 1]));
                    }
                }
            }
        }
        if (used && edit && names[i - 1] == current) {
            // The flag is up only during setValueIndex, so event 10 is ignored just when it
            // arrives inside that call. Without it, redrawing the list would click and set the
            // profile again.
            selecting = true;
            edit->setValueIndex(i - 1);
            selecting = false;
        }
    }
    updateLocalStats();
}

// 3725 seconds give "01:02:05" and 360000 give "100:00:00". The buffer holds even the largest
// int64_t, whose hours take 16 digits.
std::string Profile::obtainTimeString(int64_t seconds) {
    seconds = std::max<int64_t>(seconds, 0);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void Profile::updateLocalStats() {
    const float served = Storage::get("stats", "clients_served", 0.0f);
    const float money = Storage::get("stats", "total-score", 0.0f);
    const float done = Storage::get("stats", "levels_done", 0.0f);
    const float played = Storage::get("stats", "time-played", 0.0f);
    // Drops the fraction, so 12.9 shows as "12"; NaN and infinity show as "0".
    const auto whole = [](float v) { return std::to_string(static_cast<long long>(std::isfinite(v) ? v : 0.0f)); };
    FrontEnd::setText(*this, "profile.clients_served", whole(served));
    FrontEnd::setText(*this, "profile.money_total", whole(money) + "$");
    // Never above 100 (levels done beyond the 46 basic ones count too).
    const float share = std::floor(done / 46.0f * 100.0f);
    // The clamp comes before the cast because converting an out-of-range float to an integer is
    // undefined. Ten levels done give 21.7, floored to 21; 23 give 50.
    const int32_t progress = std::isfinite(share) ? static_cast<int32_t>(std::clamp(share, 0.0f, 100.0f)) : 0;
    FrontEnd::setText(*this, "profile.game_progress", std::to_string(progress) + "%");
    // The upper bound lies well inside int64_t, which keeps the cast below defined for huge stored
    // values.
    const double seconds = std::isfinite(played) ? std::clamp(static_cast<double>(played), 0.0, 9.0e15) : 0.0;
    FrontEnd::setText(*this, "profile.time_played", obtainTimeString(static_cast<int64_t>(seconds)));
}

bool Profile::process(const std::shared_ptr<kq::event::KQEvent>& event) {
    switch (event->getID()) {
        case 10: {
            if (selecting) {
                return true;
            }
            ScreenSounds::click(this);
            const auto edit = std::dynamic_pointer_cast<kq::ivo::VRadioList>(getByName("edit"));
            // The radio index matches the position in names because initList selects by that same
            // index. A missing list gives -1, which the range check rejects along with slots that
            // have no name.
            const int32_t k = edit ? edit->getValueIndex() : -1;
            if (k >= 0 && static_cast<size_t>(k) < names.size()) {
                if (const auto storage = Storage::getInstance()) {
                    storage->setProfile(names[k]);
                }
            }
            updateLocalStats();
            return true;
        }
        case 11:
            if (const auto screen = FrontEnd::sourceScreen(event)) {
                screen->close();
            }
            return true;
        case 12: {
            // The dialog is a shared instance, so its confirm object and label are set before it
            // opens. It opens over the topmost screen, or over this one when there is no manager
            // or no top screen.
            const auto dialog = Confirmation::getInstance();
            dialog->registerConfirmObject(
                std::make_shared<DeleteConfirm>(dialog, std::dynamic_pointer_cast<Profile>(self())));
            dialog->setLabel("confirm.delete");
            const auto manager = kq::engine::ScreenManager::getInstance();
            const auto top = manager ? manager->top() : nullptr;
            (top ? top : self())->open(dialog, true, false);
            return true;
        }
        case 13: {
            ScreenSounds::click(this);
            // Goes back to the profile name kept under this key, closes the screen the event came
            // from and redraws the slots, then removes the key. If no name is kept, only the click
            // is heard.
            const std::string p = Storage::get("User", "profile", "");
            if (!p.empty()) {
                if (const auto storage = Storage::getInstance()) {
                    storage->setProfile(p);
                }
                if (const auto screen = FrontEnd::sourceScreen(event)) {
                    screen->close();
                }
                initList();
                Storage::remove("User", "profile");
            }
            return true;
        }
        case 14:
            ScreenSounds::click(this);
            Storage::set("User", "profile", "");
            openAddProfile();
            return true;
        case 0:
            // Back to the menu with the picked player's sound settings, as Escape does.
            kq::engine::AudioPlayer::loadPrefs();
            return MenuScreen::process(event);
        case 100:
            ScreenSounds::hoverIfHighlighted(this, event);
            return true;
        default:
            return MenuScreen::process(event);
    }
}

// Reacts to the release of Backspace or Escape, not the press. Other events go straight to
// XMLScreen::dispatch, so a dispatch override in MenuScreen would not run.
bool Profile::dispatch(const std::shared_ptr<kq::event::Event>& event) {
    if (const auto key = std::dynamic_pointer_cast<KeyEvent>(event);
        key && key->getID() == KeyEvent::KEY_RELEASED &&
        (key->getKeyCode() == KeyEvent::VK_BACK_SPACE || key->getKeyCode() == KeyEvent::VK_ESCAPE)) {
        // The profile may have changed: its sound settings apply again.
        kq::engine::AudioPlayer::loadPrefs();
        // The opener's label shows the profile name, which may have changed here; a parent that is
        // not a screen is left alone and this screen still closes.
        if (const auto opener = std::dynamic_pointer_cast<kq::screen::Screen>(getParent())) {
            FrontEnd::setParams(*opener, "profile_name", {currentProfile()});
        }
        close();
        return true;
    }
    return XMLScreen::dispatch(event);
}

}  // namespace game::vn::screen
