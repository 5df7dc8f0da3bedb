/*
 * Puts three check boxes into a radio group and activates them to see which one stays selected and
 * which events leave the group. Activating a box selects it and clears the others; the group's own
 * event is sent first, and the box's event follows unless the group is silent. Both end at the
 * recording proxy set as the group's parent. Selection by index sets the same boxes, so their
 * values can be checked in the same way.
 */
#include "engine/ivo/VRadioList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event/KQEvent.h"
#include "engine/vo/VCheckBox.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/LogCapture.h"
#include "support/PictureScope.h"
#include "support/RecordingEventProxy.h"

namespace kq::ivo {
namespace {

using vo::VCheckBox;

// Three boxes (events 10, 11, 12) in a group with event 7 under a recording proxy.
class VRadioListTest : public testing::Test {
protected:
    // Call it once per test, since it appends to boxes. A failing ASSERT in here ends build but
    // not the test that called it.
    void build(bool silent) {
        group = std::dynamic_pointer_cast<VRadioList>(xml::VOFactory::Create(
            "radio", test::record({{"eventid", "7"}, {"silent", silent ? "true" : "false"}}), nullptr));
        ASSERT_NE(group, nullptr);
        group->setParent(proxy);
        for (int i = 0; i < 3; ++i) {
            auto box = std::dynamic_pointer_cast<VCheckBox>(xml::VOFactory::Create(
                "checkbox", test::record({{"eventid", std::to_string(10 + i).c_str()}}), nullptr));
            ASSERT_NE(box, nullptr);
            box->setZ(i);  // list order = index order
            group->add(box);
            boxes.push_back(box);
        }
    }

    std::vector<bool> values() const {
        std::vector<bool> out;
        for (const auto& b : boxes) {
            out.push_back(b->getValue());
        }
        return out;
    }

    // The engine event ids that reached the proxy (focus changes left out).
    std::vector<int32_t> sent() const {
        std::vector<int32_t> ids;
        for (const auto& e : proxy->events()) {
            // The group's event is recognised by pointer, a box event by the type of its source.
            if (e == group->getEvent() || std::dynamic_pointer_cast<VCheckBox>(e->getSource())) {
                ids.push_back(e->getID());
            }
        }
        return ids;
    }

    std::shared_ptr<test::RecordingEventProxy> proxy = std::make_shared<test::RecordingEventProxy>();
    std::shared_ptr<VRadioList> group;
    std::vector<std::shared_ptr<VCheckBox>> boxes;
};

TEST_F(VRadioListTest, OneBoxIsSelectedAndTheBoxEventTravelsOn) {
    build(false);
    boxes[1]->activate();
    EXPECT_EQ(values(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(group->getValue(), boxes[1]);
    boxes[2]->activate();
    EXPECT_EQ(values(), (std::vector<bool>{false, false, true}));
    // Clicking the selected box leaves it selected.
    boxes[2]->activate();
    EXPECT_EQ(values(), (std::vector<bool>{false, false, true}));
    // Each activation sends 7 and then the box's id; the third one does so too, although the
    // selection stays the same.
    EXPECT_EQ(sent(), (std::vector<int32_t>{7, 11, 7, 12, 7, 12}));
}

TEST_F(VRadioListTest, SilentGroupStopsTheBoxEvents) {
    build(true);
    boxes[0]->activate();
    boxes[2]->activate();
    EXPECT_EQ(values(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(sent(), (std::vector<int32_t>{7, 7}));
}

TEST_F(VRadioListTest, SelectionByIndex) {
    build(true);
    // -1 stands for no selection, both before the first choice and after resetValue.
    EXPECT_EQ(group->getValueIndex(), -1);
    group->setValueIndex(1);
    EXPECT_EQ(values(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(group->getValueIndex(), 1);
    group->setValueIndex(0);
    EXPECT_EQ(values(), (std::vector<bool>{true, false, false}));
    {
        test::LogCapture log;
        // Valid indexes are 0 to 2. Each of these two logs one error and leaves the earlier
        // choice, 0, in place.
        group->setValueIndex(3);
        group->setValueIndex(-1);
        EXPECT_EQ(log.lines('E').size(), 2u);
    }
    EXPECT_EQ(group->getValueIndex(), 0);
    group->resetValue();
    EXPECT_EQ(values(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(group->getValueIndex(), -1);
    EXPECT_EQ(group->getValue(), nullptr);
}

// The group's own activation sends only its event; its state does not reach the boxes.
TEST_F(VRadioListTest, GroupActivationAndState) {
    build(false);
    EXPECT_TRUE(group->activate());
    EXPECT_EQ(sent(), (std::vector<int32_t>{7}));
    // Returns false: the group does not count its own new state as a visible change.
    EXPECT_FALSE(group->setState(0));
    EXPECT_EQ(boxes[0]->getState(), Stateable::State::ACTIVE);
}

}  // namespace
}  // namespace kq::ivo
