// The data check's test of pieces hiding one another on the floor: what each picture draws
// (the strips of its "pic.extent"), placed in the floor's projection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"
#include "tools/datacheck/PictureOverlapCheck.h"

namespace game::vn::test {
namespace {

using datacheck::PictureOverlapCheck;
using Piece = PictureOverlapCheck::Piece;

// A picture drawing a block 48 px wide (six strips of 8) from `top` to `bottom` px below the
// centre of its cell (c, r), centred on it.
Piece block(const std::string& name, int32_t c, int32_t r, int32_t top = -100, int32_t bottom = 0) {
    Piece p{name, c, r, -24, 8, {}};
    p.strips.assign(6, {top, bottom});
    return p;
}

TEST(PictureOverlapCheck, ReadsWhatAPictureDrawsWithinItsLimits) {
    const auto ok = PictureOverlapCheck::read("bar", 3, 4, "-24 8 -100 0 -90 -10 0 0");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->x0, -24);
    EXPECT_EQ(ok->step, 8);
    EXPECT_EQ(ok->strips, (std::vector<std::pair<int32_t, int32_t>>{{-100, 0}, {-90, -10}, {0, 0}}));
    // 100 + 80 px tall strips of 8 px; the empty strip draws nothing.
    EXPECT_FLOAT_EQ(PictureOverlapCheck::area(*ok), 1440.0f);
    std::string many = "0 8";
    for (std::size_t i = 0; i <= PictureOverlapCheck::kMaxStrips; ++i) many += " -1 0";
    for (const char* bad : {"", "8", "-24 0 -10 0", "-24 8 -10", "-24 8 top 0", "-24 8 5 1", "-24 8 -5000 0", "-24 8 -1 0x"}) {
        EXPECT_FALSE(PictureOverlapCheck::read("bar", 0, 0, bad)) << bad;
    }
    EXPECT_FALSE(PictureOverlapCheck::read("bar", 0, 0, many)) << "more strips than a picture has";
}

TEST(PictureOverlapCheck, ReportsPiecesThatHideOneAnother) {
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<std::string> expected;
    };
    // A step along the diagonal (a column and a row) is 24 px up on screen at the same x.
    const Case cases[] = {
        {"far apart", {block("bar", 0, 0), block("cafe", 10, 0)}, {}},
        {"two steps behind: the front one covers half the other",
         {block("cashdesk", 2, 2), block("rentexit", 4, 4)}, {"the pictures of cashdesk and rentexit overlap"}},
        {"four steps behind: 4 px of 100 meet, under the share", {block("bar", 0, 0), block("cafe", 4, 4)}, {}},
        {"five steps behind: apart", {block("bar", 0, 0), block("cafe", 5, 5)}, {}},
        // One column to the side is 24 px right: half of each strip row meets.
        {"beside, a column over", {block("bar", 0, 0), block("darts", 1, 0, -100, 0)}, {"the pictures of bar and darts overlap"}},
        // A wall drawn only at the back: the open floor in front covers nothing.
        {"a low piece under a wall's empty front",
         {block("mgolf", 0, 0, -10, 0), block("darts", 1, 1, -200, -60)}, {}},
        {"a set", {block("concert", 0, 0), block("woofer", 1, 1)}, {}},
        {"three, two of them hidden", {block("bar", 0, 0), block("cafe", 1, 1), block("mgolf", 12, 0)},
         {"the pictures of bar and cafe overlap"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureOverlapCheck::problems(c.pieces, {{"concert", "woofer"}}), c.expected) << c.what;
    }
}

// The data check reads the pieces of a level's floor and refuses the ones hiding one another:
// level 1 as packaged has none; with its cash desk put just in front of the bar, the desk
// hides the bar's counter, and with the rental's return counter in front of its kiosk on
// level 10 the counter hides the kiosk (told by its own name, not the kiosk's).
TEST(PictureOverlapCheck, TheDataCheckRefusesAFloorWhosePiecesHideOneAnother) {
    const auto packaged = kq::test::FolderDataManager::packagedData();
    const auto floorProblems = [](const std::vector<std::string>& problems) {
        std::vector<std::string> out;
        for (const auto& n : problems) {
            if (n.find(": floor: the pictures") != std::string::npos) out.push_back(n);
        }
        return out;
    };
    struct Case {
        const char* level;
        const char* from;  // the piece as packaged, up to its cell
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"level.1.xml", "<cashdesk id=\"cashdesk\" name=\"cashdesk\" ax=\"2\" ay=\"2\"",
         "<cashdesk id=\"cashdesk\" name=\"cashdesk\" ax=\"17\" ay=\"5\"", "the pictures of cashdesk and bar overlap"},
        {"level.10.xml", "<ref.exit class=\"service\" name=\"rentexit\" level=\"1\" ax=\"", nullptr,
         "the pictures of rent and rentexit overlap"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string("screen/game/") + c.level;
        std::string text;
        {
            std::ifstream in(packaged / name, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            text = s.str();
        }
        {
            datacheck::DataCheck check(packaged);
            EXPECT_EQ(floorProblems(check.check(name)), std::vector<std::string>{}) << name;
        }
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        if (c.to) {
            text.replace(at, std::string(c.from).size(), c.to);
        } else {
            // The return counter one row in front of the kiosk, whatever cell it has.
            const auto rent = text.find("<rent id=\"rent\" name=\"rent\" ax=\"");
            ASSERT_NE(rent, std::string::npos);
            const auto num = [&](std::size_t from, const char* key) {
                const auto k = text.find(key, from) + std::string(key).size();
                return std::stoi(text.substr(k, text.find('"', k) - k));
            };
            const int32_t x = num(rent, "ax=\""), y = num(rent, "ay=\"");
            const auto end = text.find("hit.alpha", at);
            text.replace(at, end - at, std::string(c.from).substr(0, std::string(c.from).size() - 4) + "ax=\"" +
                                           std::to_string(x) + "\" ay=\"" + std::to_string(y - 2) + "\" ");
        }
        datacheck::DataCheck check(packaged);
        check.override(name, text);
        EXPECT_EQ(floorProblems(check.check(name)), std::vector<std::string>{name + ": floor: " + c.expected}) << name;
    }
}

// A floor of many pieces costs what their neighbours do: 8,000 pieces compare at most a few
// times as many pairs as 1,000 (every pair would be 64 times as many), spread over a wide floor
// or stacked by the thousand on a few cells, and they say the same.
TEST(PictureOverlapCheck, ManyPiecesCompareOnlyTheirNeighbours) {
    struct Floor {
        const char* what;
        Piece (*place)(int32_t i);
    };
    const Floor floors[] = {
        // One piece every second cell of rows 200 cells wide.
        {"spread", [](int32_t i) { return block("xobject", 2 * (i % 100), 2 * (i / 100)); }},
        // The same 70 cells, taken again and again.
        {"stacked", [](int32_t i) { return block("xobject", 2 * (i % 10), 10 + i / 10 % 7); }},
    };
    for (const auto& f : floors) {
        std::size_t compared[2] = {0, 0};
        std::vector<std::string> said[2];
        for (int32_t k = 0; k < 2; ++k) {
            std::vector<Piece> pieces;
            for (int32_t i = 0; i < (k == 0 ? 1000 : 8000); ++i) pieces.push_back(f.place(i));
            said[k] = PictureOverlapCheck::problems(pieces, {}, &compared[k]);
        }
        EXPECT_GT(compared[0], 0u) << f.what;
        EXPECT_LE(compared[1], 8 * 3 * compared[0]) << f.what << ": " << compared[0] << " and " << compared[1] << " pairs";
        EXPECT_EQ(said[0], said[1]) << f.what;
        EXPECT_EQ(said[1], std::vector<std::string>{"the pictures of xobject and xobject overlap"}) << f.what;
    }
}

}  // namespace
}  // namespace game::vn::test
