/*
 * Exercises a registry that turns element names into Thing objects. Creators are either built by
 * creatorOf, which makes a type and configures it through its init, or written as lambdas like
 * those from named(). The tests register creators, create by name in varying letter case, and
 * judge the outcome by the kind, w and inits of the object or by a null result. Logging goes
 * through a stream shared by the whole process, so ErrorCapture swaps it for the length of a
 * scope.
 */
#include "engine/xml/ElementRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/xml/Attributes.h"

namespace kq::xml {
namespace {

using kq::core::Log;

// Error lines written while it lives.
class ErrorCapture {
public:
    // The old stream is fetched before the body replaces it; the other way round the destructor
    // would put back the capture itself.
    ErrorCapture() : saved_(Log::getStream(Log::ERROR)), out_(std::make_shared<std::ostringstream>()) {
        Log::setStream(Log::ERROR, out_);
    }
    ~ErrorCapture() { Log::setStream(Log::ERROR, saved_); }
    std::string text() const { return out_->str(); }

private:
    Log::Stream saved_;
    std::shared_ptr<std::ostringstream> out_;
};

struct Thing {
    virtual ~Thing() = default;
    int inits = 0;
    std::string kind = "thing";
    float w = 0.25f;
};

struct Gadget : Thing {
    Gadget() { kind = "gadget"; }
    // Passing the current w as the fallback is what leaves 0.25 in place when the attribute is
    // absent.
    void init(const Attributes& a, const std::shared_ptr<kq::engine::DataRes>&) {
        ++inits;
        w = a.get("w", w);
    }
};

struct Broken : Thing {
    void init(const Attributes& a, const std::shared_ptr<kq::engine::DataRes>&) { w = a.get("w", w); }
};

using Registry = ElementRegistry<Thing>;

// The kind is captured by value, since the creator lives on in the registry after the argument is
// gone.
Registry::Creator named(const std::string& kind) {
    return [kind](const Attributes&, const Registry::DataResPtr&) {
        auto t = std::make_shared<Thing>();
        t->kind = kind;
        return t;
    };
}

TEST(ElementRegistryTest, CreatesAndConfiguresOnce) {
    Registry r;
    r.add("gadget", Registry::creatorOf<Gadget>());
    Attributes a;
    a.set("w", 0.5f);
    const auto made = r.create("gadget", a, nullptr, "Test");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, "gadget");
    EXPECT_EQ(made->inits, 1);
    EXPECT_EQ(made->w, 0.5f);
    // Each creation is a new object.
    EXPECT_NE(r.create("gadget", a, nullptr, "Test"), made);
    // Attributes the element does not give keep the object's own values.
    EXPECT_EQ(r.create("gadget", Attributes(), nullptr, "Test")->w, 0.25f);
}

TEST(ElementRegistryTest, NamesFoldAsciiLettersOnly) {
    Registry r;
    r.add("Button", named("button"));
    // The literal is split before the e because a hex escape takes in all hex digits that follow,
    // so \x9fe would be one number too large for a char.
    r.add("stra\xc3\x9f" "e", named("street"));  // "straße"
    r.add("\xc3\xa9t\xc3\xa9", named("summer"));      // "été"
    for (const char* name : {"button", "BUTTON", "bUtToN"}) EXPECT_TRUE(r.contains(name)) << name;
    EXPECT_TRUE(r.contains("STRA\xc3\x9f" "E"));
    EXPECT_FALSE(r.contains("STRASSE"));
    EXPECT_FALSE(r.contains("strasse"));
    EXPECT_TRUE(r.contains("\xc3\xa9T\xc3\xa9"));
    EXPECT_FALSE(r.contains("\xc3\x89T\xc3\x89"));  // "ÉTÉ": non-ASCII letters are not folded
    EXPECT_FALSE(r.contains("butto"));
}

TEST(ElementRegistryTest, LaterRegistrationReplacesForEveryCase) {
    Registry r;
    r.add("button", named("first"));
    r.add("BuTtOn", named("second"));
    EXPECT_EQ(r.names().size(), 1u);
    // The table lists the folded upper-case form, not either spelling used to register.
    EXPECT_EQ(r.names()[0], "BUTTON");
    for (const char* name : {"button", "BUTTON", "Button"}) {
        EXPECT_EQ(r.create(name, Attributes(), nullptr, "Test")->kind, "second") << name;
    }
    r.add("button", Registry::Creator());  // an empty creator changes nothing
    EXPECT_EQ(r.create("button", Attributes(), nullptr, "Test")->kind, "second");
}

TEST(ElementRegistryTest, UnregisteredNameGivesNullWithoutLogLine) {
    Registry r;
    ErrorCapture errors;
    EXPECT_EQ(r.create("nothing", Attributes(), nullptr, "Test"), nullptr);
    EXPECT_FALSE(r.get("nothing"));
    EXPECT_EQ(errors.text(), "");
}

TEST(ElementRegistryTest, FailuresToMakeOrConfigureAreLoggedAndGiveNull) {
    Registry r;
    r.add("broken", Registry::creatorOf<Broken>());
    r.add("empty", [](const Attributes&, const Registry::DataResPtr&) { return Registry::Ptr(); });
    // An int is thrown because it does not derive from std::exception, so a handler for that type
    // alone would let it escape.
    r.add("throws", [](const Attributes&, const Registry::DataResPtr&) -> Registry::Ptr { throw 42; });
    Attributes bad;
    bad.set("w", "wide");
    for (const char* name : {"broken", "empty", "throws"}) {
        // A fresh capture per name keeps the line logged for one failure from satisfying the
        // checks of the next.
        ErrorCapture errors;
        EXPECT_EQ(r.create(name, bad, nullptr, "Factory"), nullptr) << name;
        EXPECT_NE(errors.text().find("[E] : Factory : "), std::string::npos) << errors.text();
        EXPECT_NE(errors.text().find(name), std::string::npos) << errors.text();
    }
}

TEST(ElementRegistryTest, CreatorsMayUseTheRegistryWhileConfiguring) {
    // A container configures its children through the same table.
    Registry r;
    r.add("leaf", named("leaf"));
    // Running this creator both looks up another name and adds one, so create must stand a change
    // to its table while a creator is at work.
    r.add("box", [&r](const Attributes& a, const Registry::DataResPtr& res) {
        auto box = std::make_shared<Thing>();
        box->kind = "box:" + r.create("leaf", a, res, "Test")->kind;
        r.add("late", named("late"));
        return box;
    });
    EXPECT_EQ(r.create("box", Attributes(), nullptr, "Test")->kind, "box:leaf");
    EXPECT_TRUE(r.contains("late"));
}

}  // namespace
}  // namespace kq::xml
