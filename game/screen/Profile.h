#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/screen/Confirmation.h"
#include "shell/screen/MenuScreen.h"

namespace game::vn::screen {

// The player profiles ("screen/profile.xml"): up to "profiles.max" slots, each either a
// profile button "profile." + i (its child "name" shows the name) or a new-profile button
// "newprofile." + i; the radio list "edit" marks the current profile; the current
// profile's totals are shown beside.
class Profile : public ::game::screen::MenuScreen {
public:
    static constexpr const char* FILE = "screen/profile.xml";

    // Names in ascending order of their UTF-16 code units.
    struct NameComparator {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    // Removes the current profile after the question "confirm.delete".
    class DeleteConfirm : public Confirmation::ConfirmObject {
    public:
        DeleteConfirm(const std::shared_ptr<Confirmation>& confirmation, const std::shared_ptr<Profile>& profile);
        void onYesPressed() override;
        void onNoPressed() override;

    private:
        std::weak_ptr<Profile> profile;
    };

    Profile();
    ~Profile() override = default;

    using MenuScreen::init;
    void init() override;
    virtual void initList();
    virtual void updateLocalStats();
    // hh:mm:ss, at least two digits of hours (more beyond 99 hours); negative counts as 0.
    static std::string obtainTimeString(int64_t seconds);
    using MenuScreen::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& event) override;
    bool dispatch(const std::shared_ptr<kq::event::Event>& event) override;

    // The names in slot order (as the last initList showed them).
    const std::vector<std::string>& getNames() const { return names; }
    // Opens the new-profile dialog from this screen.
    void openAddProfile();

private:
    std::vector<std::string> names;
    // initList selects the current profile in "edit": that selection is no pick.
    bool selecting = false;
};

}  // namespace game::vn::screen
