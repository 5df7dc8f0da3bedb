/*
 * Checks how typed settings turn into text in a store and come back. Tests either write through
 * the static Storage calls and compare the raw text in an in-memory backend, or plant raw text
 * there and read it typed. Storage finds its backend through shared static state, so the fixture
 * installs one before each test and removes it afterwards. A log capture counts the warnings that
 * accompany a fallback to the default.
 */
#include "engine/engine/Storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "headless/LogCapture.h"
#include "headless/MemoryStorage.h"

namespace kq::engine {
namespace {

using test::LogCapture;
using test::MemoryStorage;

class StorageTest : public testing::Test {
protected:
    void SetUp() override { storage_ = MemoryStorage::install(); }
    void TearDown() override { MemoryStorage::uninstall(); }

    // Reads the raw text straight from the backend, past Storage's conversions, so a wrong text
    // can't be hidden by an equally wrong parse. It looks in section "s" only.
    std::optional<std::string> stored(const std::string& key) {
        return storage_->read("s", key);
    }

    std::shared_ptr<MemoryStorage> storage_;
    LogCapture log_;
};

TEST_F(StorageTest, FloatsAreStoredAsFloatText) {
    struct Case {
        float value;
        const char* text;
    };
    // Plain decimals run from 0.001 to just below 1.0E7, and the exponent form takes over at 1.0E7
    // and at 1.0E-4. There is at least one digit after the point, and 0.1f must give "0.1", not
    // the longer digits of its double value.
    const Case cases[] = {
        {0.5f, "0.5"},       {1.0f, "1.0"},          {0.35f, "0.35"},     {-2.25f, "-2.25"},
        {0.0f, "0.0"},       {-0.0f, "-0.0"},        {1.0e7f, "1.0E7"},   {1.0e-4f, "1.0E-4"},
        {0.001f, "0.001"},   {9999999.0f, "9999999.0"}, {0.1f, "0.1"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Storage::set("s", "f", c.value);
        EXPECT_EQ(stored("f"), std::optional<std::string>(c.text));
        // 42 is in no row, so a fallback to the default shows up as a mismatch.
        const float back = Storage::get("s", "f", 42.0f);
        EXPECT_EQ(back, c.value);
        // -0.0f == 0.0f holds, so the comparison above would pass even if the sign were lost.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value));
    }
    // NaN is unequal to itself and would fail the table's equality check, so it gets its own isnan
    // test, with a default that is not NaN.
    Storage::set("s", "nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(stored("nan"), std::optional<std::string>("NaN"));
    EXPECT_TRUE(std::isnan(Storage::get("s", "nan", 1.0f)));
}

TEST_F(StorageTest, TypedRoundTrips) {
    Storage::set("s", "i", int32_t{-17});
    // 2^40 = 1099511627776 does not fit 32 bits, so this passes only if the full width survives
    // both ways.
    Storage::set("s", "l", int64_t{1} << 40);
    Storage::set("s", "b", true);
    Storage::set("s", "t", std::string("a b=c"));
    Storage::set("s", "c", "literal");  // text, not the boolean overload

    EXPECT_EQ(stored("i"), std::optional<std::string>("-17"));
    EXPECT_EQ(stored("l"), std::optional<std::string>("1099511627776"));
    EXPECT_EQ(stored("b"), std::optional<std::string>("true"));
    EXPECT_EQ(stored("c"), std::optional<std::string>("literal"));

    EXPECT_EQ(Storage::get("s", "i", int32_t{0}), -17);
    EXPECT_EQ(Storage::get("s", "l", int64_t{0}), int64_t{1} << 40);
    EXPECT_TRUE(Storage::get("s", "b", false));
    EXPECT_EQ(Storage::get("s", "t", "none"), "a b=c");
    // Without a default the result is an optional, which lets a caller tell an absent key from a
    // stored value.
    EXPECT_EQ(Storage::get("s", "t"), std::optional<std::string>("a b=c"));

    Storage::remove("s", "t");
    EXPECT_EQ(Storage::get("s", "t"), std::nullopt);
    EXPECT_EQ(Storage::get("s", "t", "none"), "none");
    // Reading the removed key gave the default without a log line: absence is not a warning.
    EXPECT_TRUE(log_.lines().empty());
}

// The type of the default picks the overload, hence the int32_t{} and int64_t{} spellings. A
// missing key stays silent, unlike stored text that can't be parsed.
TEST_F(StorageTest, AbsentValuesGiveTheDefaults) {
    EXPECT_EQ(Storage::get("s", "x", int32_t{7}), 7);
    EXPECT_EQ(Storage::get("s", "x", int64_t{-8}), -8);
    EXPECT_EQ(Storage::get("s", "x", 0.25f), 0.25f);
    EXPECT_TRUE(Storage::get("s", "x", true));
    EXPECT_EQ(Storage::get("s", "x", std::string("d")), "d");
    EXPECT_TRUE(log_.lines().empty());
}

// Case is ignored but blanks are not trimmed, so " true" is false. Text that isn't "true" reads as
// false and does not fall back to the default.
TEST_F(StorageTest, BooleansAreTrueOnlyForTrue) {
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"TRUE", true}, {"tRuE", true}, {"yes", false},
        {"1", false},   {"", false},    {" true", false},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        storage_->put("s", "b", text);
        // The default is the opposite of the expected result, so returning it would fail the row.
        EXPECT_EQ(Storage::get("s", "b", !expected), expected);
    }
}

TEST_F(StorageTest, BadStoredTextGivesTheDefault) {
    struct Case {
        const char* text;
        bool intOk;
        bool floatOk;
    };
    // "0.9" is no integer but a good float; "99999999999" exceeds the int32 maximum of 2147483647
    // yet reads as a float; " 3.5 " shows that floats accept surrounding blanks.
    const Case cases[] = {
        {"12", true, true},   {"0.9", false, true}, {"12x", false, false}, {"", false, false},
        {"abc", false, false}, {"99999999999", false, true}, {" 3.5 ", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        storage_->put("s", "v", c.text);
        log_.clear();
        const int32_t i = Storage::get("s", "v", int32_t{-1});
        const float f = Storage::get("s", "v", -1.0f);
        EXPECT_EQ(i == -1, !c.intOk);
        EXPECT_EQ(f == -1.0f, !c.floatOk);
        // Each failed read logs one warning: "12x" fails both reads and gives two, "0.9" fails
        // only as an integer and gives one.
        EXPECT_EQ(log_.lines('W').size(), (c.intOk ? 0u : 1u) + (c.floatOk ? 0u : 1u));
    }
    storage_->put("s", "v", "99999999999");
    EXPECT_EQ(Storage::get("s", "v", int64_t{0}), 99999999999);
}

// Both ends of 1 to 58 are accepted. A value outside is replaced by the default, not clamped: "59"
// gives 7, not 58.
TEST_F(StorageTest, AValueOutsideItsRangeGivesTheDefaultWithALine) {
    struct Case {
        const char* text;
        int32_t expected;
        bool logged;
    };
    const Case cases[] = {{"1", 1, false},  {"58", 58, false}, {"0", 7, true},         {"59", 7, true},
                          {"-3", 7, true},  {"2147483647", 7, true}, {"NaN", 7, true}, {"text", 7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        storage_->put("map", "levels.opened", c.text);
        log_.clear();
        EXPECT_EQ(Storage::get("map", "levels.opened", int32_t{7}, 1, 58), c.expected);
        // ASSERT stops the test here on a wrong count, so the [0] below can't index an empty list.
        ASSERT_EQ(log_.lines('W').size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(log_.lines('W')[0].find("map.levels.opened"), std::string::npos);
        }
    }
}

TEST_F(StorageTest, AFigureOutsideItsRangeGivesTheDefaultWithALine) {
    struct Case {
        const char* text;
        float expected;
        bool logged;
    };
    // NaN compares false against both bounds, so a check of the form "below low or above high"
    // would let it through; this row demands the default. The upper end 1.0E9 itself is accepted.
    const Case cases[] = {{"0.0", 0.0f, false},      {"12.5", 12.5f, false},   {"1.0E9", 1.0e9f, false},
                          {"-1", 4.0f, true},        {"1.0E30", 4.0f, true},   {"NaN", 4.0f, true},
                          {"Infinity", 4.0f, true},  {"-Infinity", 4.0f, true}, {"lots", 4.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        storage_->put("stats", "clients_served", c.text);
        log_.clear();
        EXPECT_EQ(Storage::get("stats", "clients_served", 4.0f, 0.0f, 1.0e9f), c.expected);
        ASSERT_EQ(log_.lines('W').size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(log_.lines('W')[0].find("stats.clients_served"), std::string::npos);
        }
    }
}

TEST_F(StorageTest, BytesTakeTheHexPath) {
    const Storage::Bytes bytes{0x0A, 0xFF, 0x00};
    Storage::setBytes("s", "raw", bytes);
    // Two lowercase digits per byte with leading zeros kept: 0x0A gives "0a" and 0x00 gives "00".
    EXPECT_EQ(stored("raw"), std::optional<std::string>("0aff00"));
    EXPECT_EQ(Storage::getBytes("s", "raw"), std::optional<Storage::Bytes>(bytes));
    // Writing nullopt leaves the key reading as absent.
    Storage::setBytes("s", "raw", std::nullopt);
    EXPECT_EQ(Storage::getBytes("s", "raw"), std::nullopt);

    // Text is stored plain, never as hex.
    Storage::set("s", "name", std::string("Bob"));
    EXPECT_EQ(storage_->entries().at("s.name"), "Bob");
}

TEST_F(StorageTest, ProfilesKeepTheirEntries) {
    EXPECT_TRUE(storage_->setProfile("Ann"));
    Storage::set("play", "level", int32_t{3});
    storage_->setProfile("Bob");
    EXPECT_EQ(Storage::get("play", "level", int32_t{0}), 0);
    storage_->setProfile("Ann");
    EXPECT_EQ(Storage::get("play", "level", int32_t{0}), 3);
    // After close the profile name is still Ann, but her level reads as the default 0. Removing
    // the current profile then clears the name as well, while Bob stays listed.
    storage_->close();
    EXPECT_EQ(storage_->getProfile(), std::optional<std::string>("Ann"));
    EXPECT_EQ(Storage::get("play", "level", int32_t{0}), 0);
    EXPECT_TRUE(storage_->removeProfile("Ann"));
    EXPECT_EQ(storage_->getProfile(), std::nullopt);
    EXPECT_EQ(storage_->getProfiles(), (std::vector<std::string>{"Bob"}));
}

// Uses TEST, not the fixture, because SetUp would install a backend.
TEST(StorageFacadeTest, NoStorageIsLoggedAndGivesDefaults) {
    MemoryStorage::uninstall();
    LogCapture log;
    EXPECT_FALSE(Storage::initialized());
    EXPECT_EQ(Storage::getInstance(), nullptr);
    EXPECT_EQ(Storage::get("s", "k", int32_t{5}), 5);
    EXPECT_EQ(Storage::get("s", "k", 1.5f), 1.5f);
    EXPECT_TRUE(Storage::get("s", "k", true));
    EXPECT_EQ(Storage::get("s", "k", "d"), "d");
    EXPECT_EQ(Storage::getBytes("s", "k"), std::nullopt);
    Storage::set("s", "k", 2.0f);
    Storage::remove("s", "k");
    const auto warnings = log.lines('W');
    // Four typed gets, getBytes, set and remove log one line each; initialized and getInstance log
    // nothing.
    ASSERT_EQ(warnings.size(), 7u);
    EXPECT_EQ(warnings[0], "[W] : Storage not initialized : s.k");
}

}  // namespace
}  // namespace kq::engine
