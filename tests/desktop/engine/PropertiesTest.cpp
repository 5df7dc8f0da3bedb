/*
 * Pins down the text format of the properties table, both ways: what the writer escapes, how the
 * reader splits text into entries, and what it reports when an escape is malformed. Most rules
 * stand as rows of two case tables, which a loop feeds through escapeKey, escapeValue and parse.
 * Reading never fails as a whole: a bad entry is dropped or repaired and a Problem with its line
 * number goes to the optional list. The tests on the header also fix the date text, which depends
 * on the process time zone.
 */
#include "desktop/engine/Properties.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>

#include "tests/support/ScopedEnv.h"

namespace kq::desktop::engine {
namespace {

using ::testing::HasSubstr;
using Map = Properties::Map;

// ---- writing and reading back ----

struct WriteCase {
    std::string key;
    std::string value;
    std::string line;  // as written
};

const std::vector<WriteCase> WRITE_CASES = {
    {"plain", "value", "plain=value"},
    {"a b", " lead", "a\\ b=\\ lead"},
    {"tail space ", "inner  spaces ", "tail\\ space\\ =inner  spaces "},
    {"k=e:y", "v=a:l", "k\\=e\\:y=v\\=a\\:l"},
    {"#hash", "!bang", "\\#hash=\\!bang"},
    {"back\\slash", "c:\\dir\\", "back\\\\slash=c\\:\\\\dir\\\\"},
    {"empty", "", "empty="},
    {"", "no key", "=no key"},
    {"ctl", "\t\n\r\f\x01", "ctl=\\t\\n\\r\\f\\u0001"},
    {"del", "\x7f~", "del=\\u007F~"},
    {"latin", "\xC3\xA9", "latin=\\u00E9"},
    {"emoji\xF0\x9F\x98\x80", "\xE6\x97\xA5\xE6\x9C\xAC", "emoji\\uD83D\\uDE00=\\u65E5\\u672C"},
    {"  lead key", "x", "\\ \\ lead\\ key=x"},
};

TEST(PropertiesWrite, EscapesEachCharacterClassAndReadsBack) {
    Properties all;
    for (const auto& c : WRITE_CASES) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Properties::escapeKey(c.key) + "=" + Properties::escapeValue(c.value), c.line);
        // Read back alone first, so that a failure points at one row and not at the whole table.
        const Properties read = Properties::parse(c.line + "\n");
        EXPECT_EQ(read.entries(), (Map{{c.key, c.value}}));
        all.set(c.key, c.value);
    }
    std::vector<Properties::Problem> problems;
    // The second round trip puts every row into one text, where a missing escape could also spoil
    // a neighbouring entry. It covers the default line end as well.
    EXPECT_EQ(Properties::parse(all.format("USER CONFIG", 0), &problems), all);
    EXPECT_TRUE(problems.empty());
}

TEST(PropertiesWrite, FileHasTheTwoHeaderCommentsAndOneLinePerEntry) {
    const Properties table{{"b", "2"}, {"a", "1"}};
    const std::string text = table.format("USER CONFIG", std::time(nullptr), "\r\n");
    ASSERT_EQ(text.rfind("#USER CONFIG\r\n#", 0), 0U) << text;
    // "#USER CONFIG" with its CR LF is 14 characters, so the search starts at the date line and
    // finds that line's end, not the first one.
    const auto dateEnd = text.find("\r\n", 14);
    ASSERT_NE(dateEnd, std::string::npos);
    // The entries follow the date line; the order is not part of the format.
    const std::string body = text.substr(dateEnd + 2);
    EXPECT_THAT(body, HasSubstr("a=1\r\n"));
    EXPECT_THAT(body, HasSubstr("b=2\r\n"));
    // With both entries found above, the equal length leaves no room for a further line, whichever
    // order they came in.
    EXPECT_EQ(body.size(), std::string("a=1\r\nb=2\r\n").size());
    EXPECT_EQ(Properties::parse(text), table);
}

