// Every localised text of the packaged screens measured against its box in both languages,
// with the packaged font files through the real FreeType/cairo fonts: the fake fonts do not
// measure as the real ones do, and a Russian text is often a third longer than its English; and
// the shop's cards sized for their longest texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "desktop/engine/FontManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/FontManager.h"
#include "engine/engine/LocaleManager.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VOString.h"
#include "tests/desktop/support/TextFit.h"
#include "headless/FolderDataManager.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"

namespace kq::desktop::font {
namespace {

namespace fs = std::filesystem;

// The data folder, then what the program carries inside (the font files).
class PackagedFiles : public kq::engine::DataManager {
public:
    std::shared_ptr<kq::core::Image> getImage(const std::string& name) override { return data->getImage(name); }
    kq::engine::ResourcePtr getResource(const std::string& name) override {
        auto found = data->getResource(name);
        return found ? found : inside->getResource(name);
    }
    std::shared_ptr<test::FolderDataManager> data =
        std::make_shared<test::FolderDataManager>(test::FolderDataManager::packagedData());
    std::shared_ptr<test::FolderDataManager> inside =
        std::make_shared<test::FolderDataManager>(test::FolderDataManager::packagedData().parent_path() / "resources");
};

class TextFitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        vo::ScreenSize::set(1024, 768);
        kq::engine::FontManager::Init(std::make_shared<desktop::engine::FontManager>());
        kq::engine::FontManager::Init(std::make_shared<kq::engine::DataRes>("fonts"));
    }
    void TearDown() override {
        kq::engine::LocaleManager::Reset();
        kq::engine::FontManager::Reset();
        kq::engine::DataManager::Reset();
        vo::ScreenSize::set(0, 0);
    }
    void language(const std::string& id) {
        kq::engine::LocaleManager::Init(std::make_shared<kq::engine::DataRes>());
        ASSERT_EQ(kq::engine::LocaleManager::load("en").value_or(""), "en") << log.text();
        kq::engine::LocaleManager::setLocale(id, false);
        ASSERT_TRUE(kq::engine::LocaleManager::locale());
    }
    test::LogCapture log;
};

