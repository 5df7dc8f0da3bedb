/*
 * Plays splash descriptions through a ScreenManager with a clock the test moves by hand, and
 * checks when frames fade, vanish and give way to the target screen. start() registers the markup,
 * pushes the splash and sets the clock to 0; runTo() then advances it in 30 ms steps. Frames run
 * one after another unless they carry a delay, and fade over a fifth of their time at each end. A
 * skip moves the splash's own clock ahead of the manager's, so after one the two no longer agree.
 */
#include "shell/screen/SplashScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine/Application.h"
#include "engine/engine/AudioPlayer.h"
#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/ScreenManager.h"
#include "engine/event/Events.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/vo/VImage.h"
#include "engine/vo/VOList.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "tests/support/ProbeScreen.h"
#include "tests/support/RegistryScope.h"

namespace game::screen {
namespace {

using kq::event::KeyEvent;
using kq::event::MouseEvent;

// A splash screen on the stack of a fresh screen manager, driven frame by frame.
class SplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = registries.manager();
        files = kq::test::MemoryDataManager::install();
        kq::screen::ScreenXMLParser::install();
        files->addImage("a.png", kq::test::FakeImage::create(40, 20, "a"));
        files->addImage("b.png", kq::test::FakeImage::create(40, 20, "b"));
        files->addImage("c.png", kq::test::FakeImage::create(40, 20, "c"));
    }

    // Pushes a splash for `content` with the probe screen "T" as its target; the clock starts at 0.
    std::shared_ptr<SplashScreen> start(const std::string& content) {
        files->addFile("splash.xml", content);
        target = std::make_shared<kq::test::ProbeScreen>("T", &journal);
        auto splash = std::make_shared<SplashScreen>("splash.xml", target);
        manager->switchTo(splash, false, false);
        now = 0;
        // This update at time 0 gives the splash its starting point; later times count from here.
        manager->updateTo(now);
        return splash;
    }
    // Runs 30 ms frames up to `until` ms after the start.
    void runTo(int64_t until) {
        while (now < until) {
            // The last step is cut short to land exactly on the time asked for: from 990 to 1000
            // it is 10 ms and not 30. A time already reached runs no frame.
            now = std::min(now + 30, until);
            manager->updateTo(now);
        }
    }
    // A frame of the splash by its id.
    static std::shared_ptr<SplashScreen::Frame> frame(SplashScreen& s, std::string_view id) {
        // Gives null both for an unknown id and for an object that is not a Frame, which a test
        // below uses to tell an image from a frame.
        return std::dynamic_pointer_cast<SplashScreen::Frame>(s.getByName(id));
    }
    static std::shared_ptr<KeyEvent> key(int32_t id, int32_t code) {
        return std::make_shared<KeyEvent>(kq::core::ObjectWeak{}, id, code);
    }
    static std::shared_ptr<MouseEvent> mouse(int32_t id) {
        return std::make_shared<MouseEvent>(kq::core::ObjectWeak{}, id, 0, 0, 10, 10, 1);
    }

    // Laid end to end these frames cover 0 to 3000, 3000 to 5000 and 5000 to 10000 ms, with fades
    // of 600, 400 and 1000 ms.
    static constexpr const char* kThree =
        "<frame id=\"a\" src=\"a.png\" time=\"3000\"/><frame id=\"b\" src=\"b.png\" time=\"2000\"/>"
        "<frame id=\"c\" src=\"c.png\" time=\"5000\"/>";

    kq::test::LogCapture log;
    std::shared_ptr<kq::engine::ScreenManager> manager;
    std::shared_ptr<kq::test::MemoryDataManager> files;
    kq::test::ProbeScreen::Journal journal;
    std::shared_ptr<kq::test::ProbeScreen> target;
    int64_t now = 0;
    // Last, so it resets the registries while the members above are still alive.
    kq::test::RegistryScope registries;
};

