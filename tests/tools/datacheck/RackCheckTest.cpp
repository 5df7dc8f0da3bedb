#include "tools/datacheck/RackCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"

namespace {

using Names = std::vector<std::string>;

std::string itemPicture(const std::string& item) { return "images/services/rent/item-" + item + ".png"; }

// The pane's pictures of the items named, in pane order.
Names pane(const Names& items) {
    Names out;
    for (const auto& i : items) out.push_back(itemPicture(i));
    return out;
}

const Names kWishFrames = {"surfboard", "snorkel", "beachball", "kite", "skates"};

// On a pane of two the rental calls the other item right: its items must stand the other way
// round from the wish picture's frames, and on any other pane in the frames' order.
TEST(RackCheck, TheItemCalledRightIsTheOneTheBalloonShows) {
    struct Case {
        const char* what;
        Names items;
        Names wrongFor;  // the wished items served right by another item
    };
    const Case cases[] = {
        {"two in the frames' order", {"surfboard", "snorkel"}, {"surfboard", "snorkel"}},
        {"two the other way round", {"snorkel", "surfboard"}, {}},
        {"three in the frames' order", {"surfboard", "snorkel", "beachball"}, {}},
        {"three with two swapped", {"surfboard", "beachball", "snorkel"}, {"snorkel", "beachball"}},
        {"five in the frames' order", kWishFrames, {}},
        {"one", {"surfboard"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problems = datacheck::RackCheck::problems("PANE-9", pane(c.items), kWishFrames);
        ASSERT_EQ(problems.size(), c.wrongFor.size());
        for (std::size_t i = 0; i < problems.size(); ++i) {
            EXPECT_NE(problems[i].find("rack PANE-9: a guest whose balloon shows the " + c.wrongFor[i] + " "),
                      std::string::npos)
                << problems[i];
        }
    }
    // A guest may wish any frame below the pane's count: the picture must show that many.
    const auto short_ = datacheck::RackCheck::problems("PANE-9", pane({"surfboard", "snorkel", "kite"}), {"kite", "surfboard"});
    ASSERT_EQ(short_.size(), 1u);
    EXPECT_NE(short_[0].find("holds 3 items, its wish picture shows 2"), std::string::npos) << short_[0];
}

TEST(RackCheck, TheCatalogueAndThePictureNamesSayWhatIsPictured) {
    const std::string catalogue =
        "# path\twidth\theight\tcols\trows\tanchor-x\tanchor-y\twhat\n"
        "services/rent/wish-items.png\t200\t44\t5\t1\t20\t36\twished item: one frame per item: kite, skates\r\n"
        "services/rent/wish-plain.png\t40\t44\t1\t1\t20\t36\ta picture of no items\n";
    EXPECT_EQ(datacheck::RackCheck::wishFrames(catalogue, "images/services/rent/wish-items.png"), (Names{"kite", "skates"}));
    EXPECT_TRUE(datacheck::RackCheck::wishFrames(catalogue, "images/services/rent/wish-plain.png").empty());
    EXPECT_TRUE(datacheck::RackCheck::wishFrames(catalogue, "images/services/rent/wish.png").empty()) << "no line";
    EXPECT_TRUE(datacheck::RackCheck::wishFrames(catalogue, "images/services/rent/wish-items").empty()) << "a prefix only";

    EXPECT_EQ(datacheck::RackCheck::itemOf("images/services/rent/item-kite.png"), "kite");
    EXPECT_EQ(datacheck::RackCheck::itemOf("item-beach-ball.png"), "beach-ball");
    EXPECT_EQ(datacheck::RackCheck::itemOf("images/services/rent/kite.png"), "");
    EXPECT_EQ(datacheck::RackCheck::itemOf("images/services/rent/item-.png"), "");
}

// Every rack of the packaged data gives the item the balloon shows (a level with the rental
// has the racks of all the rental's levels checked).
TEST(RackCheck, EveryPackagedRackGivesTheItemTheBalloonShows) {
    datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
    for (const auto& p : check.check("screen/game/level.10.xml")) {
        EXPECT_EQ(p.find("rack "), std::string::npos) << p;
        EXPECT_EQ(p.find("catalogue"), std::string::npos) << p;
    }
}

// A catalogue the check cannot tell the wish picture's items by is a problem named so: one past
// its size limit, refused before it is read, and one without the wish picture's items.
TEST(RackCheck, ACatalogueTooLargeOrSilentOnTheWishIsAProblem) {
    const std::string packaged = kq::test::FolderDataManager::packagedText("images/catalogue.txt");
    std::string silent = packaged;
    const std::string mark = "one frame per item: ";
    const auto at = silent.find(mark);
    ASSERT_NE(at, std::string::npos);
    silent.replace(at, mark.size(), "frames: ");
    struct Case {
        const char* what;
        std::string catalogue;
        const char* expected;
    };
    const Case cases[] = {
        {"past its limit", std::string((1 << 20) + 1, '#'), "images/catalogue.txt is larger than 1048576 bytes"},
        {"silent on the wish", silent, "images/catalogue.txt names no item for the frames of "
                                       "images/services/rent/wish-items.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        datacheck::DataCheck check(kq::test::FolderDataManager::packagedData());
        check.override("images/catalogue.txt", c.catalogue);
        std::string all;
        for (const auto& p : check.check("screen/game/level.10.xml")) all += p + "\n";
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
}

}  // namespace
