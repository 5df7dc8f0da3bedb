/*
 * Drives OptionsScreen, and the LanguageSelect list it opens, against in-memory files and storage,
 * a recording host and recording cursors. Tests either activate a control, whose event travels to
 * the screen, or hand process() a numbered event directly, and then look for the effect in
 * AudioPlayer, LocaleManager, the storage or the recorded calls. The screen takes over current
 * settings while it opens, so volumes, languages and the host's mode have to be in place before
 * open() is called.
 */
#include "shell/screen/OptionsScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/LocaleManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/KQEvent.h"
#include "engine/locale/Locale.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/vo/VCheckBox.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VOString.h"
#include "engine/vo/VSlider.h"
#include "engine/vo/VTiledButton.h"
#include "shell/screen/LanguageSelect.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "headless/MemoryStorage.h"
#include "headless/RecordingCursors.h"
#include "headless/RecordingHost.h"
#include "tests/support/RegistryScope.h"

namespace game::screen {
namespace {

using kq::engine::AudioPlayer;
using kq::engine::LocaleManager;

// Climbs four levels from this source file (screen, shell, tests, then the root) to find the
// resources directory, so the packaged style files themselves are used. It relies on the path in
// __FILE__ being reachable when the test runs. A file that can't be opened yields an empty string
// and no failure here.
std::string packaged(const std::string& name) {
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    std::ifstream in(root / "resources" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A host that can switch screen modes and records the switches.
class ModeHost : public kq::test::RecordingHost {
public:
    bool isFullScreen() override { return fullScreen; }
    bool isFullScreenSupported() override { return true; }
    // Records the request before applying it and reports success, so isFullScreen() answers with
    // the new mode from then on. The recorded text is what the tests compare with calls.back().
    bool setFullScreen(bool on) override {
        calls.push_back(on ? "fullscreen true" : "fullscreen false");
        fullScreen = on;
        return true;
    }
    bool fullScreen = true;
};

// Every control of the options screen, named through the packaged reference definitions.
constexpr const char* kAllControls = R"(<include path="styles/options.xml"/>
<list.media>
  <checkbox.sound src="box.png" cols="2"/>
  <checkbox.music src="box.png" cols="2"/>
  <slider.volume aw="100"/>
  <slider.volume-sound aw="100"/>
  <slider.volume-music aw="100"/>
  <rectbutton.volume-dec/>
  <rectbutton.volume-inc/>
</list.media>
<rect.nomedia visible="false"/>
<rectbutton.language/>
<checkbox.fullscreen src="box.png" cols="2"/>
<checkbox.mouse src="box.png" cols="2" visible="false"/>
<rectbutton.mute/>
)";

class OptionsScreenTest : public ::testing::Test {
protected:
    // The screen size is set before a screen is built because the language list is placed from it:
    // 800 by 600 gives the centre 400, 300 checked below. The style files come from the packaged
    // resources, while the pictures are fakes whose sizes the layout checks rely on.
    void SetUp() override {
        manager = registries.manager();
        kq::engine::ScreenManager::setScreenSize(800, 600);
        files = kq::test::MemoryDataManager::install();
        kq::screen::ScreenXMLParser::install();
        files->addFile("styles/options.xml", packaged("styles/options.xml"));
        files->addFile("styles/common.xml", packaged("styles/common.xml"));
        files->addImage("box.png", kq::test::FakeImage::create(20, 10));
        files->addImage("sysbtn.png", kq::test::FakeImage::create(30, 20));
        files->addImage("anim.png", kq::test::FakeImage::create(110, 10));
        storage = kq::test::MemoryStorage::install();
        kq::engine::Application::Init(host);
        kq::engine::CursorManager::Init(cursors);
        LocaleManager::Reset();
    }
    void TearDown() override {
        kq::test::MemoryStorage::uninstall();
    }

    // Puts the markup under one fixed name and switches to a new screen that reads it. A test may
    // call this several times, and each call needs the new text to take the place of the old one.
    std::shared_ptr<OptionsScreen> open(const std::string& content) {
        files->addFile("options.xml", content);
        auto screen = std::make_shared<OptionsScreen>("options.xml");
        manager->switchTo(screen, false, false);
        return screen;
    }
    std::shared_ptr<kq::event::KQEvent> event(int32_t id, const kq::core::ObjectPtr& source = nullptr) {
        return std::make_shared<kq::event::KQEvent>(source, id);
    }
    // Adds the languages in the order given, which matters: the first is the current one when no
    // other is set, and the position decides the button id in the list.
    void languages(std::initializer_list<const char*> ids) {
        for (const char* id : ids) {
            LocaleManager::add(std::make_shared<kq::locale::Locale>(id, std::string("name ") + id, std::nullopt, std::nullopt));
        }
    }
    // Looks an entry up by its full key, set name and entry name joined by a dot, so
    // put("cursors", "on", ...) is read back as cursors.on. The marker for a missing entry keeps
    // it apart from one stored with no text.
    std::string stored(const std::string& key) const {
        const auto table = storage->entries();
        const auto it = table.find(key);
        return it == table.end() ? "<absent>" : it->second;
    }

    kq::test::LogCapture log;
    std::shared_ptr<kq::engine::ScreenManager> manager;
    std::shared_ptr<kq::test::MemoryDataManager> files;
    std::shared_ptr<kq::test::MemoryStorage> storage;
    std::shared_ptr<ModeHost> host = std::make_shared<ModeHost>();
    std::shared_ptr<kq::test::RecordingCursors> cursors = std::make_shared<kq::test::RecordingCursors>();
    // Last, so it resets the registries while the members above are still alive.
    kq::test::RegistryScope registries;
};

TEST_F(OptionsScreenTest, ControlsShowTheCurrentSettings) {
    AudioPlayer::muteTracks(true);
    AudioPlayer::setVolume(0.4f);
    AudioPlayer::setVolume(0.3f, 1);
    AudioPlayer::setVolume(0.2f, 2);
    const auto screen = open(kAllControls);
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
    ASSERT_TRUE(screen->getSoundVO() && screen->getMusicVO() && screen->getFullScreenVO() && screen->getMouseVO());
    // The boxes show whether something plays, the opposite of the mute flag: music was muted and
    // reads false, sound was not and reads true.
    EXPECT_TRUE(screen->getSoundVO()->getValue());
    EXPECT_FALSE(screen->getMusicVO()->getValue());
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<kq::vo::VSlider>(screen->getByName("volume"))->getValue(), 0.4f);
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<kq::vo::VSlider>(screen->getByName("volume-sound"))->getValue(), 0.3f);
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<kq::vo::VSlider>(screen->getByName("volume-music"))->getValue(), 0.2f);
    EXPECT_TRUE(screen->getByName("media")->visible());
    EXPECT_FALSE(screen->getByName("nomedia")->visible());
    EXPECT_FALSE(screen->getByName("language")->visible()) << "fewer than two languages";
    EXPECT_TRUE(screen->getFullScreenVO()->getValue());
    EXPECT_TRUE(screen->getFullScreenVO()->visible());
    // A fresh profile: drawn cursors are off, as start-up leaves them.
    EXPECT_FALSE(screen->getMouseVO()->getValue());
    // The markup declares this box with visible="false", so it can only be showing because the
    // screen turned it on.
    EXPECT_TRUE(screen->getMouseVO()->visible());

