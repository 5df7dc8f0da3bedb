#include "engine/screen/ScreenXMLParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/engine/Application.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/screen/Screen.h"
#include "engine/vo/ScreenSize.h"
#include "engine/vo/VOList.h"
#include "engine/xml/IVOFactory.h"
#include "engine/xml/VOFactory.h"
#include "tests/support/Bounded.h"
#include "headless/FakeImage.h"
#include "headless/LogCapture.h"
#include "headless/MemoryDataManager.h"
#include "tests/support/ProbeScreen.h"
#include "headless/RecordingHost.h"
#include "tests/support/TestFonts.h"
#include "tests/support/TestNodes.h"
#include "engine/vo/VOText.h"

namespace kq::screen {
namespace {

using engine::DataRes;
using xml::Attributes;

// A plain object that keeps the record it was configured from.
class Probe : public test::TestBox {
public:
    void init(const Attributes& a, const std::shared_ptr<DataRes>& res) override {
        TestBox::init(a, res);
        seen = a;
        ++inits;
    }
    Attributes seen;
    int inits = 0;
};

// A list that makes the objects of one element name itself and records every name it is
// asked for.
class FactoryList : public vo::VOList, public xml::IVOFactory {
public:
    std::shared_ptr<vo::VObject> create(std::string_view tag, const Attributes& a,
                                        const std::shared_ptr<DataRes>& res) override {
        asked.emplace_back(tag);
        if (!util::Ascii::equalsIgnoreCase(tag, handles)) return nullptr;
        auto probe = std::make_shared<Probe>();
        probe->init(a, res);
        probe->name = "made by " + handles;
        return probe;
    }
    std::string handles = "inneronly";
    std::vector<std::string> asked;
};

class ScreenXMLParserTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedW_ = vo::ScreenSize::width();
        savedH_ = vo::ScreenSize::height();
        vo::ScreenSize::set(101, 201);
        xml::VOFactory::add<Probe>("probe");
        xml::VOFactory::add<test::TestButton>("testbutton");
        xml::VOFactory::add<FactoryList>("factorylist");
        files_ = test::MemoryDataManager::install();
    }
    void TearDown() override {
        engine::DataManager::Reset();
        engine::Application::Reset();
        Screen::setBuilder(nullptr);
        vo::ScreenSize::set(savedW_, savedH_);
    }

    bool read(const std::string& content, const std::shared_ptr<vo::VOContainer>& into = nullptr) {
        files_->addFile("screen.xml", content);
        return ScreenXMLParser().parse(res_, params_, into ? into : root_, "screen.xml");
    }

    // The children of a list in z order.
    static std::vector<vo::VObjectPtr> childs(const vo::VOList& list) {
        std::vector<vo::VObjectPtr> out;
        for (int32_t i = 0; i < list.size(); ++i) out.push_back(list.get(i));
        return out;
    }
    template <class T = Probe>
    std::shared_ptr<T> find(std::string_view id) {
        return std::dynamic_pointer_cast<T>(root_->getByName(id));
    }

    test::LogCapture log_;
    std::shared_ptr<test::MemoryDataManager> files_;
    std::shared_ptr<DataRes> res_ = std::make_shared<DataRes>();
    xml::AttributesPtr params_ = std::make_shared<Attributes>();
    std::shared_ptr<vo::VOList> root_ = std::make_shared<vo::VOList>();
    int32_t savedW_ = 0;
    int32_t savedH_ = 0;
};

TEST_F(ScreenXMLParserTest, NestedContainersWhateverTheCaseOfTheNames) {
    ASSERT_TRUE(read(R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<LIST id="outer" z="1">
  <Probe id="a" z="1"/>
  <list id="inner" z="2">
    <PROBE id="b"/>
  </list>
  <probe id="c" z="3" x="0.5" w="0.2"/>
</LIST>
<probe id="top" z="2"/>
)"));
    const auto top = childs(*root_);
    ASSERT_EQ(top.size(), 2u);
    const auto outer = std::dynamic_pointer_cast<vo::VOList>(top[0]);
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(outer->isID("outer"));
    EXPECT_TRUE(top[1]->isID("top"));

    const auto inOuter = childs(*outer);
    ASSERT_EQ(inOuter.size(), 3u);
    EXPECT_TRUE(inOuter[0]->isID("a"));
    EXPECT_TRUE(inOuter[1]->isID("inner"));
    EXPECT_TRUE(inOuter[2]->isID("c"));
    const auto inner = std::dynamic_pointer_cast<vo::VOList>(inOuter[1]);
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->size(), 1);
    EXPECT_TRUE(inner->get(0)->isID("b"));
    EXPECT_TRUE(inner->get(0)->hasParent(inner.get()));

    // Relative values: positions trunc(f * (W - 1) + 0.5), sizes trunc(f * W + 0.5).
    const auto c = find("c");
    EXPECT_EQ(c->x, 50);
    EXPECT_EQ(c->getWidth(), 20);
    EXPECT_EQ(c->inits, 1);
    EXPECT_TRUE(log_.lines('E').empty()) << log_.text();
}

