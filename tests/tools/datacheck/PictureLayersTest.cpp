// The data check's drawing-order rule: pictures of one list at one z must not overlap.

#include "tools/datacheck/PictureLayers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless/FolderDataManager.h"

namespace datacheck {
namespace {

// Pictures named by size: "p40x30.png" is 40 x 30 pixels; anything else cannot be read.
std::optional<std::pair<int32_t, int32_t>> sizeByName(const std::string& src) {
    // A name gives a size only when sscanf fills both numbers: "p74x218.png" returns 2 and gives
    // 74 by 218, while "missing.png" fails on its first letter and returns 0, so the caller gets
    // no size.
    int w = 0, h = 0;
    if (std::sscanf(src.c_str(), "p%dx%d.png", &w, &h) == 2) return std::make_pair(w, h);
    return std::nullopt;
}

// Each line ends in its own newline, so two lists compared as one text differ when a line is
// missing, added, altered or out of order. An empty list gives an empty text, which is how a case
// without problems compares equal.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// Boxes print as left,top widthxheight after alignment and group offsets. The relative alignment
// 0.5 of a 100 wide picture moves it from 100 to 50; the plate at -240,-66 inside a sign at
// -400,300 lands on -640,234. Edges that touch do not overlap: 0 to 40 beside 40 to 80 passes, but
// starting the second at 39 shares one column and is reported. A group is compared with its
// siblings by the box of its visible pictures: with s1 hidden, g starts at 10, where s2 stands.
TEST(PictureLayers, ReportsOverlapsAtOneZOfOneListOnly) {
    // `file` is the whole text handed to the check, and `found` is the full list of lines expected
    // in order, not a sample of them. An empty `found` therefore demands silence.
    const struct {
        const char* what;
        const char* file;
        std::vector<std::string> found;
    } cases[] = {
        {"a tray under its entries, no z", R"(<ref.tray><list id="pane"><image id="bg" src="p74x218.png"/><list id="drink1" ax="11" ay="11"><image id="c" src="p48x48.png"/></list></list></ref.tray>)",
         {"f.xml: definition TRAY: pictures bg and drink1 of pane overlap at z 0 (0,0 74x218 / 11,11 48x48)"}},
        {"the same with explicit z", R"(<ref.tray><list id="pane"><image id="bg" z="0" src="p74x218.png"/><list id="drink1" z="1" ax="11" ay="11"><image src="p48x48.png"/></list></list></ref.tray>)", {}},
        {"side by side, touching", R"(<ref.row><image id="a" src="p40x30.png"/><image id="b" ax="40" src="p40x30.png"/></ref.row>)", {}},
        {"frames of a sheet: 160 wide in 4 columns is 40 wide", R"(<ref.row><animation id="a" src="p160x30.png" cols="4"/><image id="b" ax="39" src="p40x30.png"/></ref.row>)",
         {"f.xml: definition ROW: pictures a and b of ref.row overlap at z 0 (0,0 40x30 / 39,0 40x30)"}},
        {"the alignment moves the box", R"(<ref.hand><image id="face" src="p100x100.png"/><image id="hand" ax="140" ay="50" align.ax="-50" align.ay="-50" src="p100x100.png"/></ref.hand>)",
         {"f.xml: definition HAND: pictures face and hand of ref.hand overlap at z 0 (0,0 100x100 / 90,0 100x100)"}},
        {"a relative alignment too", R"(<ref.c><image id="a" ax="100" align.x="0.5" src="p100x10.png"/><image id="b" ax="50" src="p10x10.png"/></ref.c>)",
         {"f.xml: definition C: pictures a and b of ref.c overlap at z 0 (50,0 100x10 / 50,0 10x10)"}},
        {"texts and pictureless parts are no pictures", R"(<ref.p><image id="a" src="p40x30.png"/><int id="n"/><localestring id="t" name="x"/><checkbox id="k" aw="40" ah="30"/></ref.p>)", {}},
        {"a floor service's parts stand on cells", R"(<ref.bar-1 grid.w="3"><animation id="pic" src="p40x30.png"/><animation id="glass" ax="1" src="p10x10.png"/></ref.bar-1>)", {}},
        {"but the groups inside it are checked", R"(<ref.bar-3 grid.w="3"><list id="pane"><image id="bg" src="p40x30.png"/><image id="c" src="p10x10.png"/></list></ref.bar-3>)",
         {"f.xml: definition BAR-3: pictures bg and c of pane overlap at z 0 (0,0 40x30 / 0,0 10x10)"}},
        {"the screen's own elements", R"(<ref.x class="image" src="p10x10.png"/><image id="a" src="p40x30.png" z="10"/><image id="b" ax="20" src="p40x30.png" z="10"/>)",
         {"f.xml: pictures a and b of the screen overlap at z 10 (0,0 40x30 / 20,0 40x30)"}},
        {"a banner at the floor's z: any floor piece may draw over it", R"(<ref.sign class="list" ax="-400" ay="300"><image id="plate" src="p460x110.png" ax="-240" ay="-66"/></ref.sign><image id="floor" src="p1024x768.png" z="-10000"/><scene id="scene" grid.w="20"><bar id="bar" ax="17" ay="8"/></scene><sign id="sign"/>)",
         {"f.xml: pictures scene and sign of the screen overlap at z 0 (the floor / -640,234 460x110)"}},
        {"the banner above the floor", R"(<ref.sign class="list" ax="-400" ay="300"><image id="plate" src="p460x110.png" ax="-240" ay="-66"/></ref.sign><scene id="scene" grid.w="20"/><sign id="sign" z="100"/>)", {}},
        {"a definition's own z holds for its uses", R"(<ref.sign class="list" z="100"><image id="plate" src="p460x110.png"/></ref.sign><scene id="scene" grid.w="20"/><sign id="sign"/>)", {}},
        {"two uses of one definition at one z", R"(<ref.tag class="image" src="p40x30.png"/><tag id="a"/><tag id="b" ax="20"/>)",
         {"f.xml: pictures a and b of the screen overlap at z 0 (0,0 40x30 / 20,0 40x30)"}},
        {"a definition that uses itself ends", R"(<ref.loop class="list"><loop id="inner"/><image id="a" src="p10x10.png"/></ref.loop><loop id="x" ax="100"/><image id="b" src="p10x10.png"/>)",
         {"f.xml: definition LOOP: pictures inner and a of ref.loop overlap at z 0 (0,0 10x10 / 0,0 10x10)"}},
        {"a group shows at first what is not hidden", R"(<ref.slot class="image" src="p40x30.png"/><list id="g" z="2"><slot id="s1" visible="false"/></list><slot id="new1" z="2"/>)", {}},
        {"a hidden picture against its siblings", R"(<ref.slot class="image" src="p40x30.png"/><list id="g" z="2"><slot id="s1" visible="false"/><slot id="s2" ax="10"/></list><slot id="new1" z="2"/>)",
         {"f.xml: pictures s1 and s2 of g overlap at z 0 (0,0 40x30 / 10,0 40x30)", "f.xml: pictures g and new1 of the screen overlap at z 2 (10,0 40x30 / 0,0 40x30)"}},
        {"an unreadable picture has no box", R"(<ref.u><image id="a" src="missing.png"/><image id="b" src="p40x30.png"/></ref.u>)", {}},
    };
    const PictureLayers layers(sizeByName);
    for (const auto& c : cases) {
        // An EXPECT, so one failing case still lets the later ones run, and `what` tells which it
        // was.
        EXPECT_EQ(joined(layers.check("f.xml", c.file)), joined(c.found)) << c.what;
    }
}

// Thousands of pictures stacked on one spot: only the pairs whose boxes meet are compared (a
// row beside them adds a few), and a file says its first pairs in order, then counts the rest.
TEST(PictureLayers, AStackOfPicturesIsComparedByItsPairsAndReportedInFew) {
    // The stack stands at y 1000 and the row at y 0, so no row picture overlaps a stacked one, and
    // the row's steps of 40 equal the picture width, so its neighbours only touch. All reportable
    // pairs come from the stack and the definition.
    constexpr int kStack = 2000, kRow = 2000;
    std::string file = "<ref.pile class=\"list\">";
    for (int i = 0; i < 10; ++i) file += "<image id=\"p" + std::to_string(i) + "\" src=\"p40x30.png\"/>";
    file += "</ref.pile>";
    for (int i = 0; i < kStack; ++i) file += "<image id=\"s" + std::to_string(i) + "\" ay=\"1000\" src=\"p40x30.png\"/>";
    for (int i = 0; i < kRow; ++i) file += "<image id=\"r" + std::to_string(i) + "\" ax=\"" + std::to_string(40 * i) + "\" src=\"p40x30.png\"/>";
    const PictureLayers layers(sizeByName);
    std::size_t compared = 0;
    const auto lines = layers.check("f.xml", file, &compared);
    // 2000 * 1999 / 2 = 1,999,000 pairs. The first factor is a size_t, so the product is computed
    // in that type.
    constexpr std::size_t kPairs = std::size_t{kStack} * (kStack - 1) / 2;
    EXPECT_GE(compared, kPairs);
    // The 4,000 to spare leave room for the definition's 45 pairs and for some comparisons between
    // stack and row, yet stay far below the 7,998,000 of comparing everything with everything.
    EXPECT_LT(compared, kPairs + 2 * kStack) << "every pair of the screen's list would be " << (kStack + kRow) * (kStack + kRow - 1) / 2;
    // This must be an ASSERT: the lines below index up to 50 and would read past the end of a
    // shorter list. The one extra line is the closing count.
    ASSERT_EQ(lines.size(), PictureLayers::kMaxLines + 1);
    EXPECT_EQ(lines[0], "f.xml: definition PILE: pictures p0 and p1 of ref.pile overlap at z 0 (0,0 40x30 / 0,0 40x30)");
    EXPECT_EQ(lines[44], "f.xml: definition PILE: pictures p8 and p9 of ref.pile overlap at z 0 (0,0 40x30 / 0,0 40x30)");
    // Pairs run by their first picture, then their second, so the five lines left after the
    // definition's 45 are s0 with s1 to s5.
    EXPECT_EQ(lines[45], "f.xml: pictures s0 and s1 of the screen overlap at z 0 (0,1000 40x30 / 0,1000 40x30)");
    EXPECT_EQ(lines[49], "f.xml: pictures s0 and s5 of the screen overlap at z 0 (0,1000 40x30 / 0,1000 40x30)");
    // The count leaves out the five stack pairs already listed: 1,999,000 - 5 = 1,998,995.
    EXPECT_EQ(lines[50], "f.xml: … " + std::to_string(kPairs - 5) + " more overlapping pairs");
}

// Every packaged screen and level keeps its layered pictures in a set order.
TEST(PictureLayers, ThePackagedScreensLayerTheirPicturesInOrder) {
    const auto root = kq::test::FolderDataManager::packagedData();
    kq::test::FolderDataManager pictures(root);
    // Lines of all files gather here, so one failure shows every overlap at once. The order in
    // which the folder is walked does not matter, since the expected text is empty.
    std::string found;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "screen")) {
        if (entry.path().extension() != ".xml") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Sizes come from the real images here. One that cannot be loaded gives no size, hence no
        // box, and is not reported as an overlap.
        const PictureLayers layers([&](const std::string& src) -> std::optional<std::pair<int32_t, int32_t>> {
            const auto image = pictures.getImage(src);
            if (!image) return std::nullopt;
            return std::make_pair(image->getWidth(), image->getHeight());
        });
        // The path is taken relative to the data folder, so a reported line names the file the
        // same way wherever the data lies.
        found += joined(layers.check(std::filesystem::relative(entry.path(), root).string(), text.str()));
        ++files;
    }
    // Without this count, a folder holding no xml files would pass, as nothing checked also leaves
    // `found` empty.
    EXPECT_GT(files, 60);
    EXPECT_EQ(found, "");
}

}  // namespace
}  // namespace datacheck