TEST_F(SplashScreenTest, FramesFollowOneAnotherAndTheScreenSwitchesToItsTargetAtTheEnd) {
    const auto splash = start(kThree);
    EXPECT_EQ(splash->getFinishTime(), 10000);
    ASSERT_EQ(splash->getVOList()->size(), 3);
    const auto first = frame(*splash, "a");
    const auto second = frame(*splash, "b");
    const auto third = frame(*splash, "c");
    ASSERT_TRUE(first && second && third);
    // Each frame shows its picture at its origin, as large as the picture.
    ASSERT_EQ(first->size(), 1);
    EXPECT_EQ(first->get(0)->getWidth(), 40);
    EXPECT_EQ(first->get(0)->getHeight(), 20);

    runTo(300);  // the first fades in over 600 ms
    EXPECT_NEAR(first->getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ(second->getAlpha(), 0.0f);
    runTo(3000);
    // At exactly 3000 ms the first has faded out and the second has not begun, so neither is
    // visible.
    EXPECT_EQ(first->getAlpha(), 0.0f);
    EXPECT_EQ(second->getAlpha(), 0.0f);
    runTo(3030);  // timers end once past their run
    EXPECT_TRUE(first->deleted());
    runTo(3200);  // the second fades in from 3000 to 3400 ms
    EXPECT_NEAR(second->getAlpha(), 0.5f, 0.01f);
    runTo(4500);
    // 4500 ms lies between the end of the fade-in at 3400 and the start of the fade-out at 4600.
    EXPECT_EQ(second->getAlpha(), 1.0f);
    runTo(4800);  // ... and out from 4600 to 5000 ms
    EXPECT_NEAR(second->getAlpha(), 0.5f, 0.01f);
    runTo(5010);
    EXPECT_TRUE(second->deleted());
    EXPECT_GT(third->getAlpha(), 0.0f);
    EXPECT_TRUE(journal.empty()) << "the target is built only when the splash ends";

    // The last frame ends at 10000 ms, so the end is checked with one step on each side, 9990 and
    // 10020.
    runTo(9990);
    EXPECT_FALSE(splash->closed());
    runTo(10020);
    EXPECT_TRUE(splash->closed());
    EXPECT_EQ(manager->top(), target);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "T init");
}

TEST_F(SplashScreenTest, EscapeOrSpacePressedOrAClickSkipToTheEndOfTheCurrentFrame) {
    const auto splash = start(kThree);
    const auto first = frame(*splash, "a");
    const auto second = frame(*splash, "b");
    runTo(1000);

    // The key does its work and still returns false, so the result can't be used to tell whether a
    // skip took place. The alpha drops to 0 at once, without waiting for an update.
    EXPECT_FALSE(splash->dispatch(key(KeyEvent::KEY_PRESSED, KeyEvent::VK_ESCAPE)));
    EXPECT_EQ(first->getAlpha(), 0.0f);
    EXPECT_EQ(second->getAlpha(), 0.0f);
    runTo(1200);  // 200 ms into the second frame's fade-in (3200 ms on the splash's clock)
    EXPECT_TRUE(first->deleted());
    EXPECT_NEAR(second->getAlpha(), 0.5f, 0.01f);

    // Two skips in one frame jump two steps.
    EXPECT_FALSE(splash->dispatch(key(KeyEvent::KEY_PRESSED, KeyEvent::VK_SPACE)));
    EXPECT_EQ(second->getAlpha(), 0.0f);
    EXPECT_FALSE(splash->closed());
    EXPECT_FALSE(splash->dispatch(mouse(MouseEvent::MOUSE_CLICKED)));
    // The space key left the second frame and the click leaves the third, so the splash's clock
    // stands at 10000 and the next step runs past the end.
    runTo(1230);
    EXPECT_TRUE(second->deleted());
    EXPECT_TRUE(splash->closed()) << "skipping the last step is the end";
    EXPECT_EQ(manager->top(), target);
    // With no step left nothing more happens.
    splash->skipFrame();
}

TEST_F(SplashScreenTest, OtherInputDoesNotSkip) {
    const auto splash = start(kThree);
    const auto first = frame(*splash, "a");
    runTo(1000);
    const struct {
        std::shared_ptr<kq::event::Event> event;
        const char* what;
    } cases[] = {
        {key(KeyEvent::KEY_RELEASED, KeyEvent::VK_ESCAPE), "Escape released"},
        {key(KeyEvent::KEY_RELEASED, KeyEvent::VK_SPACE), "space released"},
        {key(KeyEvent::KEY_PRESSED, KeyEvent::VK_ENTER), "another key"},
        {mouse(MouseEvent::MOUSE_PRESSED), "a press"},
        {mouse(MouseEvent::MOUSE_RELEASED), "a release"},
    };
    for (const auto& c : cases) {
        // At 1000 ms the first frame is fully shown, between its fades. No update runs in this
        // loop, so an alpha other than 1 could come only from a skip.
        splash->dispatch(c.event);
        EXPECT_FALSE(first->deleted()) << c.what;
        EXPECT_EQ(first->getAlpha(), 1.0f) << c.what;
    }
}

