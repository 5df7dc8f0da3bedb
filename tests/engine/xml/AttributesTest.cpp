#include "engine/xml/Attributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/util/Utf16.h"
#include "tests/support/Bounded.h"

namespace kq::xml {
namespace {

// The typed reads take the default's type: other types must not compile, so that a double
// or unsigned default cannot silently pick another read.
template <class T>
concept Readable = requires(const Attributes& a, T def) { a.get("w", def); };
template <class T>
concept Writable = requires(Attributes& a, T value) { a.set("w", value); };
static_assert(!Readable<double> && !Readable<unsigned> && !Readable<long long>);
static_assert(!Writable<double> && !Writable<unsigned>);
static_assert(Readable<float> && Readable<int32_t> && Readable<int64_t> && Readable<bool>);
static_assert(Readable<const char*> && Readable<std::string> && Writable<std::string_view>);
static_assert(std::is_same_v<decltype(std::declval<const Attributes&>().get("w", "x")), std::string>);

Attributes with(const std::string& name, const std::string& value) {
    Attributes a;
    a.set(name, value);
    return a;
}

struct IntCase {
    const char* text;
    int32_t asInt;
    int64_t asLong;
};

TEST(AttributesTest, IntegerReadsDecimalAndLowerCaseHexThroughSixtyFourBits) {
    const IntCase cases[] = {
        {"0", 0, 0},
        {"-12", -12, -12},
        {"2147483647", 2147483647, 2147483647},
        {"0x10", 16, 16},
        {"0xff", 255, 255},
        {"0xFFFFFFFF", -1, 0xFFFFFFFFLL},
        {"0xFF000000", -16777216, 0xFF000000LL},  // opaque black ARGB
        {"0x80FF8000", static_cast<int32_t>(0x80FF8000u), 0x80FF8000LL},
        {"4294967297", 1, 4294967297LL},  // decimal beyond 32 bits wraps
        {"-2147483649", 2147483647, -2147483649LL},
        {"9223372036854775807", -1, std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : cases) {
        const Attributes a = with("v", c.text);
        EXPECT_EQ(a.get("v", 7), c.asInt) << c.text;
        EXPECT_EQ(a.get("v", int64_t{7}), c.asLong) << c.text;
    }
}

TEST(AttributesTest, MalformedNumbersFailToTheCaller) {
    // Upper-case X is not hexadecimal and fails as a decimal number; integers take no fraction.
    for (const char* text : {"0XFF", "0x", "", "abc", "0.9", "1.5", "12px", "0xFG"}) {
        const Attributes a = with("v", text);
        EXPECT_THROW(a.get("v", 3), kq::core::NumberFormatException) << '"' << text << '"';
        EXPECT_THROW(a.get("v", int64_t{3}), kq::core::NumberFormatException) << '"' << text << '"';
    }
    for (const char* text : {"0x10", "", "abc", "1.5.2", "2,5"}) {
        const Attributes a = with("v", text);
        EXPECT_THROW(a.get("v", 1.0f), kq::core::NumberFormatException) << '"' << text << '"';
    }
}

TEST(AttributesTest, MalformedNumberErrorNamesTheAttribute) {
    const Attributes a = with("alpha", "half");
    try {
        a.get("alpha", 1.0f);
        FAIL() << "no error";
    } catch (const kq::core::NumberFormatException& e) {
        EXPECT_NE(std::string(e.what()).find("alpha"), std::string::npos) << e.what();
    }
    // The name and the text, for a caller that reports where the record came from.
    for (const auto& read : {+[](const Attributes& r) { (void)r.get("alpha", 1); },
                             +[](const Attributes& r) { (void)r.get("alpha", int64_t{1}); },
                             +[](const Attributes& r) { (void)r.get("alpha", 1.0f); }}) {
        try {
            read(a);
            ADD_FAILURE() << "no error";
        } catch (const kq::core::AttributeFormatException& e) {
            EXPECT_EQ(e.attribute(), "alpha");
            EXPECT_EQ(e.value(), "half");
        }
    }
}

TEST(AttributesTest, FloatReadIsDecimalWithBlanksAround) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"2.5", 2.5f}, {" 2.5 ", 2.5f}, {"-0.25", -0.25f}, {".5", 0.5f}, {"1e3", 1000.0f},
        {"1.0E-4", 1.0e-4f}, {"3", 3.0f}, {"0.1", 0.1f}, {"Infinity", INFINITY}, {"-Infinity", -INFINITY},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(with("v", c.text).get("v", 9.0f), c.value) << c.text;
    }
    EXPECT_TRUE(std::isnan(with("v", "NaN").get("v", 9.0f)));
}

