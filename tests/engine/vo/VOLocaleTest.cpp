/*
 * Tests that text objects holding the name of a locale entry, rather than fixed words, follow the
 * current language, the entry name and the parameters. The fixture registers an English and a
 * German locale with the same three entries, and the tests switch between them through the static
 * LocaleManager. A VOLocaleString takes over a change at its next draw or size query, so the order
 * of getString and getWidth calls matters here. A VOLocaleText lays out new parameters at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine/LocaleManager.h"
#include "engine/locale/Locale.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VOLocaleString.h"
#include "engine/vo/VOLocaleText.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/VOFactory.h"
#include "headless/FakeFont.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/RecordingRender.h"
#include "tests/support/TestFonts.h"

namespace kq::vo {
namespace {

using engine::LocaleManager;
using Lines = std::vector<std::string>;

class VOLocaleTest : public ::testing::Test {
protected:
    // Locale and screen size are static state, so both are set before each test and put back in
    // TearDown. The fonts differ in character width (10, 11 and 12, all 20 high), so a measured
    // width also reveals which font was used.
    void SetUp() override {
        ScreenSize::set(800, 600);
        fonts_.add("en1", 10, 20);
        fonts_.add("en2", 11, 20);
        fonts_.add("de1", 12, 20);
        LocaleManager::Reset();
        en_ = language("en", "Hello #1", "en1 en2", "one two three four", "#1 apples");
        de_ = language("de", "Hallo #1", "de1", "eins zwei drei", "#1 Aepfel");
        LocaleManager::add(en_);
        LocaleManager::add(de_);
        LocaleManager::setLocale(en_, false);
    }
    void TearDown() override {
        LocaleManager::Reset();
        ScreenSize::set(0, 0);
    }

    static std::shared_ptr<locale::Locale> language(const std::string& id, const std::string& greet,
                                                    const std::string& fonts, const std::string& story,
                                                    const std::string& count) {
        auto l = std::make_shared<locale::Locale>(id, id, "en1", std::nullopt);
        l->set("greet", greet, fonts);
        l->set("story", story, fonts);
        l->set("count", count, fonts);
        return l;
    }
    static xml::Attributes record(const std::vector<std::pair<std::string, std::string>>& values) {
        xml::Attributes a;
        for (const auto& [name, value] : values) a.set(name, value);
        return a;
    }
    // The lines drawn into the object's current cached image.
    static Lines drawn(const VOString& s) {
        // Stays empty when there is no cached image or it is not a FakeImage, so a missing image
        // shows up as a failed comparison, not a crash.
        Lines out;
        if (const auto image = std::dynamic_pointer_cast<test::FakeImage>(s.getCache())) {
            for (const auto& r : image->renders()) {
                for (const auto& line : r->lines("drawString")) out.push_back(line);
            }
        }
        return out;
    }
    static std::string fontName(const VOString& s) {
        const auto f = std::dynamic_pointer_cast<test::FakeFont>(s.getFont());
        return f ? f->name() : "none";
    }

    test::LogCapture log_;
    test::TestFonts fonts_;
    std::shared_ptr<locale::Locale> en_;
    std::shared_ptr<locale::Locale> de_;
};

TEST_F(VOLocaleTest, LocaleStringFollowsTheLanguageAtItsNextDraw) {
    const auto s = std::dynamic_pointer_cast<VOLocaleString>(xml::VOFactory::Create(
        "localestring", record({{"name", "greet"}, {"params", "World"}}), nullptr));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getString(), "Hello World");
    EXPECT_EQ(fontName(*s), "en1");
    // Eleven characters at 10 each in en1; the German text has eleven too, but de1 makes it 11 *
    // 12 = 132.
    EXPECT_EQ(s->getWidth(), 110);

    test::RecordingRender render;
    s->draw(render, 0, 0);
    EXPECT_EQ(drawn(*s), (Lines{"drawString Hello World 0 0"}));
    LocaleManager::setLocale(de_, false);
    EXPECT_EQ(s->getString(), "Hello World") << "nothing changes before the next draw or size query";
    s->draw(render, 0, 0);
    EXPECT_EQ(s->getString(), "Hallo World");
    EXPECT_EQ(fontName(*s), "de1");
    EXPECT_EQ(s->getWidth(), 132);
    EXPECT_EQ(drawn(*s), (Lines{"drawString Hallo World 0 0"})) << "a new, larger image";
}

TEST_F(VOLocaleTest, LocaleStringFetchesOnlyWhenSomethingChanged) {
    VOLocaleString s;
    s.set(VOString::Text("greet"), VOString::Params{"A"});
    // The first check fetches the entry and reports a change; the second finds nothing new and
    // returns false.
    EXPECT_TRUE(s.checkLocale());
    EXPECT_FALSE(s.checkLocale());
    EXPECT_EQ(s.getString(), "Hello A");

    s.setParams({"B"});
    EXPECT_EQ(s.getString(), "Hello A") << "the parameters are applied at the next query";
    // The size query triggers the fetch: "Hello B" is 7 * 10 wide. Without it getString would
    // still give the old text.
    EXPECT_EQ(s.getWidth(), 70);
    EXPECT_EQ(s.getString(), "Hello B");

    s.setName(VOString::Text("count"));
    // Called for its side effect as well: it fetches the new entry, into which the earlier
    // parameter "B" is filled.
    EXPECT_EQ(s.getHeight(), 20);
    EXPECT_EQ(s.getString(), "B apples");

    s.setState(2);  // two font names: the highlighted state takes the second
    EXPECT_EQ(fontName(s), "en2");
}

TEST_F(VOLocaleTest, MissingEntryIsReportedOnceAndKeepsTheText) {
    // Drops lines logged during the setup, so the count below covers this test's two draws only.
    log_.clear();
    VOLocaleString s;
    s.set(VOString::Text("nothing"), {});
    test::RecordingRender render;
    s.draw(render, 0, 0);
    s.draw(render, 0, 0);
    // No text had been fetched before, so what is kept is the absent string.
    EXPECT_EQ(s.getString(), std::nullopt);
    EXPECT_EQ(log_.lines('W').size(), 1u) << log_.text();
}

TEST_F(VOLocaleTest, LocaleTextLaysOutNewParametersAtOnce) {
    const auto t = std::dynamic_pointer_cast<VOLocaleText>(xml::VOFactory::Create(
        "localetext", record({{"name", "story"}, {"wrap", "0.125"}}), nullptr));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getHeight(), 40) << "the entry is fetched at the first size query";
    // The wrap width is 0.125 * 800 = 100. "one two three" would need 130, while "three four"
    // fills exactly 100 and still fits.
    EXPECT_EQ(t->getLineTexts(), (Lines{"one two", "three four"}));

    t->setName(VOString::Text("count"));
    t->setParams({"seven"});
    // "seven apples" needs 120, over the limit of 100, so it breaks in two.
    EXPECT_EQ(t->getLineTexts(), (Lines{"seven", "apples"})) << "laid out without a query";

    LocaleManager::setLocale(de_, false);
    test::RecordingRender render;
    t->draw(render, 0, 0);
    // The parameter "seven" outlives the language switch; only the entry's own words and the font
    // change.
    EXPECT_EQ(t->getLineTexts(), (Lines{"seven", "Aepfel"}));
    EXPECT_EQ(fontName(*t), "de1");
}

}  // namespace
}  // namespace kq::vo