TEST_F(SplashScreenTest, DelaysLetFramesOverlapAndTheLatestEndCloses) {
    // A delay is a start counted from the beginning of the splash: the first runs from 500 to 1500
    // ms, the second from 0 to 1000.
    const auto splash = start(
        "<FRAME id=\"a\" src=\"a.png\" time=\"1000\" delay=\"500\"/>"
        "<Frame id=\"b\" src=\"b.png\" time=\"1000\" delay=\"0\"/>"
        "<frame id=\"c\" src=\"c.png\" time=\"500\"/>"
        "<image id=\"pic\" src=\"a.png\"/>");
    // The third follows the latest end so far (1500), the element case does not matter, and
    // the image element is made by the registry.
    EXPECT_EQ(splash->getFinishTime(), 2000);
    ASSERT_EQ(splash->getVOList()->size(), 4);
    EXPECT_TRUE(frame(*splash, "c") != nullptr);
    const auto pic = splash->getByName("pic");
    EXPECT_TRUE(std::dynamic_pointer_cast<kq::vo::VImage>(pic) != nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<SplashScreen::Frame>(pic) == nullptr);
    runTo(600);
    // At 600 ms the first is halfway through its 200 ms fade-in, while the second is past its own
    // and does not fade out before 800.
    EXPECT_GT(frame(*splash, "a")->getAlpha(), 0.0f);
    EXPECT_EQ(frame(*splash, "b")->getAlpha(), 1.0f);
    runTo(2030);
    EXPECT_TRUE(splash->closed());
}

TEST_F(SplashScreenTest, AFrameOfFourMillisecondsFadesOverNoTime) {
    // A fifth of 4 ms is 0 in whole milliseconds, so the first frame has a fade with no length; it
    // must neither log an error nor outlast the step that passes its end.
    const auto splash = start("<frame id=\"a\" src=\"a.png\" time=\"4\"/><frame id=\"b\" src=\"b.png\" time=\"1000\"/>");
    const auto first = frame(*splash, "a");
    const auto second = frame(*splash, "b");
    runTo(3);
    EXPECT_FALSE(first->deleted());
    runTo(33);
    EXPECT_TRUE(first->deleted());
    EXPECT_GT(second->getAlpha(), 0.0f);
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
}

TEST_F(SplashScreenTest, AFileOfFramesWithADescriptionAndAMissingPicture) {
    files->addFile("inner.xml", "<image id=\"logo\" src=\"b.png\" x=\"0\" y=\"0\"/>");
    // A source that is a description fills the frame with the objects it lists. Neither frame
    // gives a time, so each gets 3000 ms, which makes the 6000 checked below.
    const auto splash = start("<frame id=\"a\" src=\"inner.xml\"/><frame id=\"b\" src=\"none.png\"/>");
    const auto described = frame(*splash, "a");
    const auto empty = frame(*splash, "b");
    ASSERT_TRUE(described && empty);
    ASSERT_EQ(described->size(), 1);
    EXPECT_TRUE(described->get(0)->isID("logo"));
    EXPECT_EQ(empty->size(), 0) << "shown empty for its time";
    EXPECT_EQ(splash->getFinishTime(), 6000);
    EXPECT_FALSE(log.lines('E').empty());
}

TEST_F(SplashScreenTest, WithoutAFileTheSplashClosesAtOnce) {
    // start() is not used here because it would register a file. With no frames the finish time is
    // 0, and the update at 30 ms is already past it.
    target = std::make_shared<kq::test::ProbeScreen>("T", &journal);
    auto splash = std::make_shared<SplashScreen>("missing.xml", target);
    manager->switchTo(splash, false, false);
    EXPECT_EQ(splash->getFinishTime(), 0);
    manager->updateTo(0);
    manager->updateTo(30);
    EXPECT_TRUE(splash->closed());
    EXPECT_EQ(manager->top(), target);
}

}  // namespace
}  // namespace game::screen
