/*
 * Checks how a cursor name becomes a cursor object and how the manager's static calls reach the
 * installed instance. The fixture puts an in-memory file service, two stub object classes and a
 * mock instance into global slots, then gives the manager a resource scope on the folder
 * "cursors". Creation tests inspect the object that comes back, while showing tests count the
 * calls that arrive at the mock. Because those slots are global, SetUp fills them and TearDown
 * empties or restores them around every test.
 */
#include "engine/engine/CursorManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/vo/VObject.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"

namespace kq::engine {
namespace {

using test::FakeImage;
using test::LogCapture;
using test::MemoryDataManager;
using testing::_;

// The picture object as a cursor needs it: its image from "src", the image's size.
class TestImage : public vo::VObject {
public:
    void draw(core::Render&, int, int) override {}
    // The image is looked up through the scope passed in, so a plain file name finds a file in
    // that scope's folders. When the lookup gives null, the size is left as the base class set it.
    void init(const xml::Attributes& a, const DataResPtr& res) override {
        VObject::init(a, res);
        if (const auto src = a.getValue("src")) {
            image = res->getImage(*src);
            if (image) setSize(image->getWidth(), image->getHeight());
        }
    }
    std::shared_ptr<core::Image> image;
};

// Has a type of its own so that a dynamic cast can tell which creator the factory ran.
class TestArrow : public vo::VObject {
public:
    void draw(core::Render&, int, int) override {}
};

class MockCursors : public CursorManager {
public:
    MOCK_METHOD(void, setCursor, (const VObjectPtr&), (override));
    MOCK_METHOD(void, setCursors, (bool), (override));
    MOCK_METHOD(void, setDefaultCursor, (), (override));
};

class CursorManagerTest : public testing::Test {
protected:
    void SetUp() override {
        files_ = MemoryDataManager::install();
        // The creators in place are kept before the stubs replace them, since the factory's table
        // outlives the test.
        savedImage_ = xml::VOFactory::get("image");
        savedArrow_ = xml::VOFactory::get("arrow");
        xml::VOFactory::add<TestImage>("image");
        xml::VOFactory::add<TestArrow>("arrow");
        // Reset comes before both Init calls so that no instance, scope or current cursor name is
        // carried in from an earlier test.
        CursorManager::Reset();
        CursorManager::Init(cursors_);
        CursorManager::Init(std::make_shared<DataRes>("cursors"));
    }
    void TearDown() override {
        // Also makes the manager let go of the mock, whose expectations are verified when its last
        // owner releases it.
        CursorManager::Reset();
        xml::VOFactory::add("image", savedImage_);
        xml::VOFactory::add("arrow", savedArrow_);
        DataManager::Reset();
    }

    std::shared_ptr<MemoryDataManager> files_;
    std::shared_ptr<MockCursors> cursors_ = std::make_shared<MockCursors>();
    xml::VOFactory::Creator savedImage_;
    xml::VOFactory::Creator savedArrow_;
    LogCapture log_;
};

TEST_F(CursorManagerTest, ImageCursorIsMadeOnceAndCached) {
    const auto hand = FakeImage::create(12, 16, "hand");
    // The name "hand" gets ".png" appended and is searched in the scope's folder, which gives
    // "cursors/hand.png".
    files_->addImage("cursors/hand.png", hand);
    const auto scope = CursorManager::getDataRes();

    const auto cursor = std::dynamic_pointer_cast<TestImage>(CursorManager::CreateCursor("hand", scope));
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->image, hand);
    EXPECT_EQ(cursor->getWidth(), 12);
    EXPECT_EQ(cursor->getHeight(), 16);
    EXPECT_EQ(cursor->getPos().x, 0);
    EXPECT_EQ(cursor->getZ(), 0);
    // Pointer equality shows that the object itself is reused, and the load count of 1 shows that
    // the file was not read again.
    EXPECT_EQ(CursorManager::CreateCursor("hand", scope), cursor);
    EXPECT_EQ(files_->imageLoads("cursors/hand.png"), 1);