TEST(AttributesTest, BooleanIsTrueOnlyForTrueInAnyCase) {
    const struct {
        const char* text;
        bool value;
    } cases[] = {
        {"true", true}, {"TRUE", true}, {"True", true}, {"tRuE", true}, {"false", false}, {"False", false},
        {"yes", false}, {"1", false},   {"", false},    {" true", false}, {"truee", false},
    };
    for (const auto& c : cases) {
        // Both defaults: a present value decides by itself.
        EXPECT_EQ(with("v", c.text).get("v", true), c.value) << '"' << c.text << '"';
        EXPECT_EQ(with("v", c.text).get("v", false), c.value) << '"' << c.text << '"';
    }
}

TEST(AttributesTest, AbsentNamesGiveTheDefaultAndNamesAreCaseSensitive) {
    Attributes a;
    a.set("W", "0.5");
    a.set("empty", "");
    EXPECT_EQ(a.get("w", 0.25f), 0.25f);
    EXPECT_EQ(a.get("w", -3), -3);
    EXPECT_EQ(a.get("w", int64_t{-4}), -4);
    EXPECT_TRUE(a.get("w", true));
    EXPECT_FALSE(a.get("w", false));
    EXPECT_EQ(a.get("w", "dflt"), "dflt");
    EXPECT_EQ(a.get("w", std::string("s")), "s");
    EXPECT_FALSE(a.getValue("w").has_value());
    EXPECT_FALSE(a.hasValue("w"));

    EXPECT_EQ(a.get("W", 0.25f), 0.5f);
    // An empty value is present: the text read gives it, not the default.
    EXPECT_TRUE(a.hasValue("empty"));
    EXPECT_EQ(a.get("empty", "dflt"), "");
    EXPECT_EQ(a.getValue("empty"), std::optional<std::string>(""));
}

TEST(AttributesTest, TextValuesAreKeptExactly) {
    // Lists ("0;1;2", "1, 2") and blanks reach their readers unchanged.
    for (const char* text : {"0;1;2", " 1, 2 ", "a\tb", "stra\xc3\x9f" "e", "0xFF"}) {
        EXPECT_EQ(with("v", text).get("v", ""), text);
    }
}

TEST(AttributesTest, SetStoresTheTextForms) {
    Attributes a;
    a.set("i", -5);
    a.set("l", int64_t{1} << 40);
    a.set("t", true);
    a.set("f", false);
    a.set("x", 0.1f);
    a.set("big", 1.0e7f);
    a.set("small", 1.0e-4f);
    a.set("whole", 3.0f);
    a.set("s", std::string_view("text"));
    EXPECT_EQ(a.getValue("i"), "-5");
    EXPECT_EQ(a.getValue("l"), "1099511627776");
    EXPECT_EQ(a.getValue("t"), "true");
    EXPECT_EQ(a.getValue("f"), "false");
    EXPECT_EQ(a.getValue("x"), "0.1");
    EXPECT_EQ(a.getValue("big"), "1.0E7");
    EXPECT_EQ(a.getValue("small"), "1.0E-4");
    EXPECT_EQ(a.getValue("whole"), "3.0");
    EXPECT_EQ(a.getValue("s"), "text");

    // Each typed write reads back as the same value.
    for (float v : {0.1f, 1.0f / 3.0f, -2.5e-8f, 123456.79f, 3.4028235e38f, 1.4e-45f}) {
        a.set("v", v);
        EXPECT_EQ(a.get("v", 0.0f), v) << *a.getValue("v");
    }
    a.set("v", std::numeric_limits<int32_t>::min());
    EXPECT_EQ(a.get("v", 0), std::numeric_limits<int32_t>::min());
    a.set("v", "later");  // replaces
    EXPECT_EQ(a.get("v", ""), "later");
    EXPECT_EQ(a.size(), 10u);
}