    storage->put("cursors", "on", "TRUE");
    // The setting is read when a screen opens, so a second one is needed to see it, and the
    // upper-case TRUE counts as true.
    const auto again = open(kAllControls);
    EXPECT_TRUE(again->getMouseVO()->getValue());
}

TEST_F(OptionsScreenTest, WithoutAudioTheMediaGroupGivesWayAndSwitchesStillToggle) {
    AudioPlayer::setEnabled(false);
    host->fullScreen = false;
    const auto screen = open(kAllControls);
    EXPECT_FALSE(screen->getByName("media")->visible());
    EXPECT_TRUE(screen->getByName("nomedia")->visible());
    EXPECT_EQ(screen->getSoundVO(), nullptr);
    EXPECT_EQ(screen->getMusicVO(), nullptr);
    EXPECT_EQ(screen->getVolumeVO(), nullptr);
    EXPECT_FALSE(screen->getFullScreenVO()->getValue());

    // With no box to read, each event flips the mute flag itself: sounds go from playing to muted
    // on the first event 1 and back on the second.
    EXPECT_TRUE(screen->process(event(1)));
    EXPECT_TRUE(AudioPlayer::soundsMuted());
    EXPECT_TRUE(screen->process(event(1)));
    EXPECT_FALSE(AudioPlayer::soundsMuted());
    EXPECT_TRUE(screen->process(event(2)));
    EXPECT_TRUE(AudioPlayer::tracksMuted());
}

