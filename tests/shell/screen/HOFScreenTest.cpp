/*
 * Checks the high score table at two levels. Single records are parsed from and written to their
 * semicolon text, and a list built in memory is checked for its order. The fixture then runs the
 * static HOFScreen functions against an in-memory storage, where the "hof" section holds a size
 * and entries numbered from 1, best first. The tests read that storage directly as well as through
 * getList, so both the stored text and the parsed result are covered.
 */
#include "shell/screen/HOFScreen.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/core/Exception.h"
#include "headless/LogCapture.h"
#include "headless/MemoryStorage.h"

namespace game::screen {
namespace {

using Record = HOFScreen::HOFList::HOFRecord;

class HOFScreenTest : public ::testing::Test {
protected:
    // The table size is static and outlives a test, so it is set to five here and again in
    // TearDown.
    void SetUp() override {
        storage = kq::test::MemoryStorage::install();
        HOFScreen::setHOFSize(5);
    }
    void TearDown() override {
        kq::test::MemoryStorage::uninstall();
        HOFScreen::setHOFSize(5);
    }
    // Reads the raw stored text, with section and key joined by a dot. An absent key gives a
    // marker, so it can't be confused with an entry that holds empty text.
    std::string entry(const std::string& key) const {
        const auto table = storage->entries();
        const auto it = table.find("hof." + key);
        return it == table.end() ? "<absent>" : it->second;
    }
    // Writes the entries directly, without addRecord. Entry i scores 1000 - 100 * i and has i as
    // its time, so entry 1 is "900;1" and entry 5 is "500;5". The time shows later which original
    // entry has moved to which place.
    void store(int32_t n) {
        storage->put("hof", "size", std::to_string(n));
        for (int32_t i = 1; i <= n; ++i) {
            storage->put("hof", std::to_string(i), std::to_string(1000 - 100 * i) + ";" + std::to_string(i));
        }
    }

