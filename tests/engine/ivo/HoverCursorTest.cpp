/*
 * Checks that hovering over a button shows the cursor its attribute names, found through the scope
 * of the screen that holds the button. The test defines "hand" in that scope only, puts the button
 * on the screen, sends it a mouse move and looks at what reached a recording cursor service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine/CursorManager.h"
#include "engine/engine/DataRes.h"
#include "engine/event/MouseEvent.h"
#include "engine/vo/VOList.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "support/ProbeScreen.h"
#include "support/TestNodes.h"

namespace kq::ivo {
namespace {

// A cursor named by a button is a reference definition of its screen's scope: the hover
// must look it up there, not only in the cursor service's own scope.
struct Cursors : public engine::CursorManager {
    void setCursor(const VObjectPtr& c) override { shown.push_back(c); }
    void setCursors(bool) override {}
    void setDefaultCursor() override {}
    std::vector<VObjectPtr> shown;
};

TEST(HoverCursor, NamedCursorComesFromTheScreensScope) {
    // The definition below names this class, so it must be registered before the hover builds the
    // cursor.
    xml::VOFactory::add<test::TestBox>("test.hover.cursor");
    // The service is process-wide: a cursor manager left by another test is dropped before this
    // one is put in.
    engine::CursorManager::Reset();
    auto cursors = std::make_shared<Cursors>();
    engine::CursorManager::Init(cursors);

    test::ProbeScreen::Journal journal;
    auto screen = std::make_shared<test::ProbeScreen>("S", &journal);
    auto scope = std::make_shared<engine::DataRes>();
    auto hand = std::make_shared<xml::Attributes>();
    hand->set("class", "test.hover.cursor");
    scope->setRefData("hand", hand);
    screen->init(scope);

    auto button = std::make_shared<test::TestButton>("b", 0, 0, 0, 10, 10);
    xml::Attributes a;
    a.set("cursor", "hand");
    // The button gets no scope of its own and is not yet on the screen, so the name can only be
    // resolved later, through its parent.
    button->init(a, nullptr);
    screen->add(button);

    // The pointer at (5, 5) is inside the 10 x 10 button, which makes this move an entry.
    auto move = std::make_shared<event::MouseEvent>(core::ObjectWeak(), event::MouseEvent::MOUSE_MOVED,
                                                    0, 0, 5, 5, 1);
    button->dispatch(move);
    ASSERT_EQ(cursors->shown.size(), 1u);
    // A failed lookup could still end in a call with null, so the object itself is checked too.
    EXPECT_NE(cursors->shown[0], nullptr);
    engine::CursorManager::Reset();
}

}  // namespace
}  // namespace kq::ivo