// The checker itself over a small screen: a 200 x 60 panel, and a 180 x 56 button of a
// definition, each holding one text; the fonts are the packaged ones.
TEST_F(TextFitFixture, ReportsTheTextsThatLeaveTheirBoxesAndOnlyThose) {
    const auto files = test::MemoryDataManager::install();
    const std::string font = test::FolderDataManager::packagedData().parent_path().string() + "/resources/fonts/heavy.ttf";
    files->addFile("fonts/body.xml", R"(<sysfont file="heavy.ttf" size="20"/>)");
    std::ifstream in(font, std::ios::binary);
    files->addFile("heavy.ttf", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    files->addFile("locale/xx.xml", R"(<locales><load path="locale/xx/language"/></locales>)");
    struct Case {
        const char* label;
        const char* screen;
        int overflows;
    };
    const std::vector<Case> cases = {
        {"a short name in its panel", R"(<panel ax="10" ay="10" aw="200" ah="60"/><localestring name="short" ax="110" ay="40" align.x="0.5" align.y="0.5"/>)", 0},
        {"a long name out of its panel", R"(<panel ax="10" ay="10" aw="200" ah="60"/><localestring name="long" ax="110" ay="40" align.x="0.5" align.y="0.5"/>)", 1},
        {"a long name scaled down to fit", R"(<panel ax="10" ay="10" aw="200" ah="60"/><localestring name="long" ax="110" ay="40" align.x="0.5" align.y="0.5" scale="0.3"/>)", 0},
        {"a wrapped text taller than its panel", R"(<panel ax="0" ay="0" aw="300" ah="40"/><localetext name="story" ax="4" ay="4" wrap="0.25"/>)", 1},
        {"a wrapped text in a tall panel", R"(<panel ax="0" ay="0" aw="300" ah="400"/><localetext name="story" ax="4" ay="4" wrap="0.25"/>)", 0},
        {"a button's label by its definition", R"(<ref.btn class="listbutton"><stateimage aw="180" ah="56"/></ref.btn><ref.lbl class="localestring" ax="90" ay="28" align.x="0.5" align.y="0.5"/><btn ax="5" ay="5"><lbl name="long"/></btn>)", 1},
        {"a text off the right of the screen", R"(<localestring name="short" ax="1000" ay="10"/>)", 1},
        {"a short name in a list in its panel", R"(<panel ax="10" ay="10" aw="200" ah="60"/><list ax="20" ay="20"><localestring name="short" ax="10" ay="10"/></list>)", 0},
        {"a long name in a list out of the panel around it", R"(<panel ax="10" ay="10" aw="200" ah="60"/><list ax="20" ay="20"><localestring name="long" ax="10" ay="10"/></list>)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        files->addFile("locale/xx/language.xml",
                       R"(<language><locale id="xx" name="X" font="body" path="locale/xx"/>)"
                       R"(<string id="short" font="body" value="Bar"/>)"
                       R"(<string id="long" font="body" value="A rather long trophy name here"/>)"
                       R"(<string id="story" font="body" value="one two three four five six seven eight nine ten eleven twelve"/>)"
                       R"(</language>)");
        files->addFile("screen/x.xml", c.screen);
        kq::engine::LocaleManager::Init(std::make_shared<kq::engine::DataRes>());
        ASSERT_EQ(kq::engine::LocaleManager::load("xx").value_or(""), "xx") << log.text();
        kq::engine::LocaleManager::setLocale("xx", false);
        const auto found = test::TextFit::check("screen/x.xml");
        std::string all;
        for (const auto& o : found) all += o.text() + "\n";
        EXPECT_EQ(static_cast<int>(found.size()), c.overflows) << all;
        EXPECT_EQ(test::TextFit::measured("screen/x.xml"), 1);
        for (const auto& o : found) {
            EXPECT_EQ(o.file, "screen/x.xml");
            EXPECT_EQ(o.language, "xx");
            EXPECT_GT(o.pixels, 1);
        }
        kq::engine::LocaleManager::Reset();
    }
}

class PackagedTextFit : public TextFitFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(PackagedTextFit, EveryLocalisedTextFitsItsBox) {
    kq::engine::DataManager::Init(std::make_shared<PackagedFiles>());
    ASSERT_NO_FATAL_FAILURE(language(GetParam()));
    const fs::path root = test::FolderDataManager::packagedData();
    std::vector<std::string> screens;
    for (const auto& entry : fs::recursive_directory_iterator(root / "screen")) {
        const std::string name = entry.path().filename().string();
        // The levels only include the common club files, which are read by themselves.
        if (entry.is_regular_file() && entry.path().extension() == ".xml" && name.rfind("level.", 0) != 0) {
            screens.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    std::sort(screens.begin(), screens.end());
    std::string report;
    int32_t measured = 0;
    for (const auto& screen : screens) {
        for (const auto& o : test::TextFit::check(screen)) report += o.text() + "\n";
        measured += test::TextFit::measured(screen);
    }
    EXPECT_GT(measured, 100) << "the screens' texts were found";
    EXPECT_TRUE(report.empty()) << report;
}

// The element of `node`'s tree with that id and the top of its place on the screen (the places
// of the elements around it added), if there is one.
struct Placed {
    test::TextFit::NodePtr node;
    float y = 0;
};
std::optional<Placed> findPlaced(const test::TextFit::NodePtr& node, const std::string& id, float y = 0) {
    for (const auto& child : node->children) {
        const float top = y + child->attributes.get("ay", 0.0f);
        if (child->attributes.get("id", "") == id) return Placed{child, top};
        if (const auto found = findPlaced(child, id, top)) return found;
    }
    return std::nullopt;
}

// Every text the shop can put on a card below the picture, an upgrade step's
// ("upgrades.<kind>_up<n>"; a present's is a kind's first step), laid out at the card's wrap,
// ends above the card's foot (its button or tick box), and the longest ends close to it: the
// card has no empty band above its foot.
TEST_P(PackagedTextFit, TheShopsCardsEndTheirLongestTextJustAboveTheirButtons) {
    kq::engine::DataManager::Init(std::make_shared<PackagedFiles>());
    ASSERT_NO_FATAL_FAILURE(language(GetParam()));
    const auto root = test::TextFit::read("screen/upgrades/upgrades.xml");
    ASSERT_TRUE(root);
    const auto& strings = *kq::engine::LocaleManager::locale();
    const struct {
        const char* card;
        const char* text;
        const char* steps;  // the keys it can show
    } cards[] = {{"upgrade.1", "val1", R"(upgrades\.[a-z0-9-]+_up[0-9]+)"}, {"present_btn", "present_dsc", R"(upgrades\.[a-z0-9-]+_up1)"}};
    for (const auto& c : cards) {
        SCOPED_TRACE(c.card);
        const auto card = findPlaced(root, c.card);
        const auto text = findPlaced(root, c.text);
        ASSERT_TRUE(card && text);
        // The card's foot: its button (the present's), or the tick box of an offer, which the
        // whole card ticks.
        float buttonTop = -1;
        for (const auto& part : card->node->children) {
            if (part->name == "stateimage" || part->name == "checkbox") buttonTop = card->y + part->attributes.get("ay", 0.0f);
        }
        ASSERT_GT(buttonTop, text->y) << "the card's button below its text";
        float lowest = 0;
        std::string longest;
        const std::regex steps(c.steps);
        for (const auto& name : strings.names()) {
            if (!std::regex_match(name, steps)) continue;
            const float bottom = text->y + test::TextFit::measure(*strings.get(name), text->node->name, text->node->attributes).h;
            EXPECT_LE(bottom, buttonTop - 4) << name << " runs into the button";
            if (bottom > lowest) lowest = bottom, longest = name;
        }
        ASSERT_FALSE(longest.empty()) << "the steps' texts were found";
        EXPECT_GE(lowest, buttonTop - 24) << "the longest, " << longest << ", ends at " << lowest << "; the button starts at " << buttonTop;
    }
}

// Every tutorial hint's message ("tut_" + the thing it explains), laid out at the message's wrap
// in the frame of either placement, ends above that frame's "Click to continue" and inside the
// frame: the message is set by the hint at run time, so the screen check does not measure it.
TEST_P(PackagedTextFit, EveryHintsMessageEndsAboveItsFramesContinueLine) {
    kq::engine::DataManager::Init(std::make_shared<PackagedFiles>());
    ASSERT_NO_FATAL_FAILURE(language(GetParam()));
    const auto root = test::TextFit::read("screen/tutorial-hint.xml");
    ASSERT_TRUE(root);
    const auto& strings = *kq::engine::LocaleManager::locale();
    int32_t hints = 0;
    for (const auto& [msgId, frameId] : {std::pair{"msg", "frame"}, std::pair{"msg_top", "frame_top"}}) {
        SCOPED_TRACE(frameId);
        const auto msg = findPlaced(root, msgId);
        const auto frame = findPlaced(root, frameId);
        ASSERT_TRUE(msg && frame);
        const auto panel = findPlaced(frame->node, std::string(frameId) + ".panel", frame->y);
        const auto more = findPlaced(frame->node, std::string(frameId) + ".continue", frame->y);
        ASSERT_TRUE(panel && more);
        const float left = msg->node->attributes.get("ax", 0.0f);
        const float frameRight = frame->node->attributes.get("ax", 0.0f) + panel->node->attributes.get("aw", 0.0f);
        for (const auto& name : strings.names()) {
            if (name.rfind("tut_", 0) != 0) continue;
            ++hints;
            const auto size = test::TextFit::measure(*strings.get(name), "localetext", msg->node->attributes);
            EXPECT_LE(msg->y + size.h, more->y - 2) << name << " runs into the frame's continue line";
            EXPECT_LE(left + size.w, frameRight - 16) << name << " leaves the frame";
        }
    }
    EXPECT_GT(hints, 30) << "the hints' texts were found";
}

// The style screen's staff switches (added by the screen when the club has them, side by side)
// keep their texts inside the staff panel, the first's clear of the second switch.
TEST_P(PackagedTextFit, TheStaffSwitchesTextsStayInTheirPanelSideBySide) {
    kq::engine::DataManager::Init(std::make_shared<PackagedFiles>());
    ASSERT_NO_FATAL_FAILURE(language(GetParam()));
    const auto root = test::TextFit::read("screen/styleselect/styleselect.xml");
    ASSERT_TRUE(root);
    const auto& strings = *kq::engine::LocaleManager::locale();
    const auto bg = findPlaced(root, "stuff_bg");
    ASSERT_TRUE(bg);
    test::TextFit::NodePtr frame;
    for (const auto& part : bg->node->children) {
        if (part->name == "tiledframe") frame = part;
    }
    ASSERT_TRUE(frame);
    // The panel's cream, inside its border and shadow.
    const float left = bg->node->attributes.get("ax", 0.0f) + frame->attributes.get("ax", 0.0f) + 10;
    const float top = bg->y + frame->attributes.get("ay", 0.0f) + 10;
    const float right = left - 10 + frame->attributes.get("aw", 0.0f) - 12;
    const float bottom = top - 10 + frame->attributes.get("ah", 0.0f) - 14;
    std::vector<float> starts;
    std::vector<float> ends;
    for (const char* ref : {"ref.cashmachine-cb", "ref.tipsboy-cb"}) {
        SCOPED_TRACE(ref);
        test::TextFit::NodePtr sw;
        for (const auto& child : root->children) {
            if (child->name == ref) sw = child;
        }
        ASSERT_TRUE(sw);
        const float x = sw->attributes.get("ax", 0.0f), y = sw->attributes.get("ay", 0.0f);
        starts.push_back(x);
        int texts = 0;
        for (const auto& part : sw->children) {
            if (part->name != "localetext" && part->name != "localestring") continue;
            ++texts;
            const auto& a = part->attributes;
            const auto size = test::TextFit::measure(*strings.get(a.get("name", "")), part->name, a);
            const float textLeft = x + a.get("ax", 0.0f) - size.w * a.get("align.x", 0.0f);
            const float textTop = y + a.get("ay", 0.0f) - size.h * a.get("align.y", 0.0f);
            EXPECT_GE(textTop, top);
            EXPECT_LE(textTop + size.h, bottom) << "the text runs below the panel";
            EXPECT_LE(textLeft + size.w, right);
            ends.push_back(textLeft + size.w);
        }
        EXPECT_EQ(texts, 1);
    }
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_LT(ends[0], starts[1] - 8) << "the cash machine's text runs into the tips boy's switch";
}

// The player's name wherever it shows (the menu's player panel, a slot of the players' list):
// the longest the new-player dialog takes, of the widest letters, is cut with ".." to its place.
TEST_P(PackagedTextFit, ThePlayersNameIsCutToItsPlace) {
    kq::engine::DataManager::Init(std::make_shared<PackagedFiles>());
    ASSERT_NO_FATAL_FAILURE(language(GetParam()));
    // The dialog's box takes as many characters as its "length".
    const auto dialog = test::TextFit::read("screen/enter_name.xml");
    ASSERT_TRUE(dialog);
    const auto box = findPlaced(dialog, "name");
    ASSERT_TRUE(box);
    const int length = box->node->attributes.get("length", 0);
    ASSERT_GT(length, 8);
    const auto menu = test::TextFit::read("screen/menu.xml");
    const auto players = test::TextFit::read("screen/profile.xml");
    ASSERT_TRUE(menu && players);
    const auto inMenu = findPlaced(menu, "profile_name");
    const auto inSlot = findPlaced(players, "name");
    ASSERT_TRUE(inMenu && inSlot);
    // The menu's panel on the backdrop spans x 736..1006, its cream 10 px inside; a slot is
    // 380 px wide, its name starting 64 px in, before the slot's 12 px edge.
    const struct {
        const char* where;
        std::shared_ptr<vo::VOString> text;
        float left, right;
    } places[] = {{"menu", std::make_shared<vo::VOLocaleString>(), 746, 996},
                  {"players", std::make_shared<vo::VOString>(), 64, 368}};
    const auto res = std::make_shared<kq::engine::DataRes>();
    places[0].text->init(inMenu->node->attributes, res);
    places[1].text->init(inSlot->node->attributes, res);
    for (const std::string letter : {"W", "M", "Ш", "Щ", "Ж", "m", "@"}) {
        std::string name;
        for (int i = 0; i < length; ++i) name += letter;
        for (const auto& p : places) {
            SCOPED_TRACE(std::string(p.where) + " " + name);
            if (p.left > 100) {
                p.text->setParams({name});
            } else {
                p.text->set(name);
            }
            p.text->getWidth();  // a localised text takes its language's entry when measured
            const auto r = p.text->getRect(nullptr);
            EXPECT_GE(static_cast<float>(r.x), p.left);
            EXPECT_LE(static_cast<float>(r.x + r.width), p.right);
            const std::string drawn = p.text->getDrawStr().value_or("");
            EXPECT_EQ(drawn.substr(drawn.size() - 2), "..") << drawn;
        }
    }
    // A short name shows whole.
    places[1].text->set("Ann");
    EXPECT_EQ(places[1].text->getDrawStr().value_or(""), "Ann");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PackagedTextFit, ::testing::Values("en", "ru"));

}  // namespace
}  // namespace kq::desktop::font
