#include "engine/vo/VButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/event/KQEvent.h"
#include "engine/event/KeyEvent.h"
#include "engine/event/MouseEvent.h"
#include "engine/screen/ScreenXMLParser.h"
#include "engine/util/Utf16.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VCheckBox.h"
#include "engine/vo/VImgButton.h"
#include "engine/vo/VOList.h"
#include "engine/vo/VSlider.h"
#include "engine/vo/VTiledButton.h"
#include "tests/support/FakeImage.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MemoryDataManager.h"
#include "tests/support/RecordingRender.h"

namespace kq::vo {
namespace {

using event::KeyEvent;
using event::MouseEvent;

// A list that keeps the engine events climbing out of its children.
class EventSink : public VOList {
public:
    bool dispatch(const std::shared_ptr<event::Event>& e) override {
        if (auto kq = std::dynamic_pointer_cast<event::KQEvent>(e)) {
            ids.push_back(kq->getID());
            return true;
        }
        return VOList::dispatch(e);
    }
    std::vector<int32_t> ids;
};

class VButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedW = ScreenSize::width();
        savedH = ScreenSize::height();
        ScreenSize::set(101, 201);
        files = test::MemoryDataManager::install();
        for (int n : {1, 2, 3, 4, 8}) {
            files->addImage("sheet" + std::to_string(n) + ".png", test::FakeImage::create(10 * n, 6));
        }
        files->addImage("bar.png", test::FakeImage::create(60, 20));
    }
    void TearDown() override {
        engine::DataManager::Reset();
        ScreenSize::set(savedW, savedH);
    }
    template <class T = VObject>
    std::shared_ptr<T> build(const std::string& xml, std::string_view id = "it") {
        files->addFile("c.xml", xml);
        EXPECT_TRUE(screen::ScreenXMLParser().parse(std::make_shared<engine::DataRes>(),
                                                    std::make_shared<xml::Attributes>(), root, "c.xml"));
        return std::dynamic_pointer_cast<T>(root->getByName(id));
    }
    static std::vector<int32_t> stateValues(const VButton& b) {
        return {b.getStateValue(0), b.getStateValue(1), b.getStateValue(2), b.getStateValue(3)};
    }

    test::LogCapture log;
    std::shared_ptr<test::MemoryDataManager> files;
    std::shared_ptr<EventSink> root = std::make_shared<EventSink>();
    int32_t savedW = 0;
    int32_t savedH = 0;
};

TEST_F(VButtonTest, PictureButtonsShareTheirFramesAmongTheStates) {
    const struct {
        int frames;
        std::vector<int32_t> values;
    } cases[] = {
        {1, {0, 0, 0, 0}},
        {2, {0, 0, 1, 1}},
        {3, {0, 1, 2, 2}},
        {4, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        root->clear();
        const auto b = build<VImgButton>("<button id=\"it\" src=\"sheet" + std::to_string(c.frames) +
                                         ".png\" cols=\"" + std::to_string(c.frames) + "\" statevalues=\"9 9 9 9\"/>");
        ASSERT_NE(b, nullptr) << c.frames;
        EXPECT_EQ(stateValues(*b), c.values) << c.frames << " frames (the sheet replaces statevalues)";
        EXPECT_EQ(b->getWidth(), 10);
        EXPECT_EQ(b->getHeight(), 6);
    }
}

TEST_F(VButtonTest, PlainButtonDrawsTheOutlineOfItsStateValue) {
    const auto b = build<VButton>("<rectbutton id=\"it\" aw=\"30\" ah=\"10\" statevalues=\"0x00ff00 -1 0xffffff 0xff0000\"/>");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(stateValues(*b), (std::vector<int32_t>{0x00ff00, -1, 0xffffff, 0xff0000}));
    test::RecordingRender render;
    b->draw(render, 5, 7);  // active: nothing
    EXPECT_TRUE(render.lines().empty()) << render.text();
    b->disable();
    b->draw(render, 5, 7);
    EXPECT_FALSE(render.lines().empty());
    EXPECT_NE(render.text().find("drawRect 5 7 30 10"), std::string::npos) << render.text();
}

TEST_F(VButtonTest, ActivationSendsTheEventUpWithTheObjectIdByDefault) {
    build("<rectbutton id=\"it\"/><rectbutton id=\"other\" eventid=\"7\"/>");
    const auto plain = std::dynamic_pointer_cast<VButton>(root->getByName("it"));
    const auto seven = std::dynamic_pointer_cast<VButton>(root->getByName("other"));
    ASSERT_TRUE(plain && seven);
    EXPECT_TRUE(plain->activate());
    EXPECT_TRUE(seven->activate());
    EXPECT_EQ(root->ids, (std::vector<int32_t>{util::Utf16::hash("it"), 7}));
    plain->setEvent(nullptr);
    EXPECT_FALSE(plain->activate());
}

TEST_F(VButtonTest, CheckBoxFramesComeInPairsAndActivationToggles) {
    const auto box = build<VCheckBox>("<checkbox id=\"it\" src=\"sheet4.png\" cols=\"4\" eventid=\"11\"/>");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getStateValue(), 0);  // unchecked, active
    box->setValue(true);
    EXPECT_EQ(box->getStateValue(), 1);  // checked, active
    box->setValue(false);
    ASSERT_TRUE(box->getHandler()->set(2, box.get()));
    EXPECT_EQ(box->getStateValue(), 2);  // unchecked, highlighted
    EXPECT_TRUE(box->activate());        // toggles on, selects, sends
    EXPECT_TRUE(box->getValue());
    EXPECT_EQ(box->getState(), 3);
    EXPECT_EQ(box->getStateValue(), 3);  // checked, selected
    EXPECT_EQ(root->ids, std::vector<int32_t>{11});
    box->activate();
    EXPECT_FALSE(box->getValue());

    const auto preset = build<VCheckBox>("<checkbox id=\"on\" value=\"true\"/>", "on");
    ASSERT_NE(preset, nullptr);
    EXPECT_TRUE(preset->getValue());
    EXPECT_EQ(preset->getStateValue(), -1) << "no frames: no frame to show";
}

