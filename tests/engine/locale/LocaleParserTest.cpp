/*
 * Feeds small XML files to the locale parser and checks what ends up in the locale registry and in
 * the log. A file is added to an in-memory data manager, looked up through LocaleManager and
 * parsed; the parser creates or finds a language at a locale element and adds the strings inside
 * it. Warnings are part of the expected result, so a LogCapture has to exist before the file is
 * read. The registry is process-wide and is reset before and after each test, so no test sees
 * another's languages.
 */
#include "engine/locale/LocaleParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine/LocaleManager.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"

namespace kq::locale {
namespace {

using engine::LocaleManager;
using test::LogCapture;
using test::MemoryDataManager;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class LocaleParserTest : public testing::Test {
protected:
    void SetUp() override {
        LocaleManager::Reset();
        files_ = MemoryDataManager::install();
        LocaleManager::Init(std::make_shared<engine::DataRes>());
    }
    void TearDown() override {
        LocaleManager::Reset();
        engine::DataManager::Reset();
    }

    // Reads one file as the registry does.
    bool read(const std::string& name, const std::string& content) {
        files_->addFile(name, content);
        const auto resource = LocaleManager::findResource(name);
        // False both when the registry finds no such resource and when the parser rejects the
        // content.
        return resource && LocaleParser::load(*resource);
    }

    static std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const auto& l : LocaleManager::getList()) out.push_back(l->getId());
        return out;
    }
    static std::string value(const std::string& id, const std::string& name) {
        const auto string = LocaleManager::get(id)->get(name);
        return string ? string->getValue() : "<none>";
    }
    static std::optional<std::string> fontText(const std::string& id, const std::string& name) {
        return LocaleManager::get(id)->get(name)->getFontText();
    }

    std::shared_ptr<MemoryDataManager> files_;
};