TEST_F(OptionsScreenTest, TheEventTable) {
    const auto screen = open(kAllControls);
    // Clicking a check box toggles it and its event reaches the screen.
    screen->getSoundVO()->activate();
    EXPECT_TRUE(AudioPlayer::soundsMuted());
    screen->getMusicVO()->activate();
    EXPECT_TRUE(AudioPlayer::tracksMuted());
    screen->getMusicVO()->activate();
    EXPECT_FALSE(AudioPlayer::tracksMuted());

    // Sliders set their volume.
    const auto music = std::dynamic_pointer_cast<kq::vo::VSlider>(screen->getByName("volume-music"));
    music->setValue(0.6f);
    music->activate();
    EXPECT_FLOAT_EQ(AudioPlayer::getVolume(2), 0.6f);
    const auto master = std::dynamic_pointer_cast<kq::vo::VSlider>(screen->getByName("volume"));
    master->setValue(0.7f);
    master->activate();
    EXPECT_FLOAT_EQ(AudioPlayer::getVolume(), 0.7f);
    // Event 6 from something that is not a slider changes nothing.
    EXPECT_TRUE(screen->process(event(6)));
    EXPECT_FLOAT_EQ(AudioPlayer::getVolume(), 0.7f);

    // Full screen and drawn cursors follow their boxes.
    screen->getFullScreenVO()->activate();
    EXPECT_EQ(host->calls.back(), "fullscreen false");
    screen->getMouseVO()->activate();
    // One click has two effects: the choice is stored as text for later screens and passed to the
    // cursors at once.
    EXPECT_EQ(stored("cursors.on"), "true");
    EXPECT_EQ(cursors->calls.back(), "cursors true");
    screen->getMouseVO()->activate();
    EXPECT_EQ(stored("cursors.on"), "false");
    EXPECT_EQ(cursors->calls.back(), "cursors false");

    // Vibration and unknown ids are not taken; back saves the audio preferences and closes.
    EXPECT_FALSE(screen->process(event(7)));
    EXPECT_FALSE(screen->process(event(42)));
    EXPECT_FALSE(screen->closed());
    EXPECT_TRUE(screen->process(event(0)));
    EXPECT_TRUE(screen->closed());
    EXPECT_EQ(stored("Media.volume"), "0.7");
    EXPECT_EQ(stored("Media.volume.tracks"), "0.6");
}

