/*
 * Checks how a sheet image is cut into a grid of equal frames and how single frames, parts and
 * tilings are drawn from it. A fixture pairs a render that records each blit as a text line with a
 * log capture, so a test builds a sheet of known size, draws, and compares the lines with source
 * and destination corners worked out by hand. A derived fixture adds an in-memory data manager and
 * a resource scope for frames described by records. Both recorders collect until cleared, so tests
 * that draw or log in several steps clear them between steps.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/image/FramedImage.h"
#include "engine/xml/Attributes.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "headless/RecordingRender.h"

namespace kq::image {
namespace {

using test::FakeImage;
using test::LogCapture;
using test::RecordingRender;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;
using Lines = std::vector<std::string>;

// "drawImage sheet dx1 dy1 dx2 dy2 sx1 sy1 sx2 sy2"
std::string blit(int dx1, int dy1, int dx2, int dy2, int sx1, int sy1, int sx2, int sy2) {
    // Both rectangles are written as corner pairs, not as sizes, so a mirrored draw shows up as
    // swapped dx or dy values while the source corners keep their order.
    std::string s = "drawImage sheet";
    for (int v : {dx1, dy1, dx2, dy2, sx1, sy1, sx2, sy2}) {
        s += " " + std::to_string(v);
    }
    return s;
}

// A piece of width w at x, from source column sx, full height h at row 0.
std::string piece(int x, int w, int sx, int h) { return blit(x, 0, x + w, h, sx, 0, sx + w, h); }

class FramedImageTest : public testing::Test {
protected:
    // A sheet of the given size cut into cols x rows.
    static FramedImage sheet(int w, int h, int cols, int rows) {
        // The image name "sheet" is what the recorded lines carry, so blit() matches only sheets
        // made under that name.
        return FramedImage(FakeImage::create(w, h, "sheet"), cols, rows);
    }

    RecordingRender render_;
    LogCapture log_;
};

TEST_F(FramedImageTest, CutsTheSheetIntoEqualFrames) {
    // 97 / 3 gives 32 and 41 / 2 gives 20, both rounded down; the last column and row of pixels
    // belong to no frame.
    const auto image = FakeImage::create(97, 41, "sheet");  // leftover edge pixels
    // Frame 4 is column 1 of row 1, so its top-left pixel lies at (1 * 32, 1 * 20) = (32, 20).
    image->setRGB(32, 20, 0xFF112233u);
    // Pixel (1, 2) inside the same frame: 32 + 1 = 33 and 20 + 2 = 22. It is read below by column
    // and row, the first one by frame number.
    image->setRGB(33, 22, 0xFF445566u);
    const FramedImage frames(image, 3, 2);

    EXPECT_EQ(frames.getWidth(), 32);
    EXPECT_EQ(frames.getHeight(), 20);
    EXPECT_EQ(frames.getSize().width, 32);
    EXPECT_EQ(frames.getCount(), 6);
    EXPECT_EQ(frames.getFrame(1, 1), 4);
    EXPECT_EQ(frames.getRGB(0, 0, 4), 0xFF112233u);
    EXPECT_EQ(frames.getRGB(1, 2, 1, 1), 0xFF445566u);
}

TEST_F(FramedImageTest, FrameForAnAnimationPosition) {
    const FramedImage frames = sheet(96, 40, 3, 2);
    // The rate is scaled by the 6 frames and rounded down: 0.999 * 6 = 5.994 gives frame 5. A rate
    // of 1.0 would give 6, one past the end, so it and larger rates are held at the last frame.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.5f, 3}, {0.999f, 5}, {1.0f, 5}, {1.5f, 5}};
    for (const auto& [rate, frame] : cases) {
        EXPECT_EQ(frames.getFrame(rate), frame) << rate;
    }
}

TEST_F(FramedImageTest, DrawsFramesAndPartsStraightFromTheSheet) {
    // Frames are 32 x 20, numbered row by row: 0 to 2 on top, 3 to 5 below.
    FramedImage frames = sheet(96, 40, 3, 2);
    // The overloads differ only in the number of integers: position and frame, then position with
    // column and row, then position, size and frame.
    frames.draw(render_, 10, 20, 4);
    frames.draw(render_, 1, 2, 2, 0);
    frames.draw(render_, 0, 0, 5, 6, 1);
    // The longest form takes a position, an offset inside the frame, a size and a frame. Frame 5
    // starts at (64, 20), so offset (2, 3) gives source (66, 23), and the size 4 x 5 ends it at
    // (70, 28).
    frames.draw(render_, 0, 0, 2, 3, 4, 5, 5);
    EXPECT_THAT(render_.lines(),
                ElementsAre(blit(10, 20, 42, 40, 32, 20, 64, 40), blit(1, 2, 33, 22, 64, 0, 96, 20),
                            blit(0, 0, 5, 6, 32, 0, 37, 6), blit(0, 0, 4, 5, 66, 23, 70, 28)));
    EXPECT_TRUE(log_.lines('E').empty());
}

// A flip swaps the destination corners on its axis and leaves the source alone, so the piece
// covers the same pixels as without it.
TEST_F(FramedImageTest, MirroredPiecesStayInTheirOwnRectangle) {
    FramedImage frames = sheet(96, 40, 3, 2);
    frames.setFlip(true, false);
    frames.draw(render_, 5, 0, 10, 20, 0);
    frames.setFlip(false, true);
    frames.draw(render_, 5, 7, 10, 20, 0);
    frames.setFlip(true, true);
    // The flip applies to each piece, not to the row as a whole: frame 0 stays at the left and
    // frame 2 at the right. Of 72 pixels the ends take 32 each, which leaves 8 for the middle.
    frames.tileRow3x1(render_, 0, 0, 72, 20, 0);
    EXPECT_THAT(render_.lines(),
                ElementsAre(blit(15, 0, 5, 20, 0, 0, 10, 20), blit(5, 27, 15, 7, 0, 0, 10, 20),
                            blit(32, 20, 0, 0, 0, 0, 32, 20), blit(40, 20, 32, 0, 32, 0, 40, 20),
                            blit(72, 20, 40, 0, 64, 0, 96, 20)));
}

TEST_F(FramedImageTest, BadFrameNumbersAreLoggedWithTheStackAndDrawingGoesOn) {
    FramedImage frames = sheet(96, 40, 3, 2);
    // Frame 6 is one past the end. It is reported twice, once as a number and once after being
    // split into column 0, row 2, and the blit is still issued with source rows 40 to 60, below
    // the 40-pixel sheet.
    frames.draw(render_, 0, 0, 6);
    EXPECT_THAT(
        log_.lines('E'),
        ElementsAre("[E] : FramedImage : Exception : Invalid frame requested : 6 of 6",
                    "[E] : FramedImage : Exception : Invalid frame requested : 0:2 of 3:2"));
    const Lines all = log_.lines();
    // Asserted rather than expected because all[1] is read next.
    ASSERT_GE(all.size(), 2u);
    EXPECT_THAT(all[1], StartsWith("\tat ")) << "the error carries the call stack";
    EXPECT_THAT(render_.lines(), ElementsAre(blit(0, 0, 32, 20, 0, 40, 32, 60)));

    log_.clear();
    // Column 3 is outside the grid, yet the plain sum 0 * 3 + 3 is still returned along with the
    // error.
    EXPECT_EQ(frames.getFrame(3, 0), 3);
    frames.draw(render_, 0, 0, -1);
    EXPECT_EQ(frames.getRGB(0, 0, 6), 0u) << "a pixel outside the sheet is never read";
    const Lines errors = log_.lines('E');
    // One error from getFrame, two from the draw and one from getRGB. The pixel read reports the
    // sheet position it worked out, (0, 40), and not the frame number.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_THAT(errors[0], HasSubstr("Invalid frame requested : (3,0) of (3,2)"));
    EXPECT_THAT(errors[1], HasSubstr("Invalid frame requested : -1 of 6"));
    EXPECT_THAT(errors[2], HasSubstr("Invalid frame requested : -1:0 of 3:2"));
    EXPECT_THAT(errors[3], HasSubstr("Invalid pixel requested : (0,40) of (96,40)"));
}

// One tiling call and the blits it must make, in drawing order. In the tileRow cases a height of
// -1 stands for the frame's own height.
struct TileCase {
    const char* label;
    int w;
    int h;
    Lines expected;
};

TEST_F(FramedImageTest, TileRowRepeatsTheMiddleThird) {
    // Frame 30 x 10: caps of 10, middle 10.
    FramedImage frames = sheet(30, 10, 1, 1);
    // The right cap keeps its full width and the last middle is cut to fit: 55 - 10 - 10 leaves
    // 35, so three middles of 10 and one of 5. Below 20 pixels the right cap is dropped, and below
    // 10 the left one is cut. A height above the frame's is held at 10, since a row is not
    // stretched or repeated downwards.
    const TileCase cases[] = {
        {"long",
         55,
         -1,
         {piece(0, 10, 0, 10), piece(10, 10, 10, 10), piece(20, 10, 10, 10), piece(30, 10, 10, 10),
          piece(40, 5, 10, 10), piece(45, 10, 20, 10)}},
        {"exact", 30, -1, {piece(0, 10, 0, 10), piece(10, 10, 10, 10), piece(20, 10, 20, 10)}},
        {"caps meet", 20, -1, {piece(0, 10, 0, 10), piece(10, 10, 20, 10)}},
        {"below two caps", 15, -1, {piece(0, 10, 0, 10)}},
        {"below one cap", 5, -1, {piece(0, 5, 0, 10)}},
        {"lower", 20, 4, {piece(0, 10, 0, 4), piece(10, 10, 20, 4)}},
        {"higher than the frame", 20, 50, {piece(0, 10, 0, 10), piece(10, 10, 20, 10)}},
        {"no width", 0, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case compares the whole list of lines, so the blits of the case before must go
        // first.
        render_.clearLines();
        frames.tileRow(render_, 0, 0, c.w, c.h, 0, 0);
        EXPECT_EQ(render_.lines(), c.expected);
    }
}

TEST_F(FramedImageTest, TileColumnRepeatsTheMiddleThirdDownwards) {
    // Frame 4 x 9: caps of 3, middle 3; the cell (1, 0) of an 8 x 9 sheet.
    FramedImage frames = sheet(8, 9, 2, 1);
    // The width -1 means the frame's 4 pixels. Of the 14 pixels of height the caps take 3 + 3, and
    // the 8 between them are filled by middles of 3, 3 and 2.
    frames.tileColumn(render_, 0, 0, -1, 14, 1, 0);
    EXPECT_THAT(render_.lines(),
                ElementsAre(blit(0, 0, 4, 3, 4, 0, 8, 3), blit(0, 3, 4, 6, 4, 3, 8, 6),
                            blit(0, 6, 4, 9, 4, 3, 8, 6), blit(0, 9, 4, 11, 4, 3, 8, 5),
                            blit(0, 11, 4, 14, 4, 6, 8, 9)));
    render_.clearLines();
    // A height of 5 is less than two caps of 3, so only the top cap is drawn, here cut to the
    // requested width of 2.
    frames.tileColumn(render_, 0, 0, 2, 5, 1, 0);
    EXPECT_THAT(render_.lines(), ElementsAre(blit(0, 0, 2, 3, 4, 0, 6, 3)));
}

TEST_F(FramedImageTest, TileRow3x1UsesThreeFrames) {
    // Frames of 10 x 10: left 0, middle 1, right 2.
    FramedImage frames = sheet(30, 10, 3, 1);
    // Whole frames play the parts that thirds of one frame play in tileRow: for 35 pixels the ends
    // take 20 and the middle frame fills 15 as 10 + 5. The end frame is left out as soon as both
    // ends no longer fit.
    const TileCase cases[] = {
        {"long",
         35,
         10,
         {piece(0, 10, 0, 10), piece(10, 10, 10, 10), piece(20, 5, 10, 10), piece(25, 10, 20, 10)}},
        {"ends meet", 20, 10, {piece(0, 10, 0, 10), piece(10, 10, 20, 10)}},
        {"below two ends", 15, 10, {piece(0, 10, 0, 10)}},
        {"narrower than a frame", 6, 4, {piece(0, 6, 0, 4)}},
        {"no height", 20, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        render_.clearLines();
        frames.tileRow3x1(render_, 0, 0, c.w, c.h, 0);
        EXPECT_EQ(render_.lines(), c.expected);
    }
}

TEST_F(FramedImageTest, TileColumn1x3StacksThreeFrames) {
    FramedImage frames = sheet(30, 10, 3, 1);
    // The three frames are named one by one, so they need not be neighbours in a column; here they
    // lie side by side in the only row. The height 25 leaves 5 for the middle frame, cut from its
    // top.
    frames.tileColumn1x3(render_, 0, 0, 10, 25, 0, 1, 2);
    EXPECT_THAT(render_.lines(),
                ElementsAre(blit(0, 0, 10, 10, 0, 0, 10, 10), blit(0, 10, 10, 15, 10, 0, 20, 5),
                            blit(0, 15, 10, 25, 20, 0, 30, 10)));
}

TEST_F(FramedImageTest, TileRect3x3KeepsCornersAndRepeatsEdgesAndCentre) {
    FramedImage frames = sheet(30, 30, 3, 3);
    // Corners take 10 pixels on each side, so the edges and the centre get 25 - 20 = 5 and are cut
    // from their left or top.
    frames.tileRect3x3(render_, 0, 0, 25, 25, 0);
    EXPECT_THAT(
        render_.lines(),
        ElementsAre(blit(0, 0, 10, 10, 0, 0, 10, 10), blit(10, 0, 15, 10, 10, 0, 15, 10),
                    blit(15, 0, 25, 10, 20, 0, 30, 10),  // top row
                    blit(0, 10, 10, 15, 0, 10, 10, 15), blit(10, 10, 15, 15, 10, 10, 15, 15),
                    blit(15, 10, 25, 15, 20, 10, 30, 15),  // middle row, cut to 5
                    blit(0, 15, 10, 25, 0, 20, 10, 30), blit(10, 15, 15, 25, 10, 20, 15, 30),
                    blit(15, 15, 25, 25, 20, 20, 30, 30)));  // bottom row

    // Smaller than the corners: only the top-left corner's part, at the frame's height.
    render_.clearLines();
    frames.tileRect3x3(render_, 0, 0, 8, 6, 0);
    EXPECT_THAT(render_.lines(), ElementsAre(blit(0, 0, 8, 10, 0, 0, 8, 10)));
    EXPECT_TRUE(log_.lines('E').empty());
}

// A piece of size 0 would not move the tiling forward, so the calls must return without drawing
// anything for the test to finish.
TEST_F(FramedImageTest, ZeroSizeFramesDrawNothingAndEnd) {
    // A sheet narrower than its grid: frames of width 0.
    FramedImage flat = sheet(2, 30, 3, 3);
    ASSERT_EQ(flat.getWidth(), 0);
    flat.tileRow(render_, 0, 0, 50, -1, 0, 0);
    flat.tileRow3x1(render_, 0, 0, 50, 10, 0);
    flat.tileRect3x3(render_, 0, 0, 50, 50, 0);
    FramedImage thin = sheet(30, 2, 3, 3);
    ASSERT_EQ(thin.getHeight(), 0);
    thin.tileColumn(render_, 0, 0, -1, 50, 0, 0);
    thin.tileColumn1x3(render_, 0, 0, 10, 50, 0, 1, 2);
    thin.tileRect3x3(render_, 0, 0, 50, 50, 0);
    EXPECT_TRUE(render_.lines().empty());

    // One pixel wide: no caps, the middle repeats pixel by pixel.
    FramedImage one = sheet(1, 1, 1, 1);
    one.tileRow(render_, 0, 0, 3, -1, 0, 0);
    EXPECT_THAT(render_.lines(),
                ElementsAre(piece(0, 1, 0, 1), piece(1, 1, 0, 1), piece(2, 1, 0, 1)));
}

TEST_F(FramedImageTest, NeedsAnImageAndAGridOfAtLeastOneCell) {
    EXPECT_THROW(FramedImage(nullptr, 1, 1), core::Exception);
    EXPECT_THROW(sheet(10, 10, 0, 1), core::Exception);
    FramedImage frames = sheet(10, 10, 2, 1);
    // The image and the column count are valid here, so the negative row count alone must cause
    // the failure.
    EXPECT_THROW(frames.init(FakeImage::create(4, 4), 1, -1), core::Exception);
    // 10 / 2 = 5 is the width from before the call; taking over the new 4-pixel image would have
    // given 4.
    EXPECT_EQ(frames.getWidth(), 5) << "a failed init changes nothing";

    // A default-constructed object holds no image, and drawing with it does nothing instead of
    // throwing.
    FramedImage empty;
    empty.draw(render_, 0, 0, 0);
    EXPECT_TRUE(render_.lines().empty());
}

class FramedImageRecordTest : public FramedImageTest {
protected:
    void SetUp() override {
        // Installs the in-memory manager before the scope is created, so image lookups find the
        // files registered here.
        files_ = test::MemoryDataManager::install();
        files_->addImage("img/sheet.png", FakeImage::create(96, 40, "sheet"));
        scope_ = std::make_shared<engine::DataRes>();
    }
    // The data manager is shared by the whole process, so it is dropped after each test to keep
    // these files out of the next one.
    void TearDown() override { engine::DataManager::Reset(); }

    std::shared_ptr<test::MemoryDataManager> files_;
    engine::DataResPtr scope_;
};

TEST_F(FramedImageRecordTest, ReadsSheetGridAndFlipsFromTheRecord) {
    xml::Attributes record;
    record.set("src", "img/sheet.png");
    record.set("cols", "3");
    record.set("rows", "2");
    record.set("flip.x", "true");
    FramedImage frames(record, scope_);
    // Compares the image handles: the record must use the scope's own sheet, not load a second
    // copy.
    EXPECT_EQ(frames.getImage(), scope_->getImage("img/sheet.png")) << "the scope's cached sheet";
    EXPECT_EQ(frames.getCount(), 6);
    EXPECT_TRUE(frames.isFlipX());
    EXPECT_FALSE(frames.isFlipY());

    // Absent values keep the current ones; the frame size is recomputed.
    xml::Attributes more;
    // Only the column count is given, so src, rows and the flip stay: 96 / 6 = 16 wide, 40 / 2 =
    // 20 high, 6 * 2 = 12 frames.
    more.set("cols", "6");
    frames.init(more, scope_);
    EXPECT_EQ(frames.getWidth(), 16);
    EXPECT_EQ(frames.getHeight(), 20);
    EXPECT_EQ(frames.getCount(), 12);
    EXPECT_TRUE(frames.isFlipX());

    // A copy of the first record, stored as "Sheet" and looked up as "sheet", so the reference
    // must be found regardless of case. The count 6 comes from its 3 x 2 grid.
    auto ref = std::make_shared<xml::Attributes>(record);
    scope_->setRefData("Sheet", ref);
    EXPECT_EQ(FramedImage("sheet", scope_).getCount(), 6);
}

TEST_F(FramedImageRecordTest, MissingSheetOrReferenceFails) {
    xml::Attributes record;
    record.set("src", "img/none.png");
    EXPECT_THROW(FramedImage(record, scope_), core::Exception);
    // The missing image leaves a warning that names it, besides the exception.
    EXPECT_THAT(log_.lines('W'), ElementsAre(HasSubstr("image img/none.png not found")));
    EXPECT_THROW(FramedImage("nothing", scope_), core::Exception);
    xml::Attributes noGrid;
    noGrid.set("src", "img/sheet.png");
    // The sheet exists and the column count is absent, so it is the zero row count that makes the
    // construction fail.
    noGrid.set("rows", "0");
    EXPECT_THROW(FramedImage(noGrid, scope_), core::Exception);
}

}  // namespace
TEST_F(FramedImageTest, GridsBeyondTheFrameLimitFail) {
    // The product is 10,000,000,000, more than 32 bits hold, so the limit has to be tested without
    // letting the multiplication wrap.
    EXPECT_THROW(sheet(64, 64, 100000, 100000), core::Exception);
    EXPECT_THROW(sheet(64, 64, FramedImage::MAX_FRAMES + 1, 1), core::Exception);
    // 65,536 frames are within the limit, even though 64 / 256 makes each of them 0 pixels wide
    // and high.
    EXPECT_NO_THROW(sheet(64, 64, 256, 256));
}

TEST_F(FramedImageTest, TilingDrawsOnlyThePiecesThatMeetTheClip) {
    // Frames of 30 x 30: caps and middles of 10; a clip of 25 x 25 at (1000, 2000).
    FramedImage frames = sheet(90, 90, 3, 3);
    render_.setClip(1000, 2000, 25, 25);
    {
        // The pieces drawn are counted; one that walked all pieces of 2,000,000,000 pixels to
        // find them would not end within the test's limit.
        render_.clearLines();
        // The row lies at y = 0, far above the clip, and its pieces still count: here only the
        // horizontal range narrows the middles, and the two caps are drawn wherever they are.
        frames.tileRow(render_, 0, 0, 2000000000, 10, 0, 0);
        // The left cap, the three middles at 1000, 1010 and 1020, and the right cap.
        EXPECT_EQ(render_.lines().size(), 2u + 3u);
        render_.clearLines();
        frames.tileRect3x3(render_, 0, 0, 2000000000, 2000000000, 0);
        // Rows: first, the two middle rows meeting 2000..2024, last; in each row: first, the
        // two middles meeting 1000..1024, last.
        EXPECT_EQ(render_.lines().size(), (2u + 2u) * (2u + 1u + 1u));
        render_.clearLines();
        // The middle frames start at multiples of 30, so those at 1980 and 2010 meet the clip's
        // rows; the two end frames make it four.
        frames.tileColumn1x3(render_, 1000, 0, 30, 2000000000, 0, 3, 6);
        EXPECT_EQ(render_.lines().size(), 2u + 2u);
    }
    // Without a clip a huge size is cut at the tile limit, with an error line.
    RecordingRender unclipped;
    frames.tileRow3x1(unclipped, 0, 0, 2000000000, 30, 0);
    // The limit counts the repeated middle pieces; the two end frames come on top.
    EXPECT_EQ(unclipped.lines().size(), static_cast<std::size_t>(FramedImage::MAX_TILES) + 2u);
    EXPECT_THAT(log_.text(), HasSubstr("Too many tiles"));

    // The limit holds for all rows of a nine-part tiling together: 3-pixel frames over
    // 100000 x 4000 pixels would be 44 million pieces.
    FramedImage small = sheet(9, 9, 3, 3);
    RecordingRender wide;
    small.tileRect3x3(wide, 0, 0, 100000, 4000, 0);
    // The extra 3 * 4000 leaves room for pieces drawn in each row besides the counted ones: 4000 /
    // 3 is about 1,333 rows, so three in each come to about 4,000.
    EXPECT_LT(wide.lines().size(), static_cast<std::size_t>(FramedImage::MAX_TILES) + 3u * 4000u);
}

// A frame outside the grid, repeated by a tiling, is drawn at every piece as a single draw
// would draw it, and logged once a call: a line each (with its stack) made a tall tiling of a
// one-row sheet cost seconds.
TEST_F(FramedImageTest, ATilingLogsAFrameOutsideTheGridOnce) {
    FramedImage frames = sheet(3, 1, 3, 1);  // frames of 1 x 1: the rows below the first are outside
    frames.tileRect3x3(render_, 0, 0, 3, 1000, 0);
    const Lines drawn = render_.lines();
    // Three blits a row: two corners or edges and one middle, each a single pixel wide.
    ASSERT_EQ(drawn.size(), 3u * 1000u);
    EXPECT_EQ(drawn[0], blit(0, 0, 1, 1, 0, 0, 1, 1));
    EXPECT_EQ(drawn[4], blit(1, 1, 2, 2, 1, 1, 2, 2)) << "frame 4: column 1 of row 1, as draw(..., 1, 1) draws it";
    EXPECT_EQ(drawn.back(), blit(2, 999, 3, 1000, 2, 2, 3, 3)) << "frame 8";
    // Frames 3 to 8 are all outside the grid, but only the first one met, frame 3 as column 0 of
    // row 1, is reported.
    EXPECT_THAT(log_.lines('E'), ElementsAre("[E] : FramedImage : Exception : Invalid frame requested : 0:1 of 3:1"));

    log_.clear();
    // Three separate calls give three lines, so the report is held back within one call and not
    // for the object's lifetime.
    frames.tileColumn(render_, 0, 0, 1, 3000, 0, 5);
    frames.tileRow(render_, 0, 0, 3000, 1, 7, 0);
    frames.tileColumn1x3(render_, 0, 0, 1, 3000, 3, 4, 5);
    EXPECT_THAT(log_.lines('E'), ElementsAre("[E] : FramedImage : Exception : Invalid frame requested : 0:5 of 3:1",
                                             "[E] : FramedImage : Exception : Invalid frame requested : 7:0 of 3:1",
                                             "[E] : FramedImage : Exception : Invalid frame requested : 0:1 of 3:1"));
}

TEST_F(FramedImageTest, ClippedTilingDrawsWhatTheUnclippedDrawsInsideTheClip) {
    FramedImage frames = sheet(90, 90, 3, 3);
    RecordingRender all;
    frames.tileRect3x3(all, 5, 7, 200, 150, 0);
    render_.setClip(40, 30, 50, 60);
    frames.tileRect3x3(render_, 5, 7, 200, 150, 0);
    // Every piece the clipped run draws is one the full run draws, in the same order.
    std::vector<std::string> clipped;
    for (const auto& line : render_.lines()) {
        // Only blits are compared; anything else the recorder holds, such as a line about the
        // clip, is left out.
        if (line.rfind("drawImage", 0) == 0) clipped.push_back(line);
    }
    std::size_t at = 0;
    for (const auto& line : all.lines()) {
        // Walks the full run once and moves on in the clipped list at each match. It reaches the
        // end only if the clipped lines appear in the full run in the same order, with the same
        // corners, so pieces must not be trimmed to the clip.
        if (at < clipped.size() && line == clipped[at]) ++at;
    }
    EXPECT_EQ(at, clipped.size());
    // Shows that the clip really left pieces out.
    EXPECT_LT(clipped.size(), all.lines().size());
}

}  // namespace kq::image