TEST(PropertiesWrite, DateLineUsesEnglishNamesAndTheZoneAbbreviation) {
    {
        test::ScopedEnv env;
        // In a POSIX zone rule the offset counts west of Greenwich, so CET-1 is one hour ahead of
        // UTC. Summer time runs from the last Sunday of March to the last Sunday of October. tzset
        // must run after the variable changes, and once more after env has put the old value back.
        env.set("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        ::tzset();
        // 2024-12-14 02:34:05 UTC
        EXPECT_EQ(Properties::dateText(1734143645), "Sat Dec 14 03:34:05 CET 2024");
        // 2024-07-01 00:00:00 UTC, summer time
        EXPECT_EQ(Properties::dateText(1719792000), "Mon Jul 01 02:00:00 CEST 2024");
    }
    ::tzset();
}

// ---- reading ----

struct ReadCase {
    const char* name;
    std::string text;
    Map expected;
};

// Each row is well-formed text, so the loop also demands an empty problem list. An unknown escape
// such as \q gives the bare letter, a bare byte is read as ISO-8859-1 and comes out as UTF-8, and
// only the first byte-order mark is skipped; a second one turns into three ordinary characters of
// the key.
const std::vector<ReadCase> READ_CASES = {
    {"blanks around colon", "key  :  value", {{"key", "value"}}},
    {"nothing after equals", "key=", {{"key", ""}}},
    {"key only", "key", {{"key", ""}}},
    {"blank separates", "key value", {{"key", "value"}}},
    {"leading blanks and trailing kept", " \t\fkey = value  ", {{"key", "value  "}}},
    {"one separator at most", "k==v", {{"k", "=v"}}},
    {"separator then colon", "k = : v", {{"k", ": v"}}},
    {"comments even indented", "   # note\n\t! bang\nk=v\n", {{"k", "v"}}},
    {"blank lines", "\n\n   \n\t\nk=v", {{"k", "v"}}},
    {"continuation skips next line's blanks", "a=1\\\n   2", {{"a", "12"}}},
    {"even backslashes do not continue", "a=x\\\\\nb=y", {{"a", "x\\"}, {"b", "y"}}},
    {"continuation after CR LF", "a=1\\\r\n  2\r\nb=3", {{"a", "12"}, {"b", "3"}}},
    {"all line ends", "a=1\r\nb=2\rc=3\nd=4", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}},
    {"comment never continues", "# ends \\\nk=v", {{"k", "v"}}},
    {"continued line is no comment", "a=\\\n#not a comment", {{"a", "#not a comment"}}},
    {"continuation at end of text", "a=b\\", {{"a", "b"}}},
    {"escapes", "\\u0041\\u00e9=\\q\\=\\t", {{"A\xC3\xA9", "q=\t"}}},
    {"escaped blanks in key", "key\\ with\\ space=v", {{"key with space", "v"}}},
    {"surrogate pair", "k=\\uD83D\\uDE00", {{"k", "\xF0\x9F\x98\x80"}}},
    {"ISO-8859-1 byte", "k=\xE9\xFF", {{"k", "\xC3\xA9\xC3\xBF"}}},
    {"repeated key replaces", "k=1\nk=2", {{"k", "2"}}},
    {"empty key", "=v", {{"", "v"}}},
    {"byte-order mark skipped", "\xEF\xBB\xBFprofile=Bob\n", {{"profile", "Bob"}}},
    {"byte-order mark before a comment", "\xEF\xBB\xBF#USER CONFIG\nk=v", {{"k", "v"}}},
    {"byte-order mark only first", "\xEF\xBB\xBF\xEF\xBB\xBFk=v", {{"\xC3\xAF\xC2\xBB\xC2\xBFk", "v"}}},
};

TEST(PropertiesRead, LineRules) {
    for (const auto& c : READ_CASES) {
        SCOPED_TRACE(c.name);
        std::vector<Properties::Problem> problems;
        EXPECT_EQ(Properties::parse(c.text, &problems).entries(), c.expected);
        EXPECT_TRUE(problems.empty());
    }
}

TEST(PropertiesRead, MalformedUnicodeEscapeDropsOnlyItsEntry) {
    // Four entries are broken: a wrong digit in a value, an escape on a continued line, an escape
    // in a key, and one cut short by the end of the text. The entries between them must survive.
    const std::string text =
        "good=1\n"
        "bad=\\u12x4\n"
        "after=2\n"
        "cont=a\\\n"
        "  \\uZZZZ\n"
        "\\u00=3\n"
        "last=ok\n"
        "short=\\u12";
    std::vector<Properties::Problem> problems;
    const Properties read = Properties::parse(text, &problems);
    EXPECT_EQ(read.entries(), (Map{{"good", "1"}, {"after", "2"}, {"last", "ok"}}));
    ASSERT_EQ(problems.size(), 4U);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_EQ(problems[1].line, 4);  // the line where the continued entry starts
    EXPECT_EQ(problems[2].line, 6);
    EXPECT_EQ(problems[3].line, 8);
    EXPECT_THAT(problems[0].message, HasSubstr("\\uxxxx"));
}

TEST(PropertiesRead, UnpairedSurrogateIsKeptAsReplacementAndReported) {
    std::vector<Properties::Problem> problems;
    const Properties read = Properties::parse("k=\\uD800x\nj=\\uDC00", &problems);
    // A lone high or low half becomes U+FFFD and the rest of the value stays, unlike a malformed
    // escape, which costs the whole entry.
    EXPECT_EQ(read.entries(), (Map{{"k", "\xEF\xBF\xBDx"}, {"j", "\xEF\xBF\xBD"}}));
    EXPECT_EQ(problems.size(), 2U);
}

TEST(Properties, PutAllReplacesEqualKeysAndKeepsOthers) {
    Properties table{{"a", "1"}, {"b", "2"}};
    table.putAll(Properties{{"b", "3"}, {"c", "4"}});
    EXPECT_EQ(table.entries(), (Map{{"a", "1"}, {"b", "3"}, {"c", "4"}}));
    EXPECT_TRUE(table.remove("a"));
    EXPECT_FALSE(table.remove("a"));
    // An absent key gives nullopt, so a caller can tell it from an entry with an empty value.
    EXPECT_EQ(table.get("a"), std::nullopt);
    EXPECT_EQ(table.get("a", "def"), "def");
    EXPECT_EQ(table.get("c"), "4");
}

}  // namespace
}  // namespace kq::desktop::engine