TEST_F(ScreenXMLParserTest, ReferenceDefinitionsAndDottedNames) {
    ASSERT_TRUE(read(R"(
<ref.button class="probe" w="0.2" alpha="0.5"/>
<ref.big w="0.3" y="1"/>
<Button.BIG id="composed" x="0.5"/>
<big.button id="bigfirst"/>
<button id="own" w="0.1"/>
<ref.big.button id="extended"/>
<big id="viaext"/>
<ref.x class="probe" ax="3"/>
<REF.x id="notadef"/>
<REF.y class="probe" id="r2"/>
)"));
    // An element's own value wins; among definitions the earlier part wins.
    const auto composed = find("composed");
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(composed->x, 50);
    EXPECT_EQ(composed->getWidth(), 20);  // BUTTON's 0.2 over BIG's 0.3
    EXPECT_EQ(composed->y, 200);          // BIG's y fills in
    EXPECT_FLOAT_EQ(composed->getAlpha(), 0.5f);
    EXPECT_EQ(composed->seen.get("class", ""), "probe");
    const auto bigFirst = find("bigfirst");
    ASSERT_NE(bigFirst, nullptr);
    EXPECT_EQ(bigFirst->getWidth(), 30);
    EXPECT_EQ(find("own")->getWidth(), 10);

    // ref.big.button redefines BIG with BIG's and BUTTON's values merged in.
    const auto big = res_->getRefData("big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->get("class", ""), "probe");
    EXPECT_EQ(big->get("w", ""), "0.3");
    EXPECT_EQ(big->get("id", ""), "extended");
    EXPECT_EQ(res_->getRefData("big.button"), nullptr);
    const auto viaExt = std::dynamic_pointer_cast<Probe>(root_->getByName("viaext"));
    ASSERT_NE(viaExt, nullptr);
    EXPECT_EQ(viaExt->getWidth(), 30);

    // "ref." only in lower case: REF.x is the element REF with the definition x.
    const auto notADef = find("notadef");
    ASSERT_NE(notADef, nullptr);
    EXPECT_EQ(notADef->x, 3);
    EXPECT_NE(find("r2"), nullptr);
    EXPECT_EQ(res_->getRefData("y"), nullptr);
    EXPECT_EQ(res_->getRefData("REF"), nullptr);
}

TEST_F(ScreenXMLParserTest, DefinitionChildrenAreSharedTemplates) {
    ASSERT_TRUE(read(R"(
<ref.menu class="list">
  <probe id="m1" ax="5"/>
  <ref id="m2" class="probe"/>
</ref.menu>
<ref.deep><nothing><probe id="deeper"/></nothing></ref.deep>
<ref.k1><probe id="c1"/></ref.k1>
<ref.k2><probe id="c2"/></ref.k2>
<ref.k3.k1.k2/>
<menu id="menuA"/>
<MENU id="menuB"/>
)"));
    const auto menu = res_->getRefData("Menu");
    ASSERT_NE(menu, nullptr);
    const auto records = menu->getChilds();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->get("class", ""), "probe");
    EXPECT_EQ(records[1]->get("class", ""), "probe");
    // A child record takes its element name as class; its own children nest inside it.
    const auto deep = res_->getRefData("deep")->getChilds();
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_EQ(deep[0]->get("class", ""), "nothing");
    ASSERT_EQ(deep[0]->getChilds().size(), 1u);
    EXPECT_EQ(deep[0]->getChilds()[0]->get("id", ""), "deeper");

    // Children of merged definitions: the last part's first, then the earlier parts'.
    const auto k3 = res_->getRefData("K3");
    ASSERT_NE(k3, nullptr);
    const auto order = k3->getChilds();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0]->get("id", ""), "c2");
    EXPECT_EQ(order[1]->get("id", ""), "c1");
    // Shared, not copied.
    EXPECT_EQ(order[1], res_->getRefData("k1")->getChilds()[0]);

    for (const char* id : {"menuA", "menuB"}) {
        const auto list = std::dynamic_pointer_cast<vo::VOList>(root_->getByName(id));
        ASSERT_NE(list, nullptr) << id;
        EXPECT_NE(list->getByName("m1"), nullptr) << id;
        EXPECT_NE(list->getByName("m2"), nullptr) << id;
    }
    // The template children are not built where the definition stands.
    EXPECT_EQ(root_->size(), 2);
}