TEST(AttributesTest, RemoveAndClear) {
    Attributes a;
    a.set("a", 1);
    a.set("b", 2);
    a.addChild(std::make_shared<Attributes>());
    EXPECT_TRUE(a.remove("a"));
    EXPECT_FALSE(a.remove("a"));
    EXPECT_EQ(a.size(), 1u);
    a.clear();
    EXPECT_TRUE(a.isEmpty());
    EXPECT_FALSE(a.hasChilds());
    EXPECT_TRUE(a.getChilds().empty());
    EXPECT_EQ(a.toString(), "{}");
}

class AttributesChildTest : public ::testing::Test {
protected:
    static AttributesPtr record(const std::string& id) {
        auto r = std::make_shared<Attributes>();
        r->set("id", id);
        return r;
    }
    static std::vector<std::string> ids(const Attributes& a) {
        std::vector<std::string> out;
        for (const auto& c : a.getChilds()) out.push_back(c->get("id", "?"));
        return out;
    }
    using Ids = std::vector<std::string>;
};

TEST_F(AttributesChildTest, ChildrenKeepTheirOrderAndAreShared) {
    Attributes a;
    EXPECT_FALSE(a.hasChilds());
    auto c1 = record("1");
    a.addChild(c1);
    a.addChild(record("2"));
    a.addChild(nullptr);  // ignored
    EXPECT_TRUE(a.hasChilds());
    EXPECT_EQ(ids(a), (Ids{"1", "2"}));
    EXPECT_EQ(a.getChilds()[0], c1);

    // A copy has its own list of the same child records.
    Attributes copy(a);
    copy.addChild(record("3"));
    EXPECT_EQ(ids(a), (Ids{"1", "2"}));
    EXPECT_EQ(ids(copy), (Ids{"1", "2", "3"}));
    EXPECT_EQ(copy.getChilds()[0], c1);
    c1->set("x", 5);
    EXPECT_EQ(copy.getChilds()[0]->get("x", 0), 5);

    Attributes assigned;
    assigned.set("gone", 1);
    assigned = a;
    EXPECT_FALSE(assigned.hasValue("gone"));
    EXPECT_EQ(ids(assigned), (Ids{"1", "2"}));
}

TEST_F(AttributesChildTest, PutAllCopiesValuesOverAndMovesChildrenToTheEnd) {
    auto shared = record("shared");
    Attributes target;
    target.set("a", "target");
    target.set("keep", "yes");
    target.addChild(shared);
    target.addChild(record("own"));

    Attributes source;
    source.set("a", "source");
    source.set("b", "new");
    source.addChild(shared);
    source.addChild(record("extra"));

    target.putAll(source);
    EXPECT_EQ(target.get("a", ""), "source");
    EXPECT_EQ(target.get("b", ""), "new");
    EXPECT_EQ(target.get("keep", ""), "yes");
    EXPECT_EQ(ids(target), (Ids{"own", "shared", "extra"}));
    EXPECT_EQ(target.getChilds()[1], shared);  // the record itself, not a copy
    // The source keeps its children.
    EXPECT_EQ(ids(source), (Ids{"shared", "extra"}));

    // Merging again lists nothing twice.
    target.putAll(source);
    EXPECT_EQ(ids(target), (Ids{"own", "shared", "extra"}));
}

