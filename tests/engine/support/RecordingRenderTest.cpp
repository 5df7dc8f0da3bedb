/*
 * Drives a render that writes each call as a line of text while it tracks state, and an in-memory
 * image that such a render can paint. The first two tests read the text, the state and the fault
 * count after a save and restore sequence. The last two check pixels, both painted through a
 * render got from the image and changed by the image's own operations.
 */
#include "headless/RecordingRender.h"

#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/geom/Polygon.h"
#include "headless/FakeImage.h"

namespace kq::test {
namespace {

using State = core::Render::State;

TEST(RecordingRenderTest, RecordsReadableLines) {
    RecordingRender render;
    const auto logo = FakeImage::create(2, 2, "logo");
    geom::Polygon triangle;
    triangle.addPoint(0, 0);
    triangle.addPoint(4, 0);
    triangle.addPoint(0, 3);

    render.save(State::ALPHA | State::TRANSFORM);
    render.translate(10, 20);
    render.setAlpha(0.5f);
    render.setColor(0xff00ff00u);
    render.fillRect(1, 2, 3, 4);
    render.drawString("Hi", 5, 6);
    // The recorded text ends at the first zero character, so "cd" does not reach the line.
    render.drawChars(u"ab\0cd", 7, 8);
    render.drawImage(*logo, 0, 0);
    render.drawImage(*logo, 1, 2, geom::Rectangle(0, 0, 1, 1));
    render.fillPolygon(triangle);
    render.restore(State::ALPHA | State::TRANSFORM);

    EXPECT_EQ(render.text(),
              "save ALPHA|TRANSFORM\n"
              "translate 10 20\n"
              "setAlpha 0.5\n"
              "setColor 0xff00ff00\n"
              "fillRect 1 2 3 4\n"
              "drawString Hi 5 6\n"
              "drawChars ab 7 8\n"
              "drawImage logo 0 0\n"
              "drawImage logo 1 2 [0 0 1 1]\n"
              "fillPolygon 3 0 0 4 0 0 3\n"
              "restore ALPHA|TRANSFORM");
    EXPECT_EQ(render.faults(), 0);
    // Depth counts open saves. The restore names the same mask as the save, so it closes the level
    // without a fault.
    EXPECT_EQ(render.depth(), 0u);
    EXPECT_EQ(render.getAlpha(), 1.0f);
    EXPECT_TRUE(render.getTransform().isIdentity());
    EXPECT_EQ(render.getColor(), 0xff00ff00u) << "COLOR was not saved";
}

TEST(RecordingRenderTest, UnbalancedRestoresAreFaults) {
    RecordingRender render;
    render.restore(State::TRANSFORM);
    render.save(State::TRANSFORM);
    // The first restore had no save to close; this one names ALPHA, which the save did not. Each
    // counts as one fault and adds a line marked "!".
    render.restore(State::TRANSFORM | State::ALPHA);
    EXPECT_EQ(render.faults(), 2);
    EXPECT_EQ(render.lines("!").size(), 2u);
}

TEST(RecordingRenderTest, PaintsIntoItsImage) {
    const auto image = FakeImage::create(4, 4, "canvas");
    const auto render = image->getRender();
    render->translate(1, 1);
    render->setColor(0xffff0000u);
    render->fillRect(0, 0, 2, 2);
    render->setAlpha(0.5f);
    render->setColor(0xff0000ffu);
    // The translation puts this at (3, 3), so just one pixel of the 5 x 5 area lies inside the 4 x
    // 4 image.
    render->fillRect(2, 2, 5, 5);  // cut at the image's edge

    EXPECT_EQ(image->getRGB(0, 0), 0u);
    EXPECT_EQ(image->getRGB(1, 1), 0xffff0000u);
    EXPECT_EQ(image->getRGB(2, 2), 0xffff0000u);
    // Half of 255 rounds up to 0x80. The blue byte stays 0xff because colours are not multiplied
    // by alpha.
    EXPECT_EQ(image->getRGB(3, 3) >> 24, 0x80u);
    EXPECT_EQ(image->getRGB(3, 3) & 0xffu, 0xffu);
    ASSERT_EQ(image->renders().size(), 1u);
    EXPECT_EQ(image->renders()[0]->lines("fillRect").size(), 2u);
}

TEST(FakeImageTest, PixelOperations) {
    const uint32_t px[] = {0xff112233u, 0x00000000u, 0x80ffffffu, 0xff000000u};
    FakeImage image(px, 2, 2);
    EXPECT_EQ(image.getRGB(0, 0), 0xff112233u);
    EXPECT_EQ(image.getRGB(0, 1, 2, 1), (std::vector<uint32_t>{0x80ffffffu, 0xff000000u}));
    // Index 2 exists in the four-pixel array, so x must be checked against the width by itself.
    EXPECT_THROW(image.getRGB(2, 0), core::IndexOutOfBoundsException);

    // A shallow copy shares its pixels with the source and shows the later clear; a deep copy
    // keeps the old ones.
    const auto shallow = image.copy(false);
    const auto deep = image.copy(true);
    image.clear(0xff00ff00u);
    EXPECT_EQ(shallow->getRGB(1, 1), 0xff00ff00u);
    EXPECT_EQ(deep->getRGB(1, 1), 0xff000000u);

    // The tint keeps transparent pixels transparent.
    FakeImage corners(px, 2, 2);
    corners.overlay(0x80ff0000u);
    EXPECT_EQ(corners.getRGB(1, 0), 0u);
    EXPECT_EQ(corners.getRGB(1, 1), 0xff800000u);

    corners.scale(2.0f, false);
    EXPECT_EQ(corners.getWidth(), 4);
    EXPECT_EQ(corners.getRGB(3, 3), 0xff800000u);
}

}  // namespace
}  // namespace kq::test