TEST_F(OptionsScreenTest, SwitchEventsWithoutTheirBoxUseTheSourceOrNothing) {
    // The markup has neither box, and the first two events have no source, so there is no value to
    // take. The events still count as handled; they leave a log line and store nothing.
    const auto screen = open("<rect id=\"empty\"/>");
    EXPECT_TRUE(screen->process(event(8)));
    EXPECT_TRUE(screen->process(event(11)));
    EXPECT_EQ(stored("cursors.on"), "<absent>");
    EXPECT_NE(log.text().find("no check box for event 8"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("no check box for event 11"), std::string::npos) << log.text();

    auto box = std::make_shared<kq::vo::VCheckBox>();
    box->setValue(true);
    // This box is not on the screen. It is only the event's source, and its value true is what
    // gets stored.
    EXPECT_TRUE(screen->process(event(11, box)));
    EXPECT_EQ(stored("cursors.on"), "true");
}

// The step is 0.1 unless the volume control is an animation, where it is one column: 11 columns
// give 1/11, so 0.5 goes up to about 0.591. Results are held between 0 and 1, so 0.95 + 0.1 ends
// at 1.0 and 0.05 - 0.1 at 0.0.
TEST_F(OptionsScreenTest, VolumeStepsFollowTheVolumeControl) {
    const struct {
        const char* control;
        float start;
        int32_t direction;
        float expected;
    } cases[] = {
        {"", 0.95f, 1, 1.0f},
        {"", 0.05f, -1, 0.0f},
        {"", 0.5f, 1, 0.6f},
        {"<animation id=\"volume\" src=\"anim.png\" cols=\"11\"/>", 0.5f, 1, 0.5f + 1.0f / 11.0f},
        {"<animation id=\"volume\" src=\"anim.png\" cols=\"11\"/>", 0.5f, -1, 0.5f - 1.0f / 11.0f},
        {"<slider id=\"volume\" aw=\"100\"/>", 0.5f, -1, 0.4f},
    };
    for (const auto& c : cases) {
        // The volume goes in before open() because a slider takes it over at that moment and is
        // compared with the stepped volume afterwards.
        AudioPlayer::setVolume(c.start);
        const auto screen = open(c.control);
        EXPECT_TRUE(screen->process(event(c.direction > 0 ? 5 : 4)));
        EXPECT_FLOAT_EQ(AudioPlayer::getVolume(), c.expected) << c.control << " " << c.start;
        if (const auto slider = std::dynamic_pointer_cast<kq::vo::VSlider>(screen->getByName("volume"))) {
            EXPECT_FLOAT_EQ(slider->getValue(), c.expected) << "the control follows";
        }
        screen->close();
    }
}

TEST_F(OptionsScreenTest, WithTwoLanguagesTheButtonTogglesAndSaves) {
    languages({"en", "de"});
    const auto screen = open(kAllControls);
    EXPECT_TRUE(screen->getByName("language")->visible());
    ASSERT_EQ(LocaleManager::locale()->getId(), "en");
    EXPECT_TRUE(screen->process(event(3)));
    EXPECT_EQ(LocaleManager::locale()->getId(), "de");
    EXPECT_NE(stored("Locale.id"), "<absent>");
    EXPECT_TRUE(screen->process(event(3)));
    EXPECT_EQ(LocaleManager::locale()->getId(), "en");
    EXPECT_EQ(manager->top(), screen) << "no list for two languages";
}

TEST_F(OptionsScreenTest, WithNoLanguageTheButtonDoesNothing) {
    const auto screen = open(kAllControls);
    EXPECT_TRUE(screen->process(event(3)));
    EXPECT_EQ(manager->top(), screen);
}

TEST_F(OptionsScreenTest, WithThreeLanguagesAModalListOpens) {
    languages({"en", "de", "fr"});
    // Starting from the middle language lets the focus check below tell the current language from
    // simply the first or last button.
    LocaleManager::setLocale(std::string("de"), false);
    const auto screen = open(kAllControls);
    EXPECT_TRUE(screen->process(event(3)));
    const auto select = std::dynamic_pointer_cast<LanguageSelect>(manager->top());
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->modal());
    EXPECT_EQ(*select->getXMLFileName(), "screens/lang.select.xml");

    // No "list" in the (missing) file: a new one stands centred on the screen.
    const auto list = select->getList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->x, 400);
    EXPECT_EQ(list->y, 300);
    std::vector<std::shared_ptr<kq::vo::VTiledButton>> buttons;
    int32_t names = 0;
    // The list mixes buttons with their name labels, so each entry is sorted out by its type:
    // three languages give three of each.
    for (int32_t i = 0; i < list->size(); ++i) {
        if (auto b = std::dynamic_pointer_cast<kq::vo::VTiledButton>(list->get(i))) buttons.push_back(b);
        if (std::dynamic_pointer_cast<kq::vo::VOString>(list->get(i))) ++names;
    }
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(names, 3);
    // The ids run from 1024 in the order the languages were added, so sorting by id gives en, de,
    // fr whatever the order in the list.
    std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) { return a->getID() < b->getID(); });
    EXPECT_EQ(buttons[0]->getID(), 1024);
    EXPECT_EQ(buttons[2]->getID(), 1026);
    EXPECT_EQ(buttons[1]->getWidth(), 400);
    // The button picture is 20 high with two rows, so a frame is 10 high and the buttons stand 3 x
    // 10 / 2 = 15 apart.
    EXPECT_EQ(buttons[1]->y - buttons[0]->y, 15) << "3 x the frame height / 2";
    EXPECT_EQ(list->getFocus(), buttons[1]) << "the current language holds the focus";
    // Every look is a row of the two-row sheet.
    for (int32_t s = 0; s < 4; ++s) {
        EXPECT_LT(buttons[0]->getStateValue(s), 2) << s;
    }
    EXPECT_EQ(log.lines('N').size() >= 3, true);

    // Choosing the third button closes the list and selects its language.
    EXPECT_TRUE(buttons[2]->activate());
    // Button id 1026 less 1024 is index 2, the language fr. Only the list closes; the options
    // screen under it stays.
    EXPECT_TRUE(select->closed());
    EXPECT_EQ(LocaleManager::locale()->getId(), "fr");
    EXPECT_FALSE(screen->closed());
}

TEST_F(OptionsScreenTest, TheLanguageListUsesTheFilesListAndItsBackEvents) {
    languages({"en", "de", "fr"});
    files->addFile("screens/lang.select.xml", "<list id=\"list\" x=\"0.25\" y=\"0.25\"/>");
    auto select = std::make_shared<LanguageSelect>();
    manager->switchTo(select, true, false);
    ASSERT_NE(select->getList(), nullptr);
    EXPECT_EQ(select->getList()->size(), 6);
    EXPECT_EQ(select->getList(), select->getByName("list"));
    EXPECT_FALSE(select->process(std::make_shared<kq::event::KQEvent>(kq::core::ObjectPtr{}, 5)));
    // 2000 less 1024 is index 976, far past the three languages, so the list treats the event as a
    // way back and closes without a change of language. Event 5 lies below that range and is not
    // taken.
    EXPECT_TRUE(select->process(std::make_shared<kq::event::KQEvent>(kq::core::ObjectPtr{}, 2000)));
    EXPECT_TRUE(select->closed());
    EXPECT_EQ(LocaleManager::locale()->getId(), "en") << "no language 976: nothing changes";
}

}  // namespace
}  // namespace game::screen