TEST_F(AttributesChildTest, MergingIntoItselfKeepsOneCopyOfEachChild) {
    Attributes a;
    a.set("v", 1);
    a.addChild(record("1"));
    a.addChild(record("2"));
    a.putAll(a);
    EXPECT_EQ(ids(a), (Ids{"1", "2"}));
    EXPECT_EQ(a.get("v", 0), 1);
}

TEST_F(AttributesChildTest, ReferenceMergeOrdersDefinitionChildrenBeforeTheElementsOwn) {
    // How the screen builder applies a definition to an element: scratch = definition, then
    // the element over it, then the scratch back into the element.
    Attributes def;
    def.set("class", "button");
    def.set("w", "0.2");
    def.addChild(record("fromDef"));
    Attributes element;
    element.set("w", "0.5");
    element.addChild(record("own"));
    Attributes scratch;
    scratch.putAll(def);
    scratch.putAll(element);
    element.putAll(scratch);
    EXPECT_EQ(element.get("w", 0.0f), 0.5f);
    EXPECT_EQ(element.get("class", ""), "button");
    EXPECT_EQ(ids(element), (Ids{"fromDef", "own"}));
    EXPECT_EQ(ids(def), (Ids{"fromDef"}));
}

TEST_F(AttributesChildTest, PutUnderMergesLikeTheDefinitionsOfADottedTagOneByOne) {
    // The result of merging the definitions one by one (scratch = definition, the element
    // over it, the scratch back), which a dotted tag did for each of its parts.
    const auto oneByOne = [](Attributes& element, const std::vector<AttributesPtr>& defs) {
        for (const auto& def : defs) {
            Attributes scratch;
            scratch.putAll(*def);
            scratch.putAll(element);
            element.putAll(scratch);
        }
    };
    const auto shared = record("shared");
    const auto other = record("other");
    const auto def = [](std::vector<std::pair<std::string, std::string>> values, std::vector<AttributesPtr> childs) {
        auto d = std::make_shared<Attributes>();
        for (const auto& [k, v] : values) d->set(k, v);
        for (const auto& c : childs) d->addChild(c);
        return d;
    };
    struct Case {
        const char* what;
        std::vector<AttributesPtr> defs;
        std::vector<AttributesPtr> own;
    };
    const std::vector<Case> cases = {
        {"no definition", {}, {record("own")}},
        {"one", {def({{"w", "1"}, {"class", "b"}}, {record("d")})}, {record("own")}},
        {"an earlier part wins", {def({{"w", "1"}}, {record("a")}), def({{"w", "2"}, {"h", "3"}}, {record("b")})}, {}},
        {"a child two parts share", {def({}, {shared, record("a")}), def({}, {record("b"), shared})}, {record("own")}},
        {"a child the element holds", {def({}, {other, record("a")})}, {record("own"), other}},
        {"three parts, shared twice", {def({}, {shared}), def({}, {other, shared}), def({}, {shared, other})}, {}},
    };
    for (const auto& c : cases) {
        Attributes expected;
        Attributes actual;
        for (Attributes* a : {&expected, &actual}) {
            a->set("w", "own");
            for (const auto& child : c.own) a->addChild(child);
        }
        oneByOne(expected, c.defs);
        actual.putUnder(c.defs);
        EXPECT_EQ(actual.values(), expected.values()) << c.what;
        EXPECT_EQ(actual.getChilds(), expected.getChilds()) << c.what;
    }
}

TEST_F(AttributesChildTest, PutUnderGoesThroughEachValueAndChildOnce) {
    // Each definition's values and children are gone through once, however many come
    // before: n definitions of two values and one child cost 3n entries (merging them one
    // by one went through the whole growing record for each).
    for (const int n : {10, 1000, 20000}) {
        std::vector<AttributesPtr> defs;
        for (int i = 0; i < n; ++i) {
            auto d = std::make_shared<Attributes>();
            d->set("v" + std::to_string(i), i);
            d->set("class", "c" + std::to_string(i));
            d->addChild(record(std::to_string(i)));
            defs.push_back(d);
        }
        Attributes element;
        EXPECT_EQ(element.putUnder(defs), static_cast<std::size_t>(3 * n)) << n;
        EXPECT_EQ(element.size(), static_cast<std::size_t>(n + 1));
        EXPECT_EQ(element.get("class", ""), "c0");
        const auto childs = element.getChilds();
        ASSERT_EQ(childs.size(), static_cast<std::size_t>(n));
        // The last part's children first.
        EXPECT_EQ(childs.front()->get("id", ""), std::to_string(n - 1));
        EXPECT_EQ(childs.back()->get("id", ""), "0");
    }
}