TEST_F(ScreenXMLParserTest, ParametersAndSearchPaths) {
    params_->set("keep", "old");
    params_->set("cursor", "arrow");
    files_->addFile("more/part.xml", R"(<probe id="fromMore"/>)");
    ASSERT_TRUE(read(R"(
<param cursor="hand" sound.btnClick="click">
  <probe id="template" ax="4"/>
</param>
<Param second="2"/>
<RES path="more"><probe id="inres"/></RES>
<res path="extra"/>
<res/>
<res path=""/>
<include path="part.xml"/>
<probe id="after"/>
)"));
    EXPECT_EQ(params_->get("cursor", ""), "hand");
    EXPECT_EQ(params_->get("sound.btnClick", ""), "click");
    EXPECT_EQ(params_->get("keep", ""), "old");
    EXPECT_EQ(params_->get("second", ""), "2");
    const auto templates = params_->getChilds();
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates[0]->get("class", ""), "probe");
    EXPECT_EQ(templates[0]->get("id", ""), "template");

    // The folder added last is searched first; the include found its file through it.
    EXPECT_EQ(res_->getPaths(), (std::vector<std::string>{"extra", "more"}));
    EXPECT_NE(find("fromMore"), nullptr);
    // Elements inside res are ignored, and the next sibling still lands in the root.
    EXPECT_EQ(find("inres"), nullptr);
    EXPECT_EQ(find("template"), nullptr);
    ASSERT_NE(find("after"), nullptr);
    EXPECT_TRUE(find("after")->hasParent(root_.get()));

    const auto errors = log_.lines('E');
    ASSERT_EQ(errors.size(), 2u) << log_.text();
    for (const auto& line : errors) EXPECT_NE(line.find("wrong path attribute."), std::string::npos) << line;
}

TEST_F(ScreenXMLParserTest, IncludesAndReplacements) {
    files_->addFile("parts/row.xml", R"(
<replacement chars="#" to="probe" attrs="class"/>
<probe id="inc1" z="1"/>
<list id="inclist" z="2"><probe id="inc2"/></list>
<x class="#" id="increp" z="3"/>
<x class="@" id="incNoOuter"/>)");
    ASSERT_TRUE(read(R"(
<replacement chars="@;%" to="probe;list" attrs="class"/>
<replacement entity="who" to="probe"/>
<list id="holder">
  <Include path="parts/row.xml"/>
  <probe id="afterInclude" z="4"/>
</list>
<x class="@" id="replaced"/>
<x class="#" id="notReplacedHere"/>
<x class="&who;" id="byEntity"/>
<include path="missing.xml"/>
<probe id="last"/>
)"));
    const auto holder = std::dynamic_pointer_cast<vo::VOList>(root_->getByName("holder"));
    ASSERT_NE(holder, nullptr);
    // The included file's elements stand in place of the include element.
    const auto inHolder = childs(*holder);
    ASSERT_EQ(inHolder.size(), 4u);
    EXPECT_TRUE(inHolder[0]->isID("inc1"));
    EXPECT_TRUE(inHolder[1]->isID("inclist"));
    EXPECT_TRUE(inHolder[2]->isID("increp"));
    EXPECT_TRUE(inHolder[3]->isID("afterInclude"));
    EXPECT_NE(root_->getByName("inc2"), nullptr);
    // Replacements belong to the file that defines them.
    EXPECT_EQ(root_->getByName("incNoOuter"), nullptr);
    EXPECT_NE(find("replaced"), nullptr);
    EXPECT_EQ(root_->getByName("notReplacedHere"), nullptr);
    EXPECT_NE(find("byEntity"), nullptr);
    EXPECT_NE(find("last"), nullptr);

    const auto warnings = log_.lines('W');
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const std::string& l) {
        return l.find("failed to resolve file name: missing.xml") != std::string::npos;
    })) << log_.text();
    EXPECT_TRUE(log_.lines('E').empty()) << log_.text();
}

