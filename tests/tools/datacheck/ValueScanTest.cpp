// A value the data check cannot read is a problem naming the file, the element, the attribute
// and the value, and the check goes on to its end: every kind of number the game and the check
// read (integers, long integers, floats) in each kind of place (a level's element, its scene,
// its parameters, a shared definition), written as text, as an infinity and beyond its range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"

namespace game::vn::test {
namespace {

TEST(UnreadableValuesData, AValueTheCheckCannotReadIsAProblemNamingWhereItStands) {
    struct Case {
        const char* file;  // below screen/game/
        const char* from;  // its first occurrence is changed
        const char* to;
        const char* expected;
    };
    const char* level = "level.1.xml";
    const char* services = "common/services.xml";
    const char* club = "common/club.xml";
    // The bar's definition: its cost (an integer) and its service time (a float).
    const char* bar = "service.cost=\"30\" service.joy=\"1.0\" service.time=\"5.0\"";
    const Case cases[] = {
        {services, bar, "service.cost=\"lots\" service.joy=\"1.0\" service.time=\"5.0\"",
         "screen/game/common/services.xml: element <ref.bar-1>, attribute service.cost: the value \"lots\" cannot be read"},
        {services, bar, "service.cost=\"inf\" service.joy=\"1.0\" service.time=\"5.0\"",
         "screen/game/common/services.xml: element <ref.bar-1>, attribute service.cost: the value \"inf\" cannot be read"},
        {services, bar, "service.cost=\"99999999999999999999\" service.joy=\"1.0\" service.time=\"5.0\"",
         "element <ref.bar-1>, attribute service.cost: the value \"99999999999999999999\" cannot be read"},
        {services, bar, "service.cost=\"1e400\" service.joy=\"1.0\" service.time=\"5.0\"",
         "element <ref.bar-1>, attribute service.cost: the value \"1e400\" cannot be read"},
        {services, bar, "service.cost=\"30\" service.joy=\"1.0\" service.time=\"lots\"",
         "element <ref.bar-1>, attribute service.time: the value \"lots\" cannot be read"},
        {services, bar, "service.cost=\"30\" service.joy=\"1.0\" service.time=\"-inf\"",
         "element <ref.bar-1>, attribute service.time: the value \"-inf\" cannot be read"},
        {services, bar, "service.cost=\"30\" service.joy=\"1.0\" service.time=\"1e400\"",
         "element <ref.bar-1>, attribute service.time: the value \"1e400\" cannot be read"},
        // A service's position on the floor, an integer of the level's own element.
        {level, "<bar id=\"bar\" name=\"bar\" ax=\"17\"", "<bar id=\"bar\" name=\"bar\" ax=\"1e400\"",
         "screen/game/level.1.xml: element <bar id=\"bar\">, attribute ax: the value \"1e400\" cannot be read"},
        {level, "<bar id=\"bar\" name=\"bar\" ax=\"17\"", "<bar id=\"bar\" name=\"bar\" ax=\"lots\"",
         "screen/game/level.1.xml: element <bar id=\"bar\">, attribute ax: the value \"lots\" cannot be read"},
        // The scene's pace, read by the scene and by the check itself.
        {level, "spawn.dt=\"2000\"", "spawn.dt=\"lots\"",
         "screen/game/level.1.xml: element <scene id=\"scene\">, attribute spawn.dt: the value \"lots\" cannot be read"},
        // Parameters: an integer and a float, read by the HUD, the check and the play.
        {level, "level.time=\"90\"", "level.time=\"lots\"",
         "screen/game/level.1.xml: element <param>, attribute level.time: the value \"lots\" cannot be read"},
        {level, "progression.clicks.b1=\"3\"", "progression.clicks.b1=\"inf\"",
         "element <param>, attribute progression.clicks.b1: the value \"inf\" cannot be read"},
        // A long integer: the sparkle's period, read when the score reaches the goal.
        {club, "<ref.effect-1s class=\"animation\" z=\"30\" ax=\"262\" ay=\"-34\" src=\"images/ui/game/effect-1s.png\" cols=\"8\" time=\"1000\"",
         "<ref.effect-1s class=\"animation\" z=\"30\" ax=\"262\" ay=\"-34\" src=\"images/ui/game/effect-1s.png\" cols=\"8\" time=\"lots\"",
         "screen/game/common/club.xml: element <ref.effect-1s>, attribute time: the value \"lots\" cannot be read"},
        // Read by the check's own rules: a client template's step time, a definition's place.
        {club, "move.t=\"350\"", "move.t=\"lots\"",
         "screen/game/common/club.xml: element <ref.M1>, attribute move.t: the value \"lots\" cannot be read"},
        {level, "<ref.play-sign class=\"list\" ax=\"-400\"", "<ref.play-sign class=\"list\" ax=\"lots\"",
         "screen/game/level.1.xml: element <ref.play-sign>, attribute ax: the value \"lots\" cannot be read"},
    };
    const auto packaged = kq::test::FolderDataManager::packagedData();
    for (const auto& c : cases) {
        const std::string name = std::string("screen/game/") + c.file;
        std::string text = kq::test::FolderDataManager::packagedText(name);
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        datacheck::DataCheck check(packaged);
        check.override(name, text);
        std::vector<std::string> problems;
        EXPECT_NO_THROW(problems = check.check("screen/game/level.1.xml")) << c.to;
        std::string all;
        bool found = false;
        for (const auto& p : problems) {
            all += p + "\n";
            found = found || p.find(c.expected) != std::string::npos;
        }
        EXPECT_TRUE(found) << c.to << ": expected \"" << c.expected << "\" among\n" << all;
    }
}

}  // namespace
}  // namespace game::vn::test
