/*
 * Exercises a language's table of named strings and the similar table of a single language file.
 * Entries go in through set and come out through get, and the interesting effects are on the side:
 * default fonts are filled in, duplicates are replaced and misses answer null. Warnings are
 * checked through a LogCapture, which has to exist before the calls whose lines it collects.
 */
#include "engine/locale/Locale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/locale/LocaleFile.h"
#include "headless/LogCapture.h"

namespace kq::locale {
namespace {

using test::LogCapture;
using testing::ElementsAre;
using testing::HasSubstr;

TEST(LocaleTest, KeepsItsDisplayNameAsAString) {
    Locale l("de", "Deutsch", "sans", "de");
    // The size is already 1 because the constructor stores the display name as an ordinary entry
    // under "locale.name".
    EXPECT_EQ(l.toString(), "Locale(de) size:1");
    const auto name = l.getNameString();
    ASSERT_TRUE(name);
    EXPECT_EQ(name->getName(), "locale.name");
    EXPECT_EQ(name->getValue(), "Deutsch");
    EXPECT_EQ(name->getFont(), "sans");
    EXPECT_EQ(l.get("locale.name"), name);
}

TEST(LocaleTest, SetTakesDefaultFontsAndReplacesDuplicatesWithAWarning) {
    LogCapture log;
    Locale l("en", "English", "f1 f2", std::nullopt);
    auto plain = std::make_shared<LocaleString>("a", "first", std::nullopt);
    // set completes the object it is handed: the check below asks plain itself, not a looked-up
    // entry, and finds the default font there.
    l.set(plain);
    EXPECT_EQ(plain->getFont(1), "f2");  // no fonts of its own: the language's

    l.set(std::make_shared<LocaleString>("a", "second", "own"));
    EXPECT_THAT(log.lines('W'),
                ElementsAre(HasSubstr("Locale : duplicate entry 'a' override 'first'")));
    ASSERT_TRUE(l.get("a"));
    EXPECT_EQ(l.get("a")->getValue(), "second");
    EXPECT_EQ(l.get("a")->getFont(), "own");
    // One entry is "locale.name" and the other is "a"; the second set replaced the first value
    // instead of adding to the count.
    EXPECT_EQ(l.size(), 2);
}

TEST(LocaleTest, RefusesAStringWithoutNameAndLogsMisses) {
    LogCapture log;
    Locale l("en", std::nullopt, std::nullopt, std::nullopt);
    l.set(std::make_shared<LocaleString>(std::nullopt, "v", std::nullopt));
    EXPECT_EQ(l.size(), 1);  // only "locale.name"
    EXPECT_THAT(log.text(), HasSubstr("invalid value : name is null"));

    // Drops the lines about the refused string, so that ElementsAre below sees just the one
    // warning caused by the miss.
    log.clear();
    EXPECT_EQ(l.get("A.missing"), nullptr);
    EXPECT_THAT(log.lines('W'),
                ElementsAre(HasSubstr(
                    "Locale : value for name 'A.missing' not found : Locale(en) size:1")));
    // Names match exactly.
    l.set("key", "v", std::nullopt);
    EXPECT_EQ(l.get("KEY"), nullptr);
    EXPECT_TRUE(l.contains("key"));
}

TEST(LocaleTest, FilesAndClear) {
    Locale l("en", "English", std::nullopt, std::nullopt);
    l.addFile(std::make_shared<LocaleFile>("help", "locale/help.en"));
    EXPECT_EQ(l.getFileName("help"), "locale/help.en");
    EXPECT_EQ(l.getFile("other"), nullptr);
    l.set("x", "y", std::nullopt);
    l.clear();
    // Clearing removes "locale.name" as well, so the size falls to 0 and not back to the 1 of a
    // new language.
    EXPECT_EQ(l.size(), 0);
}

TEST(LocaleFileTest, GetAndSetLogAsTheirLanguageDoes) {
    LogCapture log;
    LocaleFile file("help", "locale/help.xml");
    file.set("k", "one", std::nullopt);
    file.set("k", "two", "f");
    EXPECT_THAT(log.lines('W'), ElementsAre(HasSubstr("duplicate entry 'k' override 'one'")));
    EXPECT_TRUE(file.contains("k"));
    EXPECT_EQ(file.get("k")->getValue(), "two");

    log.clear();
    EXPECT_EQ(file.get("nope"), nullptr);
    EXPECT_THAT(log.lines('W'),
                ElementsAre(HasSubstr("(help:locale/help.xml) value for name 'nope' not found : ")));
    file.clear();
    EXPECT_FALSE(file.contains("k"));
}

}  // namespace
}  // namespace kq::locale
