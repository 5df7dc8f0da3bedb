/*
 * Builds loading screens from XML and checks how setProgress reaches the object with the id
 * "progress". The packaged screen is laid out at 800 by 600 and its bar is filled; other files
 * leave that object out or give it a type that can't be animated. A probe object takes the bar's
 * place to show that setProgress runs under the screen's lock. The last test follows the cursor
 * parameter to the cursor manager. Screen size, file access, parser and cursors are global, so the
 * fixture installs them before each test and undoes that afterwards.
 */
#include "shell/screen/Loading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/engine/CursorManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VImage.h"
#include "engine/vo/VProgressBar.h"
#include "engine/vo/VRect.h"
#include "engine/xml/VOFactory.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "headless/RecordingCursors.h"
#include "headless/RecordingRender.h"
#include "tests/support/TestNodes.h"

namespace game::screen {
namespace {

// The packaged resources, read from the source tree (tests/shell/screen/ is three levels down).
std::string packaged(const std::string& name) {
    // Four steps up: the first removes the file name, the other three leave screen, shell and
    // tests. A file that can't be opened gives an empty string.
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    std::ifstream in(root / "resources" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A progress display that notes, while it is animated, whether another thread could take the
// loading screen's lock at that moment.
class LockProbe : public kq::test::TestBox, public kq::core::Animated {
public:
    // Called from within setProgress, on the thread that should be holding the lock. The lock is
    // re-entrant, so trying it on this same thread would succeed and prove nothing; a second
    // thread has to try.
    void animate(float rate) override {
        last = rate;
        std::thread other([this] {
            // try_lock returns at once. A blocking lock would wait for setProgress while
            // setProgress waits for the join below, and neither would end.
            if (screen->getLock().try_lock()) {
                screen->getLock().unlock();
                lockedOut = false;
            } else {
                lockedOut = true;
            }
        });
        // Joining here makes the attempt finish while setProgress is still running, and the result
        // is set before the test reads it.
        other.join();
    }
    void finish() override {}
    // Static because the factory creates the probe from XML and the test has no instance to hand
    // the screen to. It doesn't own the screen.
    inline static Loading* screen = nullptr;
    inline static std::atomic<bool> lockedOut{false};
    inline static float last = -1.0f;
};

class LoadingTest : public ::testing::Test {
protected:
    // Layout depends on the global screen size, so the old size is saved before 800 by 600 is set,
    // and TearDown puts it back.
    void SetUp() override {
        savedW = kq::vo::ScreenSize::width();
        savedH = kq::vo::ScreenSize::height();
        kq::vo::ScreenSize::set(800, 600);
        files = kq::test::MemoryDataManager::install();
        kq::screen::ScreenXMLParser::install();
        kq::engine::CursorManager::Init(cursors);
    }
    void TearDown() override {
        kq::engine::CursorManager::Reset();
        kq::engine::DataManager::Reset();
        kq::screen::Screen::setBuilder(nullptr);
        kq::vo::ScreenSize::set(savedW, savedH);
    }
    // The resources are handed over first, then the argument-free init completes the screen. A
    // file that doesn't exist still yields a usable screen, one without a progress object.
    std::shared_ptr<Loading> build(const std::string& file) {
        auto screen = std::make_shared<Loading>(file);
        screen->init(std::make_shared<kq::engine::DataRes>());
        screen->init();
        return screen;
    }

    kq::test::LogCapture log;
    std::shared_ptr<kq::test::MemoryDataManager> files;
    std::shared_ptr<kq::test::RecordingCursors> cursors = std::make_shared<kq::test::RecordingCursors>();
    int32_t savedW = 0;
    int32_t savedH = 0;
};

TEST_F(LoadingTest, ThePackagedLoadingScreenFillsItsBarToTheRate) {
    files->addFile("screens/loading.xml", packaged("screens/loading.xml"));
    files->addFile("styles/common.xml", packaged("styles/common.xml"));
    files->addImage("logo.png", kq::test::FakeImage::create(200, 100, "logo"));
    const auto screen = build("screens/loading.xml");
    EXPECT_TRUE(log.lines('E').empty()) << log.text();

    const auto bar = std::dynamic_pointer_cast<kq::vo::VProgressBar>(screen->getByName("progress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(screen->getProgress(), bar);
    // Half the width, 5 pixels high, centred at 0.5 and standing on 0.8 of the screen.
    EXPECT_EQ(bar->getWidth(), 400);
    EXPECT_EQ(bar->getHeight(), 5);
    EXPECT_EQ(bar->getRect(nullptr).x, 200);
    // 0.8 of 600 is 480, and the bar's lower edge comes out one pixel above that: y is 474 and the
    // height 5.
    EXPECT_EQ(bar->getRect(nullptr).y + bar->getHeight(), 479);
    ASSERT_EQ(screen->getVOList()->size(), 3);
    const auto shade = std::dynamic_pointer_cast<kq::vo::VRect>(screen->getVOList()->get(0));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getWidth(), 800);
    EXPECT_EQ(shade->getFillColor(), 0x55000000u);
    std::shared_ptr<kq::vo::VImage> logo;
    // Takes the first image in the list wherever it stands, so the logo's place among the three
    // objects isn't fixed by this test.
    for (int32_t i = 0; i < screen->getVOList()->size() && !logo; ++i) {
        logo = std::dynamic_pointer_cast<kq::vo::VImage>(screen->getVOList()->get(i));
    }
    ASSERT_NE(logo, nullptr);
    // The 200 by 100 logo is centred: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
    EXPECT_EQ(logo->getRect(nullptr).x, 300);
    EXPECT_EQ(logo->getRect(nullptr).y, 250);

    screen->setProgress(0.25f);
    EXPECT_FLOAT_EQ(bar->getValue(), 0.25f);
    screen->setProgress(1.0f);
    EXPECT_FLOAT_EQ(bar->getValue(), 1.0f);
}

// Three ways to end up without a progress object: no such id, the id on a rectangle that can't be
// animated, and no file. In each, getProgress is null and setProgress must simply return.
TEST_F(LoadingTest, WithoutAnAnimatableProgressObjectSetProgressDoesNothing) {
    files->addFile("none.xml", "<rect id=\"other\" w=\"1\" h=\"1\"/>");
    const auto none = build("none.xml");
    EXPECT_EQ(none->getProgress(), nullptr);
    none->setProgress(0.5f);

    files->addFile("wrong.xml", "<rect id=\"progress\" w=\"1\" h=\"1\"/>");
    const auto wrong = build("wrong.xml");
    EXPECT_EQ(wrong->getProgress(), nullptr);
    // Counted before the missing file is built, so it covers the first two screens and finds one
    // error between them.
    EXPECT_EQ(log.lines('E').size(), 1u) << log.text();
    wrong->setProgress(0.5f);

    const auto missing = build("missing.xml");
    EXPECT_EQ(missing->getProgress(), nullptr);
    missing->setProgress(0.5f);
}

TEST_F(LoadingTest, SetProgressHoldsTheScreensOwnLock) {
    // The element name must be registered before the file is parsed, or the parser couldn't create
    // the probe.
    kq::xml::VOFactory::add<LockProbe>("lockprobe");
    files->addFile("probe.xml", "<lockprobe id=\"progress\"/>");
    const auto screen = build("probe.xml");
    // Must be set before setProgress, since animate dereferences it. The flag starts as false, so
    // only a failed attempt by the other thread can turn it true.
    LockProbe::screen = screen.get();
    LockProbe::lockedOut = false;
    screen->setProgress(0.75f);
    EXPECT_EQ(LockProbe::last, 0.75f);
    EXPECT_TRUE(LockProbe::lockedOut) << "another thread could take the lock during setProgress";
    LockProbe::screen = nullptr;

    // Drawing and updating take it too; held by this thread they still run (it is re-entrant).
    const std::lock_guard<std::recursive_mutex> guard(screen->getLock());
    kq::test::RecordingRender render;
    screen->start();
    screen->update(30);
    screen->show(render);
    screen->hide();
    EXPECT_FALSE(screen->visible());
}

TEST_F(LoadingTest, TheScreensCursorParameterIsItsDefaultCursor) {
    files->addFile("plain.xml", "<rect w=\"1\" h=\"1\"/>");
    const auto plain = build("plain.xml");
    // No cursor is named in the file, so the name stays empty while the manager is still asked for
    // "default".
    EXPECT_FALSE(plain->getCursorRefName().has_value());
    ASSERT_FALSE(cursors->calls.empty());
    EXPECT_EQ(cursors->calls.back(), "default");

    files->addFile("hand.xml", "<param cursor=\"hand\"/>");
    const auto hand = build("hand.xml");
    ASSERT_TRUE(hand->getCursorRefName().has_value());
    EXPECT_EQ(*hand->getCursorRefName(), "hand");

    // A screen that reads no file gets the default cursor as well.
    cursors->calls.clear();
    auto bare = std::make_shared<XMLScreen>();
    bare->init(std::make_shared<kq::engine::DataRes>());
    bare->init();
    EXPECT_FALSE(bare->getCursorRefName().has_value());
    EXPECT_EQ(cursors->calls, std::vector<std::string>{"default"});
}

}  // namespace
}  // namespace game::screen