// The pictures the file names go to the prefetch before anything is read, so they decode
// while its includes are read; then each element's pictures as it is built (the included
// file's too). Only the whole attribute name counts; the reading is the same as without.
TEST_F(ScreenXMLParserTest, PicturesNamedInTheFileArePrefetchedBeforeItsIncludesAreRead) {
    for (const char* name : {"a.png", "b.png", "inc.png", "no.png"}) {
        files_->addImage(name, std::make_shared<test::FakeImage>(1, 1));
    }
    files_->addFile("parts/defs.xml", R"(<probe id="inc" src="inc.png"/>)");
    ASSERT_TRUE(read(R"(<include path="parts/defs.xml"/>
<probe id="a" src="a.png"/>
<probe id="x" xsrc="no.png"/>
<probe id="b"
  src="b.png"/>)"));
    EXPECT_EQ(files_->prefetches(), (std::vector<std::string>{"a.png", "b.png", "inc.png", "a.png", "b.png"}));
    EXPECT_NE(find("inc"), nullptr);
    EXPECT_NE(find("a"), nullptr);
    EXPECT_NE(find("x"), nullptr);
    EXPECT_NE(find("b"), nullptr);
    EXPECT_TRUE(log_.lines('W').empty()) << log_.text();
}

TEST_F(ScreenXMLParserTest, UnknownAndFailingElementsAreSkippedWithTheirSubtree) {
    ASSERT_TRUE(read(R"(
<nothing id="n"><probe id="lost"/></nothing>
<probe id="bad" x="abc"><probe id="lost2"/></probe>
<probe id="leaf" z="1"><probe id="lost3"/><list id="lost4"/></probe>
<probe id="after" z="2"/>
)"));
    const auto built = childs(*root_);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_TRUE(built[0]->isID("leaf"));
    EXPECT_TRUE(built[1]->isID("after"));
    // Only the failed configuration is logged; an unregistered name is not.
    const auto errors = log_.text();
    EXPECT_NE(errors.find("probe"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("nothing"), std::string::npos) << errors;
    EXPECT_FALSE(log_.lines('E').empty());
}

TEST_F(ScreenXMLParserTest, MalformedFileKeepsWhatWasBuiltButFails) {
    EXPECT_FALSE(read(R"(
<probe id="one"/>
<list id="box"><probe id="two"/>
<probe id="three"/></lst>
<probe id="never"/>
)"));
    EXPECT_NE(find("one"), nullptr);
    EXPECT_NE(root_->getByName("box"), nullptr);
    EXPECT_NE(find("two"), nullptr);
    EXPECT_NE(find("three"), nullptr);
    EXPECT_EQ(find("never"), nullptr);
    const auto errors = log_.lines('E');
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("malformed XML"), std::string::npos) << log_.text();
}

TEST_F(ScreenXMLParserTest, MissingFileAnswersFalseWithTheScopeMissOnly) {
    ScreenXMLParser parser;
    EXPECT_FALSE(parser.parse(res_, params_, root_, "absent.xml"));
    const auto lines = log_.lines();
    ASSERT_EQ(lines.size(), 1u) << log_.text();
    EXPECT_NE(lines[0].find("file absent.xml not found on path: "), std::string::npos) << lines[0];
    EXPECT_EQ(root_->size(), 0);
    // Nothing to read into: refused and logged.
    EXPECT_FALSE(parser.parse(nullptr, params_, root_, "absent.xml"));
    EXPECT_FALSE(parser.parse(res_, params_, nullptr, "absent.xml"));
}

TEST_F(ScreenXMLParserTest, ElementFactoriesAskedTopFirstThenRootThenRegistry) {
    auto factoryRoot = std::make_shared<FactoryList>();
    factoryRoot->handles = "rootonly";
    root_ = factoryRoot;
    ASSERT_TRUE(read(R"(
<rootonly id="r1"/>
<factorylist id="inner">
  <inneronly id="i1"/>
  <rootonly id="r2"/>
  <probe id="p1"/>
</factorylist>
<inneronly id="notmade"/>
)"));
    const auto inner = std::dynamic_pointer_cast<FactoryList>(root_->getByName("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(find<test::TestBox>("r1")->name, "made by rootonly");
    EXPECT_EQ(find<test::TestBox>("i1")->name, "made by inneronly");
    EXPECT_EQ(find<test::TestBox>("r2")->name, "made by rootonly");
    EXPECT_EQ(find<test::TestBox>("p1")->name, "");
    EXPECT_TRUE(find("r2")->hasParent(inner.get()));
    EXPECT_EQ(root_->getByName("notmade"), nullptr);
    // The root is asked once per element, also when it is the top container.
    EXPECT_EQ(factoryRoot->asked,
              (std::vector<std::string>{"rootonly", "factorylist", "rootonly", "probe", "inneronly"}));
    EXPECT_EQ(inner->asked, (std::vector<std::string>{"inneronly", "rootonly", "probe"}));
}

TEST_F(ScreenXMLParserTest, FocusedAttributeFocusesAnInteractiveObject) {
    ASSERT_TRUE(read(R"(
<testbutton id="plain"/>
<testbutton id="chosen" focused="TRUE"/>
<probe id="box" focused="true"/>
)"));
    const auto chosen = find<test::TestButton>("chosen");
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(root_->getFocus(), chosen);
    EXPECT_NE(find("box"), nullptr);
}

TEST_F(ScreenXMLParserTest, ProgressOfTheOuterFileReachesTheHost) {
    const auto host = std::make_shared<test::RecordingHost>();
    engine::Application::Init(host);
    // Large enough for several reading steps; the included file is larger than the rest of
    // the outer file, so its own progress would run ahead and then fall back.
    std::string big;
    for (int i = 0; i < 2000; ++i) big += "<probe id=\"inc" + std::to_string(i) + "\"/>\n";
    files_->addFile("big.xml", big);
    std::string outer = "<list id=\"head\">\n";
    for (int i = 0; i < 800; ++i) outer += "<probe id=\"a" + std::to_string(i) + "\"/>\n";
    outer += "<include path=\"big.xml\"/>\n";
    for (int i = 0; i < 800; ++i) outer += "<probe id=\"b" + std::to_string(i) + "\"/>\n";
    outer += "</list>\n";
    ASSERT_TRUE(read(outer));

    std::vector<float> values;
    const std::string tag = "setLoadProgress ";
    for (const auto& call : host->calls) {
        if (call.rfind(tag, 0) != 0) continue;
        float v = -1.0f;
        std::from_chars(call.data() + tag.size(), call.data() + call.size(), v);
        values.push_back(v);
    }
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.front(), 0.0f);
    EXPECT_FLOAT_EQ(values.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GE(std::set<float>(values.begin(), values.end()).size(), 4u);
    // Every event reports: two documents and 3601 elements, each with a start and an end.
    EXPECT_GE(values.size(), 2u * 2 + 3601u * 2);
    EXPECT_NE(root_->getByName("inc1999"), nullptr);
    EXPECT_NE(root_->getByName("b799"), nullptr);
}

TEST_F(ScreenXMLParserTest, ScreenLoadReadsThroughTheInstalledBuilder) {
    ScreenXMLParser::install();
    test::ProbeScreen::Journal journal;
    const auto screen = std::make_shared<test::ProbeScreen>("S", &journal);
    screen->init(res_);
    files_->addFile("menu.xml", R"(
<param cursor="hand"/>
<res path="menu"/>
<list id="panel"><probe id="start" z="1"/></list>
<ref.big class="probe" aw="40"/>
)");
    files_->addFile("menu/more.xml", R"(<big id="more"/>)");
    log_.clear();
    EXPECT_TRUE(screen->load("menu.xml"));
    EXPECT_EQ(screen->params()->get("cursor", ""), "hand");
    const auto start = std::dynamic_pointer_cast<Probe>(screen->getByName("start"));
    ASSERT_NE(start, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<vo::VOList>(screen->getByName("panel")), nullptr);
    EXPECT_NE(res_->getRefData("BIG"), nullptr);

    // A second file builds on the first one's folders and definitions.
    EXPECT_TRUE(ScreenXMLParser().parse(std::static_pointer_cast<Screen>(screen), "more.xml"));
    const auto more = std::dynamic_pointer_cast<Probe>(screen->getByName("more"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->getWidth(), 40);
    EXPECT_TRUE(log_.lines('E').empty()) << log_.text();

    // A missing file: false, and only the scope's miss is logged.
    log_.clear();
    EXPECT_FALSE(screen->load("absent.xml"));
    const auto lines = log_.lines();
    ASSERT_EQ(lines.size(), 1u) << log_.text();
    EXPECT_NE(lines[0].find("file absent.xml not found on path: "), std::string::npos) << lines[0];
}

TEST_F(ScreenXMLParserTest, OnlyTextObjectsTakeTheirCharacterData) {
    test::TestFonts fonts;  // replaces the fixture's resource service for this test
    fonts.files()->addFile("screen.xml", R"(<list id="panel">stray text
  <text id="greeting" font="system">Hello &amp; welcome</text>
  <probe id="p">ignored</probe>
</list>)");
    ASSERT_TRUE(ScreenXMLParser().parse(res_, params_, root_, "screen.xml")) << log_.text();
    const auto text = std::dynamic_pointer_cast<vo::VOText>(root_->getByName("greeting"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString().value_or("<null>"), "Hello & welcome");
    ASSERT_EQ(text->getLineTexts().size(), 1u);
    EXPECT_NE(find("p"), nullptr);
    EXPECT_TRUE(log_.lines('E').empty()) << log_.text();
}

TEST_F(ScreenXMLParserTest, DefinitionUsedInsideItsOwnTemplateIsRefused) {
    // <big/> would carry BIG's children, among them <inner>, and land inside <inner>: a cycle.
    EXPECT_TRUE(read(R"(<ref.big class="probe" w="0.3"><inner><big id="loop"/><probe id="fine"/></inner></ref.big>
<big id="made"/>)"));
    const auto big = res_->getRefData("BIG");
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(big->getChilds().size(), 1u);
    const auto inner = big->getChilds()[0];
    ASSERT_EQ(inner->getChilds().size(), 1u);
    EXPECT_EQ(inner->getChilds()[0]->get("id", ""), "fine");
    const auto errors = log_.lines('E');
    ASSERT_EQ(errors.size(), 1u) << log_.text();
    EXPECT_NE(errors[0].find("reference definition used inside itself: big"), std::string::npos) << errors[0];
    // The definition itself still serves.
    const auto made = find("made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getWidth(), 30);
}

}  // namespace
TEST_F(ScreenXMLParserTest, HostileNestingStopsAtTheDepthLimitAndKeepsWhatWasBuilt) {
    // Four times the depth limit; within the reading's element limit, so it is read up to the depth.
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "<factorylist>";
    for (int i = 0; i < 1000; ++i) deep += "</factorylist>";
    // Templates nested inside a definition, well within the limit, in a fraction of a second.
    std::string templates = "<ref.t>";
    for (int i = 0; i < 250; ++i) templates += "<probe>";
    for (int i = 0; i < 250; ++i) templates += "</probe>";
    templates += "</ref.t>";
    // The levels built are counted below; memory is the reading's own bound.
    const test::Cost cost = test::measure([&] {
        EXPECT_FALSE(read(deep));
        EXPECT_TRUE(read(templates));
    });
    EXPECT_NE(log_.text().find("reading of screen.xml stopped: elements nested deeper than 256"), std::string::npos)
        << log_.text();
    EXPECT_LT(cost.peakGrowthMB, test::kHostileMB);
    // The lists read before the limit stay: 256 levels below the root.
    int depth = 0;
    for (auto list = std::dynamic_pointer_cast<vo::VOList>(root_); list && list->size() > 0;
         list = std::dynamic_pointer_cast<vo::VOList>(list->get(0))) {
        ++depth;
    }
    EXPECT_EQ(depth, 256);
    auto record = res_->getRefData("t");
    ASSERT_NE(record, nullptr);
    int levels = 0;
    for (auto childs = record->getChilds(); !childs.empty(); childs = childs[0]->getChilds()) ++levels;
    EXPECT_EQ(levels, 250);
}

TEST_F(ScreenXMLParserTest, WideDefinitionsUsedOftenStopAtTheTemplateLimit) {
    // Every use of a definition gets its whole child list: 10 children used 1,100 times
    // inside another definition would hand out 11,000 child records from 6 KB.
    const auto wide = [](int uses) {
        std::string text = "<ref.t>";
        for (int i = 0; i < 10; ++i) text += "<probe/>";
        text += "</ref.t><ref.u>";
        for (int i = 0; i < uses; ++i) text += "<t/>";
        return text + "</ref.u>";
    };
    const test::Cost cost = test::measure([&] {
        EXPECT_FALSE(read(wide(1100)));
        res_ = std::make_shared<DataRes>();  // a new scope: the definitions would merge
        // Below the limit the nesting check walks each shared record once, not once per use:
        // u gives out 300 records of 10 each (3,300 at any depth), v two of them.
        EXPECT_TRUE(read(wide(300) + "<ref.v><u/><u/></ref.v>"));
    });
    const auto errors = log_.lines('E');
    ASSERT_EQ(errors.size(), 1u) << log_.text();
    EXPECT_NE(errors[0].find("screen.xml: definitions give out more than 10000 child records"), std::string::npos)
        << errors[0];
    EXPECT_LT(cost.peakGrowthMB, test::kHostileMB);
    const auto u = res_->getRefData("u");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->getChilds().size(), 300u);
    ASSERT_NE(res_->getRefData("v"), nullptr);
    EXPECT_EQ(res_->getRefData("v")->getChilds().size(), 2u);
}

// Small files whose definitions multiply: each stops with one error line naming the file and
// the limit, within the hostile bounds, however many records or values they would make.
TEST_F(ScreenXMLParserTest, DefinitionsThatMultiplyStopAtTheirLimits) {
    const auto repeat = [](int n, const auto& piece) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece(i);
        return out;
    };
    const std::string children = "definitions give out more than 10000 child records";
    const std::string values = "definitions give out more than " + std::to_string(ScreenXMLParser::MAX_TEMPLATE_VALUES) + " values";
    const std::string itself = "reference definition used inside itself: t";
    struct Case {
        const char* what;
        std::string file;
        std::string error;
        std::size_t lines = 1;  // error lines, each with the error
    };
    const std::vector<Case> cases = {
        // 250 nested lists used 3,000 times: only the first level was counted.
        {"nested", "<ref.t class=\"list\">" + repeat(250, [](int) { return std::string("<list>"); }) +
                       repeat(250, [](int) { return std::string("</list>"); }) + "</ref.t>" +
                       repeat(3000, [](int) { return std::string("<t/>"); }),
         children},
        // Each definition two uses of the one before: 2^40 records from 40 lines.
        {"doubling", "<ref.d0><probe/><probe/></ref.d0>" + repeat(40, [](int i) {
             return "<ref.d" + std::to_string(i + 1) + "><d" + std::to_string(i) + "/><d" + std::to_string(i) +
                    "/></ref.d" + std::to_string(i + 1) + ">";
         }),
         children},
        // A template redefined as two uses of itself, over and over: the uses inside find the
        // new definition, still open.
        {"self-doubling", "<ref.t><probe/></ref.t>" + repeat(3, [](int) { return std::string("<ref.t><t/><t/></ref.t>"); }),
         "reference definition used inside itself: t", 6},
        // 4,000 dotted definitions, each built on the one before: 8 million values copied.
        {"dotted chain", "<ref.d0 v0=\"0\"/>" + repeat(4000, [](int i) {
             const std::string n = std::to_string(i + 1);
             return "<ref.d" + n + ".d" + std::to_string(i) + " v" + n + "=\"1\"/>";
         }),
         values},
        // A definition used in its own open record, directly or below a child.
        {"inside itself", "<ref.t class=\"list\"><t/></ref.t>", itself},
        {"inside itself, deeper", "<ref.t class=\"list\"><list><ref.u.t/></list></ref.t>", "reference definition used inside itself: u.t"},
    };
    for (const auto& c : cases) {
        res_ = std::make_shared<DataRes>();
        root_ = std::make_shared<vo::VOList>();
        log_.clear();
        bool read_ = true;
        const test::Cost cost = test::measure([&] { read_ = read(c.file); });
        const auto errors = log_.lines('E');
        ASSERT_EQ(errors.size(), c.lines) << c.what << "\n" << log_.text();
        for (const auto& line : errors) EXPECT_NE(line.find(c.error), std::string::npos) << c.what << ": " << line;
        // A limit ends the reading; a definition used inside itself skips that element only.
        if (c.error.rfind("definitions give out", 0) == 0) {
            EXPECT_FALSE(read_) << c.what;
            EXPECT_NE(errors[0].find("screen.xml: "), std::string::npos) << errors[0];
        }
        EXPECT_LT(cost.seconds, test::kReadingSeconds) << c.what;
        EXPECT_LT(cost.peakGrowthMB, test::kHostileMB) << c.what;
    }
}

// A screen or level file past its size, or a reading past its elements, is refused before the
// file is read: one error line naming the file and the limit, nothing of that file built, and
// not a byte of a file whose size is past the limit taken in, however large the file.
TEST_F(ScreenXMLParserTest, FilesPastTheSizeOrElementLimitAreRefusedBeforeTheyAreRead) {
    const auto probes = [](int64_t n, const std::string& prefix) {
        std::string out;
        for (int64_t i = 0; i < n; ++i) out += "<probe id=\"" + prefix + std::to_string(i) + "\"/>";
        return out;
    };
    const auto filler = [](int64_t bytes) { return "<!--" + std::string(static_cast<std::size_t>(bytes - 7), 'x') + "-->"; };
    const std::string bytes = std::to_string(ScreenXMLParser::MAX_FILE_BYTES);
    const std::string elements = std::to_string(ScreenXMLParser::MAX_ELEMENTS);
    struct Case {
        const char* what;
        std::string file;
        std::string part;       // the included file, when there is one
        std::string error;      // the one error line has this
        std::size_t built = 0;  // objects built before the refusal
        bool readWhole = false; // the refused file is within the size (its elements refuse it)
    };
    const std::vector<Case> cases = {
        {"a file one byte past the size", filler(ScreenXMLParser::MAX_FILE_BYTES + 1), "",
         "screen.xml: a screen file of " + std::to_string(ScreenXMLParser::MAX_FILE_BYTES + 1) + " bytes, more than " + bytes},
        {"fifty megabytes of elements", probes(3'000'000, "e"), "", "bytes, more than " + bytes},
        {"an included file past the size", probes(2, "a") + "<include path=\"part.xml\"/>" + probes(1, "b"),
         filler(ScreenXMLParser::MAX_FILE_BYTES + 1), "part.xml: a screen file of " + std::to_string(ScreenXMLParser::MAX_FILE_BYTES + 1), 2},
        {"one element past the limit", probes(ScreenXMLParser::MAX_ELEMENTS + 1, "e"), "",
         "screen.xml: more than " + elements + " elements in one reading", 0, true},
        {"an include that would pass it", probes(ScreenXMLParser::MAX_ELEMENTS - 10, "e") + "<include path=\"part.xml\"/>",
         probes(11, "p"), "part.xml: more than " + elements + " elements in one reading",
         static_cast<std::size_t>(ScreenXMLParser::MAX_ELEMENTS - 10), true},
    };
    for (const auto& c : cases) {
        res_ = std::make_shared<DataRes>();
        root_ = std::make_shared<vo::VOList>();
        if (!c.part.empty()) files_->addFile("part.xml", c.part);
        log_.clear();
        files_->addFile("screen.xml", c.file);
        const std::string refused = c.part.empty() ? "screen.xml" : "part.xml";
        const int64_t before = files_->bytesRead(refused);
        bool done = true;
        const test::Cost cost = test::measure([&] { done = ScreenXMLParser().parse(res_, params_, root_, "screen.xml"); });
        EXPECT_FALSE(done) << c.what;
        const auto errors = log_.lines('E');
        ASSERT_EQ(errors.size(), 1u) << c.what << "\n" << log_.text().substr(0, 2000);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.what << ": " << errors[0];
        EXPECT_EQ(static_cast<std::size_t>(root_->size()), c.built) << c.what;
        // A file past the size is refused by its size, before a byte of it is taken in; one
        // within it but past the elements is taken in once, whole (its start tags are counted).
        const int64_t size = static_cast<int64_t>((c.part.empty() ? c.file : c.part).size());
        EXPECT_EQ(files_->bytesRead(refused) - before, c.readWhole ? size : 0) << c.what;
        EXPECT_LT(cost.peakGrowthMB, test::kHostileMB) << c.what;
    }
    // At the limits a file is read whole.
    res_ = std::make_shared<DataRes>();
    root_ = std::make_shared<vo::VOList>();
    log_.clear();
    files_->addFile("part.xml", probes(10, "p"));
    EXPECT_TRUE(read(probes(ScreenXMLParser::MAX_ELEMENTS - 11, "e") + "<include path=\"part.xml\"/>")) << log_.text().substr(0, 2000);
    EXPECT_EQ(root_->size(), ScreenXMLParser::MAX_ELEMENTS - 1);
    EXPECT_TRUE(read(filler(ScreenXMLParser::MAX_FILE_BYTES)));
    EXPECT_TRUE(log_.lines('E').empty()) << log_.text().substr(0, 2000);
}

TEST_F(ScreenXMLParserTest, ATagOfManyDottedPartsMergesThemAll) {
    // 5,000 definitions of a value and a child each, named by one tag: the element gets all
    // of them, the first part's value winning, its own over all.
    std::string file;
    std::string tag = "probe";
    for (int i = 0; i < 5000; ++i) {
        const std::string n = std::to_string(i);
        file += "<ref.p" + n + " w=\"0.1\" v" + n + "=\"" + n + "\"><probe id=\"c" + n + "\"/></ref.p" + n + ">";
        tag += ".p" + n;
    }
    file += "<" + tag + " id=\"many\" v7=\"own\"/>";
    const test::Cost cost = test::measure([&] { EXPECT_TRUE(read(file)) << log_.text(); });
    const auto made = find("many");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seen.get("v7", ""), "own");
    EXPECT_EQ(made->seen.get("v4999", ""), "4999");
    EXPECT_EQ(made->seen.getChilds().size(), 5000u);
    EXPECT_EQ(made->getWidth(), 10);
    EXPECT_LT(cost.seconds, test::kReadingSeconds);
}

// A file is taken in into a block of its own size and one byte more, whatever the limit: a
// block of the limit for each small include made a thousand tiny included files zero 2 GB.
// A stream that holds more than its size says, or whose size is unknown, is taken in by steps
// up to one byte past the limit and refused there.
TEST(ScreenXMLParserTakeInTest, TakesInABlockOfTheFilesOwnSize) {
    const int64_t limit = ScreenXMLParser::MAX_FILE_BYTES;
    struct Case {
        const char* what;
        int64_t bytes;     // the stream holds
        int64_t claimed;   // the size it says (0 or less: unknown)
        bool refused;
        int64_t maxBlock;  // the answer's capacity at most
    };
    const std::vector<Case> cases = {
        {"a tiny file", 40, 40, false, 40 + 31},
        {"a tiny file of unknown size", 40, -1, false, 64 * 1024},
        {"a file of 100 KB", 100'000, 100'000, false, 100'001},
        {"a file at the limit", limit, limit, false, limit + 1},
        {"unknown size at the limit", limit, 0, false, limit + 1},
        {"a file longer than it says", 300'000, 1'000, false, limit + 1},
        {"unknown size one byte past", limit + 1, -1, true, 0},
        {"a long file that says it is short", 5 * limit, 10, true, 0},
    };
    for (const auto& c : cases) {
        auto stream = std::make_unique<std::istringstream>(std::string(static_cast<std::size_t>(c.bytes), 'x'));
        auto* raw = stream.get();
        xml::InputSource source{std::move(stream), c.claimed, "f.xml"};
        if (c.refused) {
            try {
                (void)ScreenXMLParser::takeIn(source);
                ADD_FAILURE() << c.what << ": taken in";
            } catch (const core::Exception& e) {
                EXPECT_NE(std::string(e.what()).find("f.xml: a screen file of"), std::string::npos) << c.what << ": " << e.what();
            }
            // Never more than one byte past the limit is read.
            raw->clear();
            EXPECT_LE(static_cast<int64_t>(raw->tellg()), limit + 1) << c.what;
            continue;
        }
        const std::string text = ScreenXMLParser::takeIn(source);
        EXPECT_EQ(static_cast<int64_t>(text.size()), c.bytes) << c.what;
        EXPECT_LE(static_cast<int64_t>(text.capacity()), c.maxBlock) << c.what;
    }
}

}  // namespace kq::screen
