// The data check's test of pieces hiding one another on the floor: footprints raised to their
// furniture's height, in the floor's projection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"
#include "tools/datacheck/PictureOverlapCheck.h"

namespace game::vn::test {
namespace {

using datacheck::PictureOverlapCheck;
using Piece = PictureOverlapCheck::Piece;

TEST(PictureOverlapCheck, TheHeightComesFromThePicturesAnchor) {
    // The first bar (3 x 2 cells, a counter and shelf 110 px tall) is anchored 172 px below
    // its frame's top; a 1 x 1 woofer of 70 px, 96 px.
    EXPECT_FLOAT_EQ(PictureOverlapCheck::heightOf(172, 3, 2), 110.0f);
    EXPECT_FLOAT_EQ(PictureOverlapCheck::heightOf(96, 1, 1), 70.0f);
}

TEST(PictureOverlapCheck, AnOutlineIsTheFootprintRaisedToItsHeight) {
    // A flat 1 x 1 cell is a diamond of 48 x 24 px; raised by 10 px it gains 48 x 10.
    EXPECT_FLOAT_EQ(PictureOverlapCheck::area(PictureOverlapCheck::outline({"a", 0, 0, 1, 1, 0.0f})), 576.0f);
    EXPECT_FLOAT_EQ(PictureOverlapCheck::area(PictureOverlapCheck::outline({"a", 3, 4, 1, 1, 10.0f})), 576.0f + 480.0f);
    const auto o = PictureOverlapCheck::outline({"a", 2, 2, 2, 3, 50.0f});
    EXPECT_FLOAT_EQ(PictureOverlapCheck::area(PictureOverlapCheck::common(o, o)), PictureOverlapCheck::area(o));
}

TEST(PictureOverlapCheck, ReportsPiecesThatHideOneAnother) {
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"far apart", {{"bar", 17, 2, 3, 5, 110.0f}, {"cafe", 2, 12, 8, 2, 104.0f}}, {}},
        // The cash desk one row in front of the return counter covers its counter and rack.
        {"desk in front of the return counter", {{"cashdesk", 1, 2, 2, 1, 110.0f}, {"rentexit", 1, 3, 2, 2, 92.0f}},
         {"the pictures of cashdesk and rentexit overlap"}},
        // A dart board's wall straight behind a tall stage speaker.
        {"board behind a speaker", {{"woofer-right", 14, 14, 1, 1, 70.0f}, {"darts", 14, 15, 6, 3, 110.0f}},
         {"the pictures of woofer-right and darts overlap"}},
        // A lane to the right and a row nearer the front: their outlines only touch.
        {"a lane apart, a row nearer", {{"bar", 5, 5, 3, 2, 110.0f}, {"cafe", 9, 4, 2, 2, 104.0f}}, {}},
        // A lane to the right on the same rows: the nearer bar's shelf hides the café's corner.
        {"a lane apart on the same rows", {{"bar", 5, 5, 3, 2, 110.0f}, {"cafe", 9, 5, 2, 2, 104.0f}},
         {"the pictures of bar and cafe overlap"}},
        // A woofer stands by its stage as one set.
        {"a set", {{"concert", 8, 15, 6, 3, 170.0f}, {"woofer", 7, 16, 1, 1, 70.0f}}, {}},
        {"three, two of them hidden",
         {{"bar", 5, 5, 3, 2, 110.0f}, {"cafe", 5, 8, 2, 2, 104.0f}, {"mgolf", 15, 10, 4, 5, 30.0f}},
         {"the pictures of bar and cafe overlap"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureOverlapCheck::problems(c.pieces, {{"concert", "woofer"}}), c.expected) << c.what;
    }
}

// The data check reads the pieces of a level's floor and notes the ones hiding one another:
// level 1 as packaged has none; with its cash desk put just in front of the bar, the desk
// hides the bar's counter.
TEST(PictureOverlapCheck, TheDataCheckNotesAFloorWhosePiecesHideOneAnother) {
    const auto packaged = kq::test::FolderDataManager::packagedData();
    std::string text;
    {
        std::ifstream in(packaged / "screen/game/level.1.xml", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    const auto floorNotes = [](const std::vector<std::string>& notes) {
        std::vector<std::string> out;
        for (const auto& n : notes) {
            if (n.find(": floor: ") != std::string::npos) out.push_back(n);
        }
        return out;
    };
    {
        datacheck::DataCheck check(packaged);
        check.check("screen/game/level.1.xml");
        EXPECT_EQ(floorNotes(check.notes()), std::vector<std::string>{});
    }
    const std::string from = "<cashdesk id=\"cashdesk\" name=\"cashdesk\" ax=\"2\" ay=\"2\"";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "<cashdesk id=\"cashdesk\" name=\"cashdesk\" ax=\"17\" ay=\"5\"");
    datacheck::DataCheck check(packaged);
    check.override("screen/game/level.1.xml", text);
    check.check("screen/game/level.1.xml");
    EXPECT_EQ(floorNotes(check.notes()),
              std::vector<std::string>{"screen/game/level.1.xml: floor: the pictures of cashdesk and bar overlap"});
}

}  // namespace
}  // namespace game::vn::test