    kq::test::LogCapture log;
    std::shared_ptr<kq::test::MemoryStorage> storage;
};

TEST(HOFRecordTest, TextFormReadsAndWritesBack) {
    const struct {
        const char* text;
        int32_t score;
        std::optional<int64_t> time;
        std::optional<std::vector<std::string>> params;
    } cases[] = {
        {"1200;1000;a;b", 1200, 1000, std::vector<std::string>{"a", "b"}},
        {"1200;1000", 1200, 1000, std::nullopt},
        {"-5;1700000000000", -5, 1700000000000, std::nullopt},
        {"7", 7, std::nullopt, std::nullopt},
        {"7;8;;x", 7, 8, std::vector<std::string>{"", "x"}},
    };
    // Each text must survive the round trip unchanged: a lone "7" gains no time, and the empty
    // parameter in "7;8;;x" keeps its place.
    for (const auto& c : cases) {
        const Record r(c.text);
        EXPECT_EQ(r.getScore(), c.score) << c.text;
        EXPECT_EQ(r.getTime(), c.time) << c.text;
        EXPECT_EQ(r.getParams(), c.params) << c.text;
        EXPECT_EQ(r.toString(), c.text);
    }
    // Empty text, a score or time that isn't a number, and a fractional score all throw rather
    // than yield a partly filled record.
    for (const char* bad : {"", "x;1", "12;soon", "1.5;3"}) {
        EXPECT_THROW(Record{std::string(bad)}, kq::core::NumberFormatException) << bad;
    }
    // No time given means now.
    const int64_t before = HOFScreen::now();
    const Record fresh(3, std::nullopt, std::nullopt);
    ASSERT_TRUE(fresh.getTime().has_value());
    EXPECT_GE(*fresh.getTime(), before);
    EXPECT_EQ(Record(3, 10, std::vector<std::string>{"p"}).toString(), "3;10;p");
}

TEST(HOFRecordTest, ExtremeScoresOrderWithoutOverflow) {
    // INT_MAX - INT_MIN is 4294967295, which doesn't fit in 32 bits, so ordering by subtraction
    // would break here. Indexes outside the list give null.
    HOFScreen::HOFList list;
    list.addRecord(INT_MIN, 1, std::nullopt);
    list.addRecord(INT_MAX, 2, std::nullopt);
    list.addRecord(0, 3, std::nullopt);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.getRecord(0)->getScore(), INT_MAX);
    EXPECT_EQ(list.getRecord(1)->getScore(), 0);
    EXPECT_EQ(list.getRecord(2)->getScore(), INT_MIN);
    EXPECT_EQ(list.getRecord(3), nullptr);
    EXPECT_EQ(list.getRecord(-1), nullptr);
}

TEST_F(HOFScreenTest, ScoresAreWrittenFromTheBestDown) {
    HOFScreen::addRecord(100, 1, std::nullopt);
    HOFScreen::addRecord(300, 2, std::nullopt);
    HOFScreen::addRecord(200, 3, std::vector<std::string>{"ann"});
    EXPECT_EQ(entry("size"), "3");
    EXPECT_EQ(entry("1"), "300;2");
    EXPECT_EQ(entry("2"), "200;3;ann");
    EXPECT_EQ(entry("3"), "100;1");
    EXPECT_EQ(HOFScreen::getMaxScore(), 300);
    EXPECT_EQ(HOFScreen::getMinScore(), 100) << "the lowest stored score, not 0, below five entries";
}

TEST_F(HOFScreenTest, TheTableKeepsTheFiveBest) {
    store(5);  // 900 ... 500
    HOFScreen::addRecord(10, 99, std::nullopt);
    EXPECT_EQ(entry("size"), "5");
    EXPECT_EQ(entry("5"), "500;5");
    EXPECT_EQ(entry("6"), "<absent>");

    // The new best pushes every entry down one place: 900 moves to 2, 600 to 5, and 500 drops out.
    HOFScreen::addRecord(950, 99, std::nullopt);
    EXPECT_EQ(entry("1"), "950;99");
    EXPECT_EQ(entry("2"), "900;1");
    EXPECT_EQ(entry("5"), "600;4");
    EXPECT_EQ(HOFScreen::getMinScore(), 600);

    // Equal scores both stay, next to each other.
    HOFScreen::addRecord(800, 77, std::nullopt);
    // The table was 950, 900, 800, 700, 600. The second 800 takes a place beside the first, and
    // 600 falls off the end.
    const auto list = HOFScreen::getList();
    ASSERT_EQ(list->size(), 5);
    EXPECT_EQ(list->getRecord(2)->getScore(), 800);
    EXPECT_EQ(list->getRecord(3)->getScore(), 800);
}

TEST_F(HOFScreenTest, ReadingIsCappedAndSkipsMissingOrDamagedEntries) {
    store(7);
    EXPECT_EQ(HOFScreen::getList()->size(), 5) << "a size above five reads five";
    EXPECT_EQ(HOFScreen::getMinScore(), 500);

    // Of the five entries read, 800 can't be parsed and 700 is gone, which leaves 900, 600 and
    // 500. The list closes the gaps, so index 1 is already 600. The two losses together log a
    // single warning.
    storage->put("hof", "2", "lots;of;points");
    storage->deleteValue("hof", "3");
    const auto list = HOFScreen::getList();
    ASSERT_EQ(list->size(), 3);
    EXPECT_EQ(list->getRecord(0)->getScore(), 900);
    EXPECT_EQ(list->getRecord(1)->getScore(), 600);
    EXPECT_EQ(log.lines('W').size(), 1u) << log.text();

    // A negative size reads as an empty table, and clearing writes a plain 0 over it.
    storage->put("hof", "size", "-3");
    EXPECT_EQ(HOFScreen::getList()->size(), 0);
    HOFScreen::clearHOF();
    EXPECT_EQ(entry("size"), "0");
    EXPECT_EQ(HOFScreen::getMaxScore(), 0);
    EXPECT_EQ(HOFScreen::getMinScore(), 0);
}

TEST_F(HOFScreenTest, WithoutAStorageTheTableIsEmptyAndNothingIsWritten) {
    // The fixture's own pointer keeps the storage object alive after it is uninstalled, so its
    // entries can still be inspected for stray writes.
    kq::test::MemoryStorage::uninstall();
    EXPECT_EQ(HOFScreen::getList()->size(), 0);
    HOFScreen::addRecord(5, 1, std::nullopt);
    EXPECT_TRUE(storage->entries().empty());
}

}  // namespace
}  // namespace game::screen