    // A name that already ends in ".png" (any case) is used as it is.
    files_->addImage("cursors/Wait.PNG", hand);
    EXPECT_NE(CursorManager::CreateCursor("Wait.PNG", scope), nullptr);
}

TEST_F(CursorManagerTest, ReferenceDefinitionWins) {
    const auto scope = CursorManager::getDataRes();
    // With this file present the image route would succeed too, so only the type of the result
    // proves that the definition was preferred. The definition is stored as "Pointer" and asked
    // for as "pointer", so case must not matter.
    files_->addImage("cursors/pointer.png", FakeImage::create(3, 3, "p"));

    auto arrow = std::make_shared<xml::Attributes>();
    arrow->set("class", "arrow");
    scope->setRefData("Pointer", arrow);
    EXPECT_NE(std::dynamic_pointer_cast<TestArrow>(CursorManager::CreateCursor("pointer", scope)),
              nullptr);

    // Without "class" a definition becomes an image object and keeps the class it was given.
    auto plain = std::make_shared<xml::Attributes>();
    plain->set("src", "pointer.png");
    scope->setRefData("plain", plain);
    EXPECT_NE(std::dynamic_pointer_cast<TestImage>(CursorManager::CreateCursor("plain", scope)),
              nullptr);
    // The default class is written into the caller's own record, not into a copy, so a shared
    // definition is changed by creating a cursor from it.
    EXPECT_EQ(plain->getValue("class"), std::optional<std::string>("image"));

    // An unregistered class falls back to the image of the name.
    auto unknown = std::make_shared<xml::Attributes>();
    unknown->set("class", "nosuchthing");
    scope->setRefData("pointer2", unknown);
    files_->addImage("cursors/pointer2.png", FakeImage::create(2, 2, "p2"));
    EXPECT_NE(std::dynamic_pointer_cast<TestImage>(CursorManager::CreateCursor("pointer2", scope)),
              nullptr);
}

TEST_F(CursorManagerTest, SetCursorShowsEachNameOnce) {
    files_->addImage("cursors/hand.png", FakeImage::create(4, 4));
    {
        // Five calls must reach the mock as three, in this order: hand, null, hand. The last
        // "hand" gets through because "missing" had become the current name in between.
        testing::InSequence order;
        EXPECT_CALL(*cursors_, setCursor(testing::NotNull())).Times(1);
        EXPECT_CALL(*cursors_, setCursor(testing::IsNull())).Times(1);
        EXPECT_CALL(*cursors_, setCursor(testing::NotNull())).Times(1);
    }
    CursorManager::SetCursor("hand");
    CursorManager::SetCursor("hand");
    CursorManager::SetCursor("missing");  // shown as no cursor, not retried
    CursorManager::SetCursor("missing");
    CursorManager::SetCursor("hand");
    // Two requests for "missing" leave one warning, so the repeat is dropped before any file
    // lookup.
    EXPECT_EQ(log_.lines('W'), (std::vector<std::string>{
                                   "[W] : DataRes : image missing.png not found on path: cursors"}));
}

TEST_F(CursorManagerTest, DefaultCursor) {
    // Without a default object the call goes to the instance's own setDefaultCursor. Times(1) also
    // guards the later call, which must go to setCursor once an arrow has been registered.
    EXPECT_CALL(*cursors_, setDefaultCursor()).Times(1);
    CursorManager::SetDefaultCursor();

    const auto arrow = std::make_shared<TestArrow>();
    CursorManager::SetDefaultCursor(arrow);
    // The cast gives the matcher the same pointer type as the mocked parameter; the object
    // compared is still the arrow.
    EXPECT_CALL(*cursors_, setCursor(std::static_pointer_cast<vo::VObject>(arrow))).Times(1);
    CursorManager::SetDefaultCursor();

    EXPECT_CALL(*cursors_, setCursors(false)).Times(1);
    CursorManager::SetCursors(false);
}

TEST_F(CursorManagerTest, NoInstanceIsLoggedNotFatal) {
    CursorManager::Reset();
    CursorManager::SetCursor("hand");
    CursorManager::SetCursors(true);
    CursorManager::SetDefaultCursor();
    // One warning for each of the three static calls. The count is taken before CreateCursor runs,
    // so that call's logging is not covered here.
    EXPECT_EQ(log_.lines('W').size(), 3u);
    EXPECT_EQ(CursorManager::CreateCursor("hand", nullptr), nullptr);
}

}  // namespace
}  // namespace kq::engine
