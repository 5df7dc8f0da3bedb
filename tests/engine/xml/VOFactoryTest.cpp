/*
 * Exercises registration, lookup and creation through both the static calls and a factory
 * instance. Most tests register creators that only note who was called, so the recorded name, not
 * the null result, proves which registration answered. The fixture diverts the error log into a
 * string for each test, which lets the tests tell a logged failure from a silent null.
 */
#include "engine/xml/VOFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/engine/DataRes.h"
#include "engine/xml/Attributes.h"
#include "tests/support/TestNodes.h"

namespace kq::xml {
namespace {

using kq::core::Log;

// The table is process-wide: each test registers names of its own.

// A creator that records which registration answered; it makes no object, which the
// factory logs as a failure.
VOFactory::Creator recorder(std::string& calledBy, const std::string& who) {
    // The string is captured by reference while the registration outlives the test, so a name made
    // with this may be created only while that test's string exists. The label is copied and has
    // no such limit.
    return [&calledBy, who](const Attributes&, const VOFactory::DataResPtr&) {
        calledBy = who;
        return VOFactory::VObjectPtr();
    };
}

class VOFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old stream must be fetched before it is replaced, since TearDown puts it back for
        // later tests.
        saved_ = Log::getStream(Log::ERROR);
        Log::setStream(Log::ERROR, errors_);
    }
    void TearDown() override { Log::setStream(Log::ERROR, saved_); }

    Log::Stream saved_;
    std::shared_ptr<std::ostringstream> errors_ = std::make_shared<std::ostringstream>();
};

TEST_F(VOFactoryTest, BuiltinNamesAreDistinctEvenWhenFolded) {
    std::set<std::string> keys;
    for (auto name : VOFactory::BUILTIN_NAMES) keys.insert(VOFactory::Registry::key(name));
    EXPECT_EQ(keys.size(), 26u);
    EXPECT_EQ(VOFactory::BUILTIN_NAMES.front(), "button");
    EXPECT_EQ(VOFactory::BUILTIN_NAMES.back(), "colorstateimage");
}

TEST_F(VOFactoryTest, InitKeepsNamesRegisteredBefore) {
    std::string calledBy;
    VOFactory::add("test.vof.init", recorder(calledBy, "game"));
    VOFactory::Init();
    // The second call checks that repeating Init also leaves the earlier registration in place.
    VOFactory::Init();
    VOFactory::Create("test.vof.init", Attributes(), nullptr);
    EXPECT_EQ(calledBy, "game");
}

TEST_F(VOFactoryTest, LaterRegistrationReplacesWhateverTheCaseLookedUp) {
    std::string calledBy;
    VOFactory::add("test.vof.widget", recorder(calledBy, "first"));
    // Differs from the first name only in case, so both fold to one key and this creator takes
    // over the entry.
    VOFactory::add("Test.VOF.Widget", recorder(calledBy, "second"));
    for (const char* name : {"test.vof.widget", "TEST.VOF.WIDGET", "Test.Vof.Widget"}) {
        // Cleared each round so that an answer left from the previous spelling cannot pass for a
        // new one.
        calledBy.clear();
        EXPECT_TRUE(VOFactory::get(name)) << name;
        EXPECT_EQ(VOFactory::Create(name, Attributes(), nullptr), nullptr);
        EXPECT_EQ(calledBy, "second") << name;
    }
    std::set<std::string> names;
    for (const auto& n : VOFactory::names()) names.insert(n);
    // The listed names are the folded upper-case keys, not the spellings passed to add: neither
    // registration used this form.
    EXPECT_EQ(names.count("TEST.VOF.WIDGET"), 1u);
    EXPECT_EQ(names.count("test.vof.widget"), 0u);
}

TEST_F(VOFactoryTest, CreateByClassValue) {
    std::string calledBy;
    VOFactory::add("test.vof.byclass", recorder(calledBy, "byclass"));
    Attributes a;
    a.set("class", "TEST.VOF.BYCLASS");
    // An instance sees what the static add registered, so both ways of creating share one table.
    VOFactory factory;
    EXPECT_EQ(factory.create(a, nullptr), nullptr);
    EXPECT_EQ(calledBy, "byclass");
    // A made-nothing object is a logged failure.
    EXPECT_NE(errors_->str().find("VOFactory"), std::string::npos) << errors_->str();

    // No class, or a class nobody registered: null, and nothing logged.
    errors_->str("");
    // Emptied so that the check below proves none of the three failed lookups reached the earlier
    // creator.
    calledBy.clear();
    EXPECT_EQ(VOFactory::Create(Attributes(), nullptr), nullptr);
    a.set("class", "test.vof.unknown");
    EXPECT_EQ(VOFactory::Create(a, nullptr), nullptr);
    EXPECT_EQ(factory.create("test.vof.unknown", a, nullptr), nullptr);
    EXPECT_EQ(calledBy, "");
    EXPECT_EQ(errors_->str(), "");
}

TEST_F(VOFactoryTest, TheInstanceIsAnElementFactoryForTheScreenBuilder) {
    std::string calledBy;
    VOFactory::add("test.vof.instance", recorder(calledBy, "instance"));
    auto factory = std::make_shared<VOFactory>();
    // Held through the interface, so the call below must reach the shared table by virtual
    // dispatch.
    std::shared_ptr<IVOFactory> asFactory = factory;
    asFactory->create("Test.Vof.Instance", Attributes(), nullptr);
    EXPECT_EQ(calledBy, "instance");
}

TEST_F(VOFactoryTest, CreateByReferenceDefinition) {
    // Unlike the recorders, this registers a type that is really built, so the definition's values
    // can be followed into the object: "ax" 7 becomes x and "aw" 30 the width.
    VOFactory::add<kq::test::TestBox>("test.vof.refbox");
    const auto res = std::make_shared<kq::engine::DataRes>();
    auto def = std::make_shared<Attributes>();
    def->set("class", "Test.Vof.RefBox");
    def->set("ax", 7);
    def->set("aw", 30);
    res->setRefData("okButton", def);
    auto noClass = std::make_shared<Attributes>();
    noClass->set("ax", 1);
    res->setRefData("plain", noClass);

    // Definition names match without regard to case.
    const auto box = std::dynamic_pointer_cast<kq::test::TestBox>(VOFactory::Create("OKBUTTON", res));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->x, 7);
    EXPECT_EQ(box->getWidth(), 30);

    // No definition, a definition without class, or no scope at all: null, nothing logged.
    EXPECT_EQ(VOFactory::Create("missing", res), nullptr);
    EXPECT_EQ(VOFactory::Create("plain", res), nullptr);
    EXPECT_EQ(VOFactory::Create("okbutton", nullptr), nullptr);
    // The log is fresh for each test, so this covers the successful creation as well as the three
    // nulls.
    EXPECT_EQ(errors_->str(), "");
}

}  // namespace
}  // namespace kq::xml
