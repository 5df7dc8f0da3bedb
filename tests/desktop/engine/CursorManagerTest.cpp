/*
 * Checks that cursor requests reach the window's host in the order they were made. Requests enter
 * either on the desktop manager itself or through the static functions of the engine's
 * CursorManager, which turn a name into an image from the "cursors" scope before passing it on. A
 * recording host stores each call for comparison. The manager does not keep its host alive, so
 * requests made after the host is gone end as warnings.
 */
#include "desktop/engine/CursorManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "desktop/engine/DataManager.h"
#include "desktop/engine/ResourceArchive.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/vo/VImage.h"
#include "engine/xml/VOFactory.h"
#include "headless/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace kq::desktop::engine {
namespace {

using ::testing::HasSubstr;
using VObjectPtr = std::shared_ptr<vo::VObject>;

// A host that keeps every request in order: a cursor object (or null) or an on/off switch.
class RecordingCursorHost : public CursorHost {
public:
    void setCursor(const VObjectPtr& cursor) override { calls.emplace_back(cursor); }
    void setCursors(bool on) override { calls.emplace_back(on); }
    // One list for both kinds of call, so their order relative to each other can be checked too.
    std::vector<std::variant<VObjectPtr, bool>> calls;
};

// Wires the static managers to this test's objects and resets them afterwards, since they would
// otherwise hold on to a finished test's manager and folder.
class DesktopCursorManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        xml::VOFactory::Init();
        ::kq::engine::CursorManager::Reset();
        ::kq::engine::CursorManager::Init(cursors);
        ::kq::engine::CursorManager::Init(std::make_shared<::kq::engine::DataRes>("cursors"));
        ::kq::engine::DataManager::Init(std::make_shared<DataManager>(archive, tmp.path()));
    }
    void TearDown() override {
        ::kq::engine::CursorManager::Reset();
        ::kq::engine::DataManager::Reset();
    }

    // Deliberately empty: every image then has to come from the temporary folder.
    const ResourceArchive archive{std::span<const ResourceArchive::Entry>()};
    test::TempFolder tmp;
    // The test's own reference, which a test can drop to make the host disappear.
    std::shared_ptr<RecordingCursorHost> host = std::make_shared<RecordingCursorHost>();
    // Declared after host because its initializer uses it.
    std::shared_ptr<CursorManager> cursors = std::make_shared<CursorManager>(host);
    test::LogCapture log;
};

TEST_F(DesktopCursorManagerTest, RequestsGoToTheHostInOrder) {
    const auto arrow = std::make_shared<vo::VImage>();
    const auto fallback = std::make_shared<vo::VImage>();
    cursors->setCursor(arrow);
    cursors->setCursors(false);
    // Still forwarded as a null cursor and not skipped, so it takes the third place in the
    // expected list.
    cursors->setDefaultCursor();  // no default cursor stored yet
    ::kq::engine::CursorManager::SetDefaultCursor(fallback);
    cursors->setDefaultCursor();
    cursors->setCursor(nullptr);

    using Call = std::variant<VObjectPtr, bool>;
    EXPECT_EQ(host->calls, (std::vector<Call>{Call(VObjectPtr(arrow)), Call(false),
                                              Call(VObjectPtr()), Call(VObjectPtr(fallback)),
                                              Call(VObjectPtr())}));
}

TEST_F(DesktopCursorManagerTest, NamedCursorIsTheImageFromTheCursorFolder) {
    const auto icon = ResourceArchive::packaged().member("icon/icon.png");
    ASSERT_TRUE(icon.has_value());
    // The name "hand" is looked up as cursors/hand.png, the scope's folder and the .png ending
    // being added to it. A real picture is needed because the test checks its decoded size.
    test::TempFolder::writeFile(tmp / "cursors/hand.png",
                                std::string(reinterpret_cast<const char*>(icon->data()),
                                            icon->size()));

    ::kq::engine::CursorManager::SetCursor("hand");
    ::kq::engine::CursorManager::SetCursors(true);
    ::kq::engine::CursorManager::SetCursor("nothing");

    // All three requests arrive, including the one whose image is missing; the assertion guards
    // the indexing below.
    ASSERT_EQ(host->calls.size(), 3u);
    const auto hand =
        std::dynamic_pointer_cast<vo::VImage>(std::get<VObjectPtr>(host->calls[0]));
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand->getImage(), nullptr);
    EXPECT_EQ(hand->getImage()->getWidth(), 32);
    EXPECT_EQ(hand->getImage()->getHeight(), 32);
    EXPECT_EQ(std::get<bool>(host->calls[1]), true);
    // A missing image is shown as no cursor, after the scope's warning.
    EXPECT_EQ(std::get<VObjectPtr>(host->calls[2]), nullptr);
    EXPECT_THAT(log.text(), HasSubstr("nothing.png not found"));
}

TEST_F(DesktopCursorManagerTest, RequestsAfterTheHostIsGoneAreDropped) {
    // Drops the last reference to the host while the manager lives on.
    host.reset();
    cursors->setCursor(std::make_shared<vo::VImage>());
    cursors->setCursors(true);
    cursors->setDefaultCursor();
    // One warning for each of the three dropped requests.
    EXPECT_EQ(log.lines('W').size(), 3u);
}

}  // namespace
}  // namespace kq::desktop::engine