TEST_F(AttributesChildTest, PutAllOfAPlainTable) {
    Attributes a;
    a.set("a", "old");
    a.putAll(Attributes::Values{{"a", "new"}, {"b", "2"}});
    EXPECT_EQ(a.get("a", ""), "new");
    EXPECT_EQ(a.get("b", 0), 2);
    EXPECT_FALSE(a.hasChilds());
}

TEST_F(AttributesChildTest, TextFormIsDeterministic) {
    Attributes a;
    a.set("z", "1");
    a.set("a", "2");
    a.set("m", "x y");
    Attributes b;
    b.set("m", "x y");
    b.set("a", "2");
    b.set("z", "1");
    EXPECT_EQ(a.toString(), "{a=2, m=x y, z=1}");
    EXPECT_EQ(a.toString(), b.toString());

    auto child = std::make_shared<Attributes>();
    child->set("k", "v");
    auto grandChild = std::make_shared<Attributes>();
    child->addChild(grandChild);
    a.addChild(child);
    a.addChild(std::make_shared<Attributes>());
    EXPECT_EQ(a.toString(), "{a=2, m=x y, z=1} +[{k=v} +[{}]] +[{}]");

    // Equal records (children equal, not the same objects) give equal texts and so the same
    // id hash for an anonymous child.
    auto child2 = std::make_shared<Attributes>(*child);
    b.addChild(child2);
    b.addChild(std::make_shared<Attributes>());
    EXPECT_EQ(a.toString(), b.toString());
    EXPECT_EQ(kq::util::Utf16::hash(a.toString()), kq::util::Utf16::hash(b.toString()));
    b.set("a", "3");
    EXPECT_NE(a.toString(), b.toString());
}

TEST_F(AttributesChildTest, ARecordCannotContainItself) {
    auto a = std::make_shared<Attributes>();
    a->addChild(a);
    EXPECT_FALSE(a->hasChilds());

    // A cycle through another record still gives a finite text.
    auto b = std::make_shared<Attributes>();
    a->addChild(b);
    b->addChild(a);
    EXPECT_EQ(a->toString(), "{} +[{} +[(this record)]]");
    b->clear();  // break the cycle so that both are freed
}

// The hash of a record's text is made without the text, equal to the hash of toString for
// every shape of tree: values outside the basic plane, shared and empty children, a record that
// holds itself further down; with texts kept between calls alike.
TEST_F(AttributesChildTest, TheTextHashIsTheHashOfTheText) {
    const auto make = [](std::initializer_list<std::pair<const char*, const char*>> values) {
        auto r = std::make_shared<Attributes>();
        for (const auto& [k, v] : values) r->set(k, v);
        return r;
    };
    auto shared = make({{"class", "list"}, {"emoji", "a\xF0\x9F\x98\x80" "b"}});
    shared->addChild(make({{"z", "\xC3\xA9t\xC3\xA9"}}));
    auto tree = make({{"a", "1"}, {"bad", "\xFF\x80"}});
    tree->addChild(shared);
    tree->addChild(nullptr);
    tree->addChild(make({}));
    tree->addChild(shared);
    auto cyclic = make({{"c", "1"}});
    auto inner = make({{"i", "2"}});
    cyclic->addChild(inner);
    inner->addChild(shared);
    inner->addChild(cyclic);
    tree->addChild(inner);
    Attributes::TextHashes known;
    for (const auto& r : {make({}), shared, tree, cyclic, inner, tree}) {
        const int32_t expected = kq::util::Utf16::hash(r->toString());
        EXPECT_EQ(Attributes::textHash(r), expected) << r->toString();
        EXPECT_EQ(Attributes::textHash(r, &known), expected) << r->toString();
    }
    // Only texts that do not depend on where the record stands are kept.
    EXPECT_EQ(known.count(shared), 1u);
    EXPECT_EQ(known.count(inner), 0u);
    EXPECT_EQ(known.count(cyclic), 0u);
    EXPECT_EQ(Attributes::textHash(nullptr), 0);
    inner->clear();  // breaks the cycle, so the records are freed
}

