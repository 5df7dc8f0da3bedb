// The profile screen: the slots list the profiles in UTF-16 order, the current one selected;
// picking another makes it current and shows its figures.

#include "game/screen/Profile.h"

#include <string>
#include <vector>

#include "engine/event/KeyEvent.h"
#include "engine/ivo/VRadioList.h"
#include "game/screen/Menu.h"
#include "tests/game/screen/ScreenFixture.h"

namespace game::vn::screen {
namespace {

// Runs the profile screen on stored profiles from opening to closing. The first test opens it
// directly and follows picks in the edit radio list to the stored current profile and the texts
// shown; the second reaches it from the menu and follows the picked name back there. Profiles have
// to be stored before the screen opens, and the event queue is drained after a pick before its
// effects are checked.
class ProfileTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        serve(Profile::FILE, "profile.xml");
        env.files->addFile("screen/enter_name.xml", R"(<listbutton id="cancel"/>)");
    }
    void addProfile(const std::string& name, const char* done, const char* played) {
        // The figures go to the current profile, so the switch comes first. It also leaves the
        // profile added last current, which is why the first test sets bob again.
        env.storage->setProfile(name);
        env.storage->put("stats", "levels_done", done);
        env.storage->put("stats", "time-played", played);
    }
    static std::string slotName(Profile& p, int slot) {
        const auto b = list(p, "profile." + std::to_string(slot));
        const auto s = std::dynamic_pointer_cast<kq::vo::VOString>(b->getByName("name"));
        return s ? s->getString().value_or("") : "<missing>";
    }
};

TEST_F(ProfileTest, PickingAProfileMakesItCurrentAndShowsItsFigures) {
    env.storage->removeProfile("player");
    addProfile("bob", "46.0", "36000.0");
    addProfile("ada", "1.0", "59.0");
    addProfile("Anna", "23.0", "3600.0");
    env.storage->setProfile("bob");
    const auto profile = std::make_shared<Profile>();
    env.manager->switchTo(profile, false, false);
    // UTF-16 order compares code units, so Anna comes first: A is 65, a is 97 and b is 98.
    EXPECT_EQ(profile->getNames(), (std::vector<std::string>{"Anna", "ada", "bob"}));
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(slotName(*profile, slot), profile->getNames()[slot - 1]);
        EXPECT_FALSE(profile->getByName("newprofile." + std::to_string(slot))->visible());
    }
    const auto edit = std::dynamic_pointer_cast<kq::ivo::VRadioList>(profile->getByName("edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getValueIndex(), 2) << "the current profile is selected";
    EXPECT_EQ(env.storage->getProfile().value_or(""), "bob") << "showing the list picks nothing";
    EXPECT_EQ(env.sounds("click"), 0);

    const struct {
        int index;
        const char* name;
        const char* progress;
        const char* time;
    } picks[] = {{0, "Anna", "50%", "01:00:00"}, {1, "ada", "2%", "00:00:59"}, {2, "bob", "100%", "10:00:00"}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.name);
        edit->setValueIndex(p.index);
        step(0);
        EXPECT_EQ(env.storage->getProfile().value_or(""), p.name);
        EXPECT_EQ(text(*profile, "profile.game_progress"), p.progress);
        EXPECT_EQ(text(*profile, "profile.time_played"), p.time);
    }
    EXPECT_EQ(env.sounds("click"), 3);
}

TEST_F(ProfileTest, LeavingWithEscapeShowsTheCurrentNameOnTheMenu) {
    env.files->addFile(Menu::FILE, R"(<param sound.btnClick="click"/><localestring id="profile_name"/>)");
    addProfile("ada", "1.0", "59.0");
    addProfile("Anna", "23.0", "3600.0");
    const auto menu = std::make_shared<Menu>();
    env.manager->switchTo(menu, false, false);
    raise(*menu, 2);
    const auto profile = top<Profile>();
    ASSERT_NE(profile, nullptr);
    // Index 1 is ada, since Anna sorts before it. Until this pick Anna is current, having been
    // added last.
    std::dynamic_pointer_cast<kq::ivo::VRadioList>(profile->getByName("edit"))->setValueIndex(1);
    step(0);
    ASSERT_EQ(env.storage->getProfile().value_or(""), "ada");
    using kq::event::KeyEvent;
    // The menu must hold the new name as soon as the key is handled, so it is checked before
    // step(20) runs a frame; the screen stack is checked after that frame.
    EXPECT_TRUE(profile->dispatch(std::make_shared<KeyEvent>(profile, KeyEvent::KEY_RELEASED, KeyEvent::VK_ESCAPE)));
    EXPECT_TRUE(profile->closed());
    const auto name = std::dynamic_pointer_cast<kq::vo::VOLocaleString>(menu->getByName("profile_name"));
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->getParams().size(), 1u);
    EXPECT_EQ(name->getParams()[0], "ada");
    step(20);
    EXPECT_EQ(env.manager->top(), menu);
}

}  // namespace
}  // namespace game::vn::screen
