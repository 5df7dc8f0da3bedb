/*
 * Draws an image whose tint depends on its state, then reads back the recorded draw calls and the
 * pixels. The image comes from the factory, its picture from a PictureScope, and each draw goes to
 * a recording render. A state whose colour is 0 draws the shared picture itself, while another
 * colour draws a tinted cache of the image, so the shared pixels stay as they were.
 */
#include "engine/ivo/VColorStateImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "support/PictureScope.h"
#include "headless/RecordingRender.h"

namespace kq::ivo {
namespace {

using Lines = std::vector<std::string>;

TEST(VColorStateImageTest, TintsACacheByState) {
    test::PictureScope files;
    const auto shared = files.add("pic.png", 2, 2);
    shared->clear(0xFFFFFFFFu);
    // Two colours split the states into pairs: 0 and 1 take colour 0, which means no tint, and 2
    // and 3 take 0xff00ff00. setState returns true when the pair changes, as in 1 -> 2, and false
    // for 2 -> 3.
    const auto image = std::dynamic_pointer_cast<VColorStateImage>(xml::VOFactory::Create(
        "colorstateimage", test::record({{"src", "pic.png"}, {"colors", "0 0xff00ff00"}}), files.scope()));
    ASSERT_NE(image, nullptr);

    auto drawn = [&image] {
        test::RecordingRender render;
        image->draw(render, 0, 0);
        return render.lines("drawImage");
    };
    EXPECT_EQ(drawn(), (Lines{"drawImage pic.png 0 0"}));
    EXPECT_FALSE(image->setState(0));  // colour 0 as before
    EXPECT_TRUE(image->setState(2));
    EXPECT_EQ(drawn(), (Lines{"drawImage pic.png+new 0 0 2 2 0 0 2 2"}));
    const auto cache = image->getCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->getRGB(1, 1), 0xFF00FF00u);
    EXPECT_EQ(shared->getRGB(1, 1), 0xFFFFFFFFu);  // the shared picture stays white
    EXPECT_FALSE(image->setState(3));
    EXPECT_TRUE(image->setState(1));
    EXPECT_EQ(drawn(), (Lines{"drawImage pic.png 0 0"}));

    // Growing the object makes a new cache before it is drawn.
    image->setState(2);
    image->setSize(4, 3);
    EXPECT_EQ(drawn(), (Lines{"drawImage pic.png+new 0 0 4 3 0 0 4 3"}));
    EXPECT_NE(image->getCache(), cache);
    EXPECT_EQ(image->getCache()->getRGB(0, 0), 0xFF00FF00u);
    // The 2 x 2 picture is not stretched, so pixel (3, 2) of the 4 x 3 cache stays empty.
    EXPECT_EQ(image->getCache()->getRGB(3, 2), 0u);
}

TEST(VColorStateImageTest, WithoutColoursItNeverTints) {
    test::PictureScope files;
    files.add("pic.png", 2, 2);
    const auto image = std::dynamic_pointer_cast<VColorStateImage>(
        xml::VOFactory::Create("colorstateimage", test::record({{"src", "pic.png"}}), files.scope()));
    ASSERT_NE(image, nullptr);
    // With no colours, state 3 is stored but changes no look, hence false.
    EXPECT_FALSE(image->setState(3));
    EXPECT_EQ(image->getState(), 3);
    test::RecordingRender render;
    image->draw(render, 0, 0);
    EXPECT_EQ(render.lines("drawImage"), (Lines{"drawImage pic.png 0 0"}));
}

}  // namespace
}  // namespace kq::ivo