// A list nested n deep names each level's child by a text that holds all levels below it: the
// hashes are made in one walk of the tree for the outermost list's whole building.
TEST_F(AttributesChildTest, NestedTextsAreHashedOnceWithTheKeptTexts) {
    constexpr int kDepth = 3000;
    auto root = std::make_shared<Attributes>();
    auto record = root;
    std::vector<AttributesPtr> levels;
    for (int i = 0; i < kDepth; ++i) {
        auto child = std::make_shared<Attributes>();
        child->set("class", "list");
        record->addChild(child);
        levels.push_back(child);
        record = child;
    }
    Attributes::TextHashes known;
    // The texts themselves hold 4.5 million records: a walk for each would take them all.
    const kq::test::Cost cost = kq::test::measure([&] {
        for (const auto& level : levels) (void)Attributes::textHash(level, &known);
    });
    EXPECT_EQ(known.size(), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(Attributes::textHash(levels[kDepth / 2], &known), kq::util::Utf16::hash(levels[kDepth / 2]->toString()));
    EXPECT_LT(cost.seconds, kq::test::kReadingSeconds / 4);
}

TEST(AttributesConcurrencyTest, CrossMergesFromTwoThreadsDoNotDeadlock) {
    Attributes a;
    Attributes b;
    a.set("a", 1);
    b.set("b", 2);
    a.addChild(std::make_shared<Attributes>());
    b.addChild(std::make_shared<Attributes>());
    std::thread t1([&] {
        for (int i = 0; i < 2000; ++i) a.putAll(b);
    });
    std::thread t2([&] {
        for (int i = 0; i < 2000; ++i) {
            b.putAll(a);
            (void)b.toString();
        }
    });
    t1.join();
    t2.join();
    EXPECT_EQ(a.get("b", 0), 2);
    EXPECT_EQ(b.get("a", 0), 1);
    EXPECT_EQ(a.getChilds().size(), 2u);
    EXPECT_EQ(b.getChilds().size(), 2u);
}

TEST(AttributesTest, ADeepChainOfRecordsIsFreedWithoutRecursion) {
    auto root = std::make_shared<Attributes>();
    auto record = root;
    for (int i = 0; i < 1000000; ++i) {
        auto child = std::make_shared<Attributes>();
        record->addChild(child);
        record = child;
    }
    record->set("last", "kept");
    const auto last = record;
    record.reset();
    root.reset();
    EXPECT_EQ(last->get("last", ""), "kept");
}

TEST(AttributesTest, TheTextOfADeepChainIsWrittenWithoutRecursion) {
    // Templates used inside templates nest records far deeper than one file; a recursion
    // this deep would overflow the stack.
    constexpr int kDepth = 200000;
    auto root = std::make_shared<Attributes>();
    auto record = root;
    for (int i = 0; i < kDepth; ++i) {
        auto child = std::make_shared<Attributes>();
        child->set("n", i % 10);
        record->addChild(child);
        record = child;
    }
    record->addChild(root);  // and the innermost one holds the outermost
    const std::string text = root->toString();
    const std::string tail = "{n=" + std::to_string((kDepth - 1) % 10) + "} +[(this record)]" + std::string(kDepth, ']');
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.substr(0, 16), "{} +[{n=0} +[{n=");
    record->clear();  // breaks the loop, so the chain is freed
}

}  // namespace
}  // namespace kq::xml
