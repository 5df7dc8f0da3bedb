/*
 * Registers the club's element kinds with the engine's factory and checks that the names create
 * objects of the expected classes, also after a second registration.
 */
#include "game/Elements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "game/srv/Cashdesk.h"
#include "game/srv/Guard.h"
#include "game/srv/Line.h"
#include "game/vo/Client.h"
#include "game/vo/Hud.h"
#include "game/vo/Scene.h"
#include "game/vo/Service.h"

namespace game::vn {
namespace {

// True when `name` is registered and its maker returns a T or a class derived from it. The first
// test stops an unknown name before its empty maker is called.
template <class T>
bool makes(const char* name) {
    return kq::xml::VOFactory::get(name) && std::dynamic_pointer_cast<T>(kq::xml::VOFactory::get(name)(kq::xml::Attributes(), std::make_shared<kq::engine::DataRes>())) != nullptr;
}

TEST(Elements, TheClubsKindsAreRegisteredByOneCall) {
    registerElements();
    EXPECT_TRUE(makes<vo::Scene>("scene"));
    EXPECT_TRUE(makes<vo::Service>("SERVICE")) << "names fold case";
    EXPECT_TRUE(makes<vo::Client>("client"));
    EXPECT_TRUE(makes<srv::Line>("line"));
    EXPECT_TRUE(makes<srv::Cashdesk>("cashdesk"));
    EXPECT_TRUE(makes<srv::Guard>("guard"));
    EXPECT_TRUE(makes<vo::Hud>("hud"));
    // These kinds are looked up but not created, so their classes are not checked here.
    for (const char* kind : {"bar", "rent", "drinks", "ahockey", "cafe", "darts", "mgolf", "concert", "stagelight",
                             "tipsboy"}) {
        EXPECT_TRUE(kq::xml::VOFactory::get(kind)) << kind;
    }
    // The engine's own kinds stay, and a second call changes nothing.
    registerElements();
    // This test makes no other registration call, so "list" must be there by now.
    EXPECT_TRUE(kq::xml::VOFactory::get("list"));
    EXPECT_TRUE(makes<vo::Hud>("hud"));
}

}  // namespace
}  // namespace game::vn