TEST_F(LocaleParserTest, ReadsStringsWithTheirFonts) {
    LogCapture log;
    ASSERT_TRUE(read("locale/en.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<strings>
  <LOCALE id="en" name="English" font="base base.hi" path="lang/en">
    <string id="plain" value="Plain"/>
    <set font="title"/>
    <String id="titled" value="Titled"/>
    <set/>
    <string id="own" value="Own" font="a  b"/>
    <string id="content" value="ignored">Fish &amp; chips
second line</string>
    <string id="blank" value="Kept">
    </string>
    <string id="empty" value=""/>
    <unknown id="x" value="y"/>
    <string id="utf" value="Größe 😀"/>
  </LOCALE>
</strings>)"));
    EXPECT_THAT(ids(), ElementsAre("en"));
    const auto en = LocaleManager::get("en");
    EXPECT_EQ(en->getName(), "English");
    EXPECT_EQ(en->getPath(), "lang/en");
    EXPECT_EQ(en->size(), 8);  // seven strings and "locale.name"
    EXPECT_EQ(value("en", "locale.name"), "English");

    EXPECT_EQ(value("en", "plain"), "Plain");
    EXPECT_EQ(fontText("en", "plain"), "base base.hi");  // the language's fonts
    EXPECT_EQ(fontText("en", "titled"), "title");        // the file's default from `set`
    EXPECT_EQ(fontText("en", "own"), "a  b");            // an empty `set` changed nothing before
    // The font list is split at single spaces, so the two spaces in "a  b" leave an empty entry at
    // index 1.
    EXPECT_EQ(LocaleManager::get("en")->get("own")->getFont(1), "");
    // Element content wins over the value attribute, with the entity decoded and the line break
    // kept. Content of white space alone, as in blank, leaves the attribute's value.
    EXPECT_EQ(value("en", "content"), "Fish & chips\nsecond line");
    EXPECT_EQ(value("en", "blank"), "Kept");
    EXPECT_EQ(value("en", "empty"), "");
    EXPECT_EQ(value("en", "utf"), "Größe 😀");
    EXPECT_FALSE(en->contains("x"));
    EXPECT_THAT(log.lines('W'), IsEmpty());
}

TEST_F(LocaleParserTest, SeveralLanguagesInOneFileAndFillingAKnownOne) {
    LogCapture log;
    ASSERT_TRUE(read("locale/all.xml", R"(<root>
  <string id="lost" value="before any language"/>
  <locale id="en" name="English"><string id="k" value="Key"/></locale>
  <locale id="de" name="Deutsch"><string id="k" value="Schlüssel"/></locale>
  <locale id="DEUTSCH"><string id="extra" value="mehr"/></locale>
  <locale id="En"><string id="k" value="Key again"/></locale>
</root>)"));
    // DEUTSCH and En are matched to the known de and en, so no further languages appear.
    EXPECT_THAT(ids(), ElementsAre("en", "de"));
    EXPECT_EQ(value("de", "k"), "Schlüssel");
    EXPECT_EQ(value("de", "extra"), "mehr");  // matched by display name, ignoring case
    EXPECT_EQ(value("en", "k"), "Key again");
    EXPECT_FALSE(LocaleManager::get("en")->contains("lost"));
    EXPECT_FALSE(LocaleManager::get("de")->contains("lost"));
    // extra is new in de and causes no warning; the second k in en does, because it replaces a
    // value.
    EXPECT_THAT(log.lines('W'), ElementsAre(HasSubstr("duplicate entry 'k' override 'Key'")));
}

// A file of 100,000 duplicate ids (or strings opened inside strings) writes the first warning
// of each kind and its count when the file is read, not a line per string.
TEST_F(LocaleParserTest, RepeatedWarningsOfAFileAreWrittenOnceAndCounted) {
    LogCapture log;
    std::string file = "<locale id=\"en\">";
    // The first k is new, the second causes the warning that names v0, and the other 99,998 are
    // just counted.
    for (int i = 0; i < 100000; ++i) file += "<string id=\"k\" value=\"v" + std::to_string(i) + "\"/>";
    // Three strings are opened before one is closed: o1 inside o0 is written out, and the opening
    // of o2 is the "1 more".
    for (int i = 0; i < 3; ++i) file += "<string id=\"o" + std::to_string(i) + "\" value=\"O\">";
    for (int i = 0; i < 3; ++i) file += "</string>";
    file += "</locale>";
    ASSERT_TRUE(read("locale/en.xml", file));
    EXPECT_EQ(value("en", "k"), "v99999");
    EXPECT_THAT(log.lines('W'), ElementsAre(HasSubstr("duplicate entry 'k' override 'v0'"),
                                            HasSubstr("rec found :o1 inside of o0"),
                                            "[W] : Locale : … 99,998 more: duplicate entries in locale/en.xml",
                                            "[W] : LocaleParser : … 1 more: strings inside a string in locale/en.xml"));
    // The next file starts over.
    log.clear();
    ASSERT_TRUE(read("locale/more.xml", "<locale id=\"en\"><string id=\"k\" value=\"again\"/></locale>"));
    EXPECT_THAT(log.lines('W'), ElementsAre(HasSubstr("duplicate entry 'k' override 'v99999'")));
}

TEST_F(LocaleParserTest, AStringOpenedInsideAnotherReplacesIt) {
    LogCapture log;
    ASSERT_TRUE(read("locale/en.xml", R"(<locale id="en">
  <string id="outer" value="O"><string id="inner" value="I"/></string>
</locale>)"));
    EXPECT_THAT(log.lines('W'), ElementsAre(HasSubstr("rec found :inner inside of outer")));
    const auto en = LocaleManager::get("en");
    EXPECT_TRUE(en->contains("inner"));
    // The open string is given up when the inner one starts, so its value O is lost and its
    // closing tag adds nothing.
    EXPECT_FALSE(en->contains("outer"));
}

TEST_F(LocaleParserTest, LoadReadsFurtherFilesThatNameTheirOwnLanguage) {
    LogCapture log;
    // The nested reader does not inherit en from the file that loads it, so nolang belongs to no
    // language and is dropped.
    files_->addFile("locale/de.xml", R"(<x>
  <string id="nolang" value="dropped: a loaded file starts without a language"/>
  <locale id="de"><string id="k" value="Schlüssel"/></locale>
</x>)");
    // Load paths leave out the ending: locale/de finds the file added as locale/de.xml.
    ASSERT_TRUE(read("locale/en.xml", R"(<x>
  <locale id="en">
    <load path="locale/de"/>
    <load path="locale/missing"/>
    <string id="k" value="Key"/>
  </locale>
  <file name="help" path="locale/help.en"/>
</x>)"));
    // en comes first because its element opens before the load inside it runs.
    EXPECT_THAT(ids(), ElementsAre("en", "de"));
    EXPECT_EQ(value("en", "k"), "Key");  // the outer reader still fills its own language
    EXPECT_EQ(value("de", "k"), "Schlüssel");
    EXPECT_FALSE(LocaleManager::get("de")->contains("nolang"));
    EXPECT_THAT(log.lines('W'), IsEmpty());  // the missing file is skipped silently
    EXPECT_THAT(log.lines('N'), Contains(HasSubstr("add file help locale/help.en")));
    ASSERT_EQ(LocaleManager::getFiles().size(), 1u);
    EXPECT_EQ(LocaleManager::getFiles()[0]->getPath(), "locale/help.en");
}

TEST_F(LocaleParserTest, AFileThatLoadsItselfEnds) {
    LogCapture log;
    // The recursion is cut off with a log entry, and the outer file still counts as read.
    EXPECT_TRUE(read("locale/loop.xml", R"(<locale id="en"><load path="locale/loop"/></locale>)"));
    EXPECT_THAT(ids(), ElementsAre("en"));
    EXPECT_THAT(log.text(), HasSubstr("nested loads"));
}

TEST_F(LocaleParserTest, MalformedFileFailsButKeepsWhatCameBefore) {
    LogCapture log;
    // The text breaks off inside a tag. Strings are added as the parser reaches them, not at the
    // end of the file, so a is in the registry although load fails.
    EXPECT_FALSE(read("locale/bad.xml", R"(<locale id="en"><string id="a" value="A"/><string id=)"));
    EXPECT_FALSE(log.lines('E').empty());
    ASSERT_TRUE(LocaleManager::get("en"));
    EXPECT_EQ(value("en", "a"), "A");
}

TEST_F(LocaleParserTest, LocaleWithoutIdDropsItsStrings) {
    LogCapture log;
    // Reading succeeds, since a locale without id is warned about and not treated as an error.
    // With no language open, string a is dropped without a warning of its own.
    EXPECT_TRUE(read("locale/x.xml", R"(<r><locale name="Nameless"><string id="a" value="A"/></locale></r>)"));
    EXPECT_EQ(LocaleManager::size(), 0);
    EXPECT_THAT(log.lines('W'), ElementsAre(HasSubstr("locale element without id")));
}

}  // namespace
}  // namespace kq::locale
