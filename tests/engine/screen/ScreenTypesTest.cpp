/*
 * Checks the registry that maps type names to functions making screens: adding, looking up,
 * creating, replacing and removing entries, and the errors creation raises. The registry is
 * static, so entries outlast a test unless removed. Each test therefore registers under names the
 * fixture knows, and the fixture clears them afterwards.
 */
#include "engine/screen/ScreenTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Exception.h"
#include "tests/support/ProbeScreen.h"

namespace kq::screen {
namespace {

// Registers test types and removes them again, so the process-wide registry is left as found.
class ScreenTypesTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Runs even when an ASSERT leaves a test early. A name that was never added only makes
        // remove answer false. A test using a new name must list it here.
        for (const char* name : {"test.a", "test.b", "test.throws", "test.nothing", "test.fails"}) {
            ScreenTypes::remove(name);
        }
    }
    // Registered lambdas capture the fixture and pass this address to their screens, so no entry
    // may outlive the fixture.
    test::ProbeScreen::Journal journal;
};

bool listed(const std::string& name) {
    const auto names = ScreenTypes::names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(ScreenTypesTest, RegisteredTypesAreMadeByNameAndReplacedByALaterRegistration) {
    ASSERT_TRUE(ScreenTypes::add("test.a", [this] {
        return ScreenTypes::ScreenPtr(std::make_shared<test::ProbeScreen>("A", &journal));
    }));
    EXPECT_TRUE(ScreenTypes::contains("test.a"));
    EXPECT_TRUE(listed("test.a"));
    auto first = ScreenTypes::create("test.a");
    auto second = ScreenTypes::create("test.a");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);  // a new screen each time
    EXPECT_EQ(std::dynamic_pointer_cast<test::ProbeScreen>(first)->name(), "A");

    // The name is still registered here, so this replaces the entry without a remove first.
    ScreenTypes::add("test.a", [this] {
        return ScreenTypes::ScreenPtr(std::make_shared<test::ProbeScreen>("B", &journal));
    });
    EXPECT_EQ(std::dynamic_pointer_cast<test::ProbeScreen>(ScreenTypes::create("test.a"))->name(), "B");

    EXPECT_TRUE(ScreenTypes::remove("test.a"));
    EXPECT_FALSE(ScreenTypes::remove("test.a"));
    EXPECT_FALSE(ScreenTypes::contains("test.a"));
    EXPECT_FALSE(listed("test.a"));
}

TEST_F(ScreenTypesTest, EmptyNamesAndConstructorsAreRefused) {
    // The function is usable, so only the empty name can cause the refusal.
    EXPECT_FALSE(ScreenTypes::add("", [] { return ScreenTypes::ScreenPtr(); }));
    EXPECT_FALSE(ScreenTypes::add("test.b", ScreenTypes::Constructor()));
    EXPECT_FALSE(ScreenTypes::contains("test.b"));
    EXPECT_FALSE(listed(""));
}

TEST_F(ScreenTypesTest, CreateFailsWithTheTypeNamedInTheMessage) {
    ScreenTypes::add("test.throws", []() -> ScreenTypes::ScreenPtr { throw std::runtime_error("boom"); });
    // A core::Exception passes through with its text unchanged, while the runtime_error above
    // gains a prefix naming the type.
    ScreenTypes::add("test.fails", []() -> ScreenTypes::ScreenPtr { throw core::Exception("own failure"); });
    ScreenTypes::add("test.nothing", [] { return ScreenTypes::ScreenPtr(); });
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"test.unknown", "no screen type named test.unknown"},
        {"test.throws", "screen type test.throws failed: boom"},
        {"test.fails", "own failure"},
        {"test.nothing", "screen type test.nothing made no screen"},
    };
    for (const Case& c : cases) {
        try {
            ScreenTypes::create(c.name);
            // Reached only if create returned; it records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << c.name << " made a screen";
        } catch (const core::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
    }
}

}  // namespace
}  // namespace kq::screen
