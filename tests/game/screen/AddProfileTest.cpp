// The new-player dialog always leads somewhere: the name's field is open whenever the dialog
// is on top, and Cancel, Escape and OK either leave it or give the typing back.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/ivo/VOEditBox.h"
#include "game/screen/AddProfile.h"
#include "game/screen/Menu.h"
#include "game/screen/Profile.h"
#include "tests/game/GameEnvironment.h"
#include "headless/LogCapture.h"

namespace game::vn::screen {
namespace {

using kq::event::KeyEvent;

// The dialog as shipped, without its pictures.
constexpr const char* kDialog = R"(<listbutton id="field" eventid="9999">
  <editbox id="name" storage="profile" length="16" event.ok="13" event.cancel="11" activate="true"/>
</listbutton>
<listbutton id="ok" eventid="13"/><listbutton id="cancel" eventid="11"/>)";

class AddProfileTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    // A new world: the profile "player", the dialog's file, empty menus.
    void fresh() {
        world.reset();
        world = std::make_unique<test::GameEnvironment>();
        env().host->acceptEdit = true;
        env().files->addFile("screen/enter_name.xml", kDialog);
        env().files->addFile("screen/menu.xml", "<param/>");
        env().files->addFile("screen/profile.xml", "<param/>");
    }
    void step(int frames = 5) {
        for (int i = 0; i < frames; ++i) {
            env().manager->update(20);
            while (kq::event::Events::hasItems()) {
                kq::event::Events::dispatch(env().manager);
            }
        }
    }
    std::shared_ptr<AddProfile> dialog() const { return std::dynamic_pointer_cast<AddProfile>(env().manager->top()); }
    // The dialog over a menu without any profile, or over the profile list with one.
    std::shared_ptr<AddProfile> openDialog(bool withProfile) {
        if (withProfile) {
            const auto profiles = std::make_shared<Profile>();
            env().manager->switchTo(profiles, false, false);
            profiles->dispatch(std::make_shared<kq::event::KQEvent>(profiles, 14));
        } else {
            env().storage->removeProfile("player");
            env().manager->switchTo(std::make_shared<Menu>(), false, false);
        }
        step();
        return dialog();
    }
    static std::shared_ptr<KeyEvent> escape(const std::shared_ptr<AddProfile>& on) {
        return std::make_shared<KeyEvent>(on, KeyEvent::KEY_RELEASED, 0, 0, KeyEvent::VK_ESCAPE, char32_t{27},
                                          KeyEvent::KEY_LOCATION_STANDARD);
    }

    kq::test::LogCapture log;
    std::unique_ptr<test::GameEnvironment> world;
    test::GameEnvironment& env() const { return *world; }
};

TEST_F(AddProfileTest, TheFieldComesBackWheneverTheDialogIsOnTop) {
    for (const bool withProfile : {false, true}) {
        SCOPED_TRACE(withProfile ? "over the profiles" : "over a menu without a profile");
        const auto add = openDialog(withProfile);
        ASSERT_NE(add, nullptr);
        const auto box = add->nameBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isActive()) << "the typing opens at once";
        // A press beside the field closes it, as the window does; the dialog opens it again.
        box->deactivate();
        step(1);
        EXPECT_TRUE(box->isActive());
        // A click on the field's strip while it is open changes nothing.
        const int asked = env().host->count("edit");
        add->dispatch(std::make_shared<kq::event::KQEvent>(add, AddProfile::EVENT_FIELD));
        EXPECT_TRUE(box->isActive());
        EXPECT_EQ(env().host->count("edit"), asked);
        fresh();
    }
}

TEST_F(AddProfileTest, CancelEscapeAndAcceptLeaveTheDialogOnlyWhereThereIsSomewhereToGo) {
    struct Case {
        const char* what;
        bool withProfile;
        std::string name;  // the typed name
        std::function<void(const std::shared_ptr<AddProfile>&)> act;
        bool leaves;
    };
    const auto cancel = [](const std::shared_ptr<AddProfile>& add) {
        add->dispatch(std::make_shared<kq::event::KQEvent>(add->getByName("cancel"), AddProfile::EVENT_CANCEL));
    };
    const auto esc = [](const std::shared_ptr<AddProfile>& add) {
        add->nameBox()->deactivate();  // Escape reaches the dialog only once the field is closed
        add->dispatch(escape(add));
    };
    const auto accept = [](const std::shared_ptr<AddProfile>& add) {
        add->nameBox()->deactivate();  // Enter closes the field before the dialog hears of it
        add->dispatch(std::make_shared<kq::event::KQEvent>(add->nameBox(), AddProfile::EVENT_ACCEPT));
    };
    const Case cases[] = {
        {"cancel, no profile", false, "", cancel, false},
        {"escape, no profile", false, "Anna", esc, false},
        {"empty accept, no profile", false, "", accept, false},
        {"accept, no profile", false, "Anna", accept, true},
        {"cancel with a profile", true, "Anna", cancel, true},
        {"escape with a profile", true, "", esc, true},
        {"empty accept with a profile", true, "", accept, false},
        {"accept with a profile", true, "Bert", accept, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto add = openDialog(c.withProfile);
        ASSERT_NE(add, nullptr);
        const auto box = add->nameBox();
        box->set(c.name);
        c.act(add);
        step(2);
        if (c.leaves) {
            EXPECT_TRUE(add->closed());
            EXPECT_NE(env().manager->top(), add);
            EXPECT_FALSE(box->isActive()) << "the closed dialog's field would take every key";
        } else {
            EXPECT_EQ(env().manager->top(), add);
            EXPECT_TRUE(box->isActive()) << "the typing goes on in the field";
        }
        fresh();
    }
}

}  // namespace
}  // namespace game::vn::screen