TEST_F(VButtonTest, SliderFollowsThePointerAndTheArrows) {
    const auto s = build<VSlider>("<slider id=\"it\" aw=\"200\" ah=\"10\" left=\"0.1\" right=\"0.1\" eventid=\"6\"/>");
    ASSERT_NE(s, nullptr);
    const struct {
        int32_t x;
        float value;
    } presses[] = {{20, 0.0f}, {180, 1.0f}, {100, 0.5f}, {0, 0.0f}, {199, 1.0f}};
    for (const auto& p : presses) {
        auto e = std::make_shared<MouseEvent>(core::ObjectWeak{}, MouseEvent::MOUSE_PRESSED, 0, 0, p.x, 5, 1);
        EXPECT_TRUE(s->process(e));
        EXPECT_TRUE(e->isConsumed());
        EXPECT_FLOAT_EQ(s->getValue(), p.value) << p.x;
    }
    EXPECT_FALSE(s->process(std::make_shared<MouseEvent>(core::ObjectWeak{}, MouseEvent::MOUSE_MOVED, 0, 0, 20, 5, 0)));
    EXPECT_EQ(root->ids.size(), 5u);

    s->setValue(0.95f);
    EXPECT_TRUE(s->process(std::make_shared<KeyEvent>(core::ObjectWeak{}, KeyEvent::KEY_RELEASED, KeyEvent::VK_RIGHT)));
    EXPECT_FLOAT_EQ(s->getValue(), 1.0f);
    EXPECT_EQ(root->ids.size(), 6u);
    EXPECT_FALSE(s->process(std::make_shared<KeyEvent>(core::ObjectWeak{}, KeyEvent::KEY_RELEASED, KeyEvent::VK_UP)));
    EXPECT_FALSE(s->process(std::make_shared<KeyEvent>(core::ObjectWeak{}, KeyEvent::KEY_PRESSED, KeyEvent::VK_LEFT)));
    s->process(std::make_shared<KeyEvent>(core::ObjectWeak{}, KeyEvent::KEY_RELEASED, KeyEvent::VK_LEFT));
    EXPECT_FLOAT_EQ(s->getValue(), 0.9f);

    // An animation drives the value and ends by sending the event.
    s->animate(0.25f);
    EXPECT_FLOAT_EQ(s->getValue(), 0.25f);
    s->finish();
    EXPECT_EQ(root->ids.size(), 8u);
    s->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s->getValue(), 0.0f);
}

TEST_F(VButtonTest, ASliderWithoutATrackTakesItsLowerEnd) {
    const auto s = build<VSlider>("<slider id=\"it\" aw=\"10\" left=\"0.5\" right=\"0.5\" value=\"0.7\"/>");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->getValue(), 0.7f);
    s->process(std::make_shared<MouseEvent>(core::ObjectWeak{}, MouseEvent::MOUSE_DRAGGED, 0, 0, 5, 5, 0));
    EXPECT_EQ(s->getValue(), 0.0f);
}

TEST_F(VButtonTest, SliderDrawsBarFilledPartAndPointer) {
    files->addImage("ptr.png", test::FakeImage::create(8, 30));
    const auto s = build<VSlider>("<slider id=\"it\" src=\"bar.png\" cols=\"2\" aw=\"100\" value=\"0.5\" pointer=\"ptr.png\"/>");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getHeight(), 30) << "as high as the pointer";
    test::RecordingRender render;
    s->drawH(render);
    EXPECT_FALSE(render.lines().empty());
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
}

TEST_F(VButtonTest, TiledButtonsTakeTheirWidthByThePositionRule) {
    build("<tiledbutton id=\"half\" src=\"sheet3.png\" cols=\"3\" w=\"0.5\"/>"
          "<tiledbutton id=\"fixed\" src=\"sheet3.png\" cols=\"3\" w=\"0.5\" aw=\"77\"/>"
          "<tiledbutton id=\"none\" src=\"sheet3.png\" cols=\"3\"/>");
    EXPECT_EQ(root->getByName("half")->getWidth(), 50);  // trunc(0.5 * 100 + 0.5)
    EXPECT_EQ(root->getByName("fixed")->getWidth(), 77);
    EXPECT_EQ(root->getByName("none")->getWidth(), 0);
    // Each state shows a row the sheet has: one row serves all; two rows: 0, 0, 1, 1.
    const auto b = std::dynamic_pointer_cast<VTiledButton>(root->getByName("half"));
    EXPECT_EQ(stateValues(*b), (std::vector<int32_t>{0, 0, 0, 0}));
    files->addImage("two.png", test::FakeImage::create(30, 12));
    const auto two = build<VTiledButton>("<tiledbutton id=\"two\" src=\"two.png\" cols=\"3\" rows=\"2\" aw=\"40\"/>", "two");
    EXPECT_EQ(stateValues(*two), (std::vector<int32_t>{0, 0, 1, 1}));
    test::RecordingRender render;
    for (int32_t s : {1, 2, 3}) {
        ASSERT_TRUE(two->getHandler()->set(s, two.get()));
        two->draw(render, 0, 0);
        b->draw(render, 0, 0);
    }
    EXPECT_FALSE(render.lines().empty());
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
}

}  // namespace
}  // namespace kq::vo
