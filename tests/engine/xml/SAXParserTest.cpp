/*
 * Feeds SAXParser documents held in strings and checks its result, the events it delivers and the
 * lines it logs. Recorder turns each callback into a string and, in the same moment, asks the
 * parser for its progress and, on start tags, for the attribute names; it also serves included
 * files from a map. The fixture sends the log to a string stream for the length of each test. The
 * cases run from plain markup through entities, text replacements and includes to malformed input,
 * handler errors and progress.
 */
#include "engine/xml/SAXParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/SAXHandler.h"

namespace {

using kq::xml::Attributes;
using kq::xml::InputSource;
using kq::xml::SAXHandler;
using kq::xml::SAXParser;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The size is given apart from the text so that a test can pass -1 for a source of unknown length.
// The path is what log lines name.
InputSource source(const std::string& text, int64_t size, const std::string& path = "test.xml") {
    return InputSource{std::make_unique<std::istringstream>(text), size, path};
}
InputSource source(const std::string& text) { return source(text, static_cast<int64_t>(text.size())); }

// Writes every event as one line; start tags list their attributes (by name).
class Recorder : public SAXHandler {
public:
    explicit Recorder(SAXParser& parser) : parser(parser) {}

    void Text(const std::string& text) override { add("text:" + text); }
    void startDocument() override { add("start-doc"); }
    void endDocument() override { add("end-doc"); }
    void endElement(const std::string& name) override { add("</" + name + ">"); }
    void startElement(const std::string& name, Attributes& attributes) override {
        // Thrown before anything is recorded, so a refused element leaves no event behind.
        if (name == throwOn) throw kq::core::Exception("handler refused " + name);
        std::string line = "<" + name;
        for (const auto& [key, value] : attributes.values()) line += " " + key + "=" + value;
        add(line + ">");
        // The names are stored during the callback because the parser's answer changes with the
        // next start tag. They keep the written order, while the event line lists attributes
        // sorted by name.
        order.push_back(parser.getAttributeNames());
    }
    // The name goes back as the source's path, which is how nested includes and messages can refer
    // to the file. No value makes the parser turn to its opener.
    std::optional<InputSource> getResource(const std::string& name) override {
        const auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return source(it->second, static_cast<int64_t>(it->second.size()), name);
    }

    // Both lists grow together, so progress[i] is the parser's progress at the time of events[i].
    void add(const std::string& event) {
        events.push_back(event);
        progress.push_back(parser.getProgress());
    }

    SAXParser& parser;
    std::map<std::string, std::string> files;
    std::string throwOn;
    std::vector<std::string> events;
    std::vector<float> progress;
    std::vector<std::vector<std::string>> order;  // attribute names of each start tag as written
};

class SAXParserTest : public ::testing::Test {
protected:
    void SetUp() override { kq::core::Log::setStream(log_); }
    void TearDown() override { kq::core::Log::setStream(std::cout); }

    // Reads `text` with a fresh recorder and answers the parse result.
    bool read(const std::string& text) { return parser.parse(source(text), recorder); }
    std::string log() const { return log_->str(); }

    std::shared_ptr<std::ostringstream> log_ = std::make_shared<std::ostringstream>();
    SAXParser parser;
    // Declared after parser because it binds a reference to it, and members are built in order of
    // declaration.
    Recorder recorder{parser};
};

TEST_F(SAXParserTest, ReadsSeveralTopLevelElementsInOrder) {
    // The line break between the two top-level elements gives no event, but the two spaces inside
    // c do.
    ASSERT_TRUE(read("<a x=\"1\"><b/>hi</a>\n<c>  </c>"));
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<a x=1>", "<b>", "</b>", "text:hi", "</a>", "<c>",
                                             "text:  ", "</c>", "end-doc"));
}

TEST_F(SAXParserTest, DeclarationIsReadAndItsEncodingIgnored) {
    // The bytes C3 A9 are one letter in UTF-8 and two in ISO-8859-1. They come out unchanged, so
    // the declared encoding had no say.
    ASSERT_TRUE(read("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\xC3\xA9</a><b/>"));
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<a>", "text:\xC3\xA9", "</a>", "<b>", "</b>", "end-doc"));
}

TEST_F(SAXParserTest, ByteOrderMarkBeforeTheDeclarationIsSkipped) {
    ASSERT_TRUE(read("\xEF\xBB\xBF<?xml version='1.0'?><a/>"));
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<a>", "</a>", "end-doc"));
}

TEST_F(SAXParserTest, StrayBytesAndLoneSurrogatesStillGiveText) {
    // A stray byte is the code unit of its value; a lone surrogate has no UTF-8 form.
    ASSERT_TRUE(read("<a v=\"\xA9\">\xA9\xED\xA0\x80</a>"));
    // The lone A9 becomes U+00A9, written C2 A9. ED A0 80 would be the surrogate D800, and U+FFFD
    // (EF BF BD) takes its place.
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<a v=\xC2\xA9>", "text:\xC2\xA9\xEF\xBF\xBD", "</a>", "end-doc"));
}

TEST_F(SAXParserTest, CommentsAndProcessingInstructionsAreSkipped) {
    ASSERT_TRUE(read("<!-- head --><?style x?><a>x<!-- c -->y<?pi z?>z<![CDATA[<b>&]]></a><!-- tail -->"));
    // Skipped comments and instructions do not split the text: x, y, z and the CDATA content
    // arrive as one event.
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<a>", "text:xyz<b>&", "</a>", "end-doc"));
}

TEST_F(SAXParserTest, PredefinedAndNumericEntitiesInTextAndAttributes) {
    ASSERT_TRUE(read("<a t=\"&lt;&#65;&#x42;&amp;&apos;\">&amp;&quot;&gt;&#x1F600;&#233;</a>"));
    EXPECT_THAT(recorder.events,
                ElementsAre("start-doc", "<a t=<AB&'>", "text:&\">\xF0\x9F\x98\x80\xC3\xA9", "</a>", "end-doc"));
}

TEST_F(SAXParserTest, NamesAndAttributesAreKeptAsWrittenWithoutNamespaces) {
    ASSERT_TRUE(read("<p:e z=\"1\" xmlns:p=\"urn:x\" a=\"2\" p:m=\"3\"/><q:f/>"));
    EXPECT_THAT(recorder.events,
                ElementsAre("start-doc", "<p:e a=2 p:m=3 xmlns:p=urn:x z=1>", "</p:e>", "<q:f>", "</q:f>", "end-doc"));
    ASSERT_EQ(recorder.order.size(), 2u);
    // As written, z comes first; the event line above has a, p:m, xmlns:p, z. The prefix q is
    // declared nowhere and is accepted all the same.
    EXPECT_THAT(recorder.order[0], ElementsAre("z", "xmlns:p", "a", "p:m"));
    EXPECT_TRUE(recorder.order[1].empty());
}

TEST_F(SAXParserTest, WhiteSpaceBetweenTopLevelElementsIsNoText) {
    ASSERT_TRUE(read("\n  <a> </a>\n\t<b/>\n"));
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<a>", "text: ", "</a>", "<b>", "</b>", "end-doc"));
}

TEST_F(SAXParserTest, ReplacementEntitiesStandForTheirTextForTheRestOfTheFile) {
    // The two lists are paired by position. The parser decodes &lt; and &amp; before the list is
    // split, so their semicolons do not separate items: co is U+00A9, lt2 is x<&y and tab is a
    // tab. The < and & in lt2 then count as text, not markup. Of two definitions of co, the later
    // wins.
    ASSERT_TRUE(read("<replacement entity=\"co;lt2;tab\" to=\"#0xA9;x&lt;&amp;y;#9\"/>"
                     "<a t=\"&co;&tab;&lt2;\">&lt2;&co;</a>"
                     "<replacement entity=\"co\" to=\"#169\"/><replacement entity=\"co\" to=\"C\"/><b t=\"&co;\"/>"));
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<a t=\xC2\xA9\tx<&y>", "text:x<&y\xC2\xA9", "</a>",
                                             "<b t=C>", "</b>", "end-doc"));
}

TEST_F(SAXParserTest, LineBreakEntitiesSurviveInAttributes) {
    // Plain white space in an attribute value is normalised to spaces; a line break that an
    // entity stands for is kept, as a character reference would be.
    ASSERT_TRUE(read("<replacement entity=\"nl;tab\" to=\"#10;#9\"/><a t=\"1&nl;2&tab;3\r\n4&#10;5\">&nl;</a>"));
    // The line end \r\n in the value turns into a single space, giving "3 4", while the breaks
    // from &nl; and &#10; stay.
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<a t=1\n2\t3 4\n5>", "text:\n", "</a>", "end-doc"));
}

TEST_F(SAXParserTest, EntityUsedBeforeItsDefinitionIsAnError) {
    EXPECT_FALSE(read("<a>&co;</a><replacement entity=\"co\" to=\"x\"/>"));
    EXPECT_THAT(log(), HasSubstr("Entity 'co' not defined"));
}

TEST_F(SAXParserTest, BadEntityDefinitionIsRefusedAndTheReadingGoesOn) {
    // Four bad definitions: two names for one text, a # without a number, an empty text and the
    // code zero. None of them fails the parse, and the replacement tags themselves give no events.
    ASSERT_TRUE(read("<replacement entity=\"e;f\" to=\"x\"/><replacement entity=\"g\" to=\"#zz\"/>"
                     "<replacement entity=\"h\" to=\"\"/><replacement entity=\"n\" to=\"#0\"/><after/>"));
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<after>", "</after>", "end-doc"));
    EXPECT_THAT(log(), HasSubstr("invalid replacement size from:2 to:1"));
    EXPECT_THAT(log(), HasSubstr("NumberFormatException"));
}

TEST_F(SAXParserTest, TextReplacementsApplyToTheListedAttributesOnly) {
    // #0x41 is 65, the letter A, and #66 is B. The attribute val is not listed, so it keeps ab
    // although its name begins like value; element text is left alone too.
    ASSERT_TRUE(read("<replacement chars=\"a;b\" to=\"#0x41;#66\" attrs=\"value;label\"/>"
                     "<e value=\"abba\" val=\"ab\" label=\"b\">ab</e>"));
    EXPECT_THAT(recorder.events,
                ElementsAre("start-doc", "<e label=B val=ab value=ABBA>", "text:ab", "</e>", "end-doc"));
}

TEST_F(SAXParserTest, LongerReplacementsComeFirst) {
    for (const char* chars : {"ab;abc", "abc;ab"}) {
        SAXParser p;
        Recorder r(p);
        // Either way abc is paired with 2 and ab with 1. Longest first, abcab becomes 2ab and then
        // 21; with ab first it would be 1c1.
        const std::string to = std::string(chars) == "ab;abc" ? "1;2" : "2;1";
        ASSERT_TRUE(p.parse(source("<replacement chars=\"" + std::string(chars) + "\" to=\"" + to +
                                   "\" attrs=\"v\"/><e v=\"abcab\"/>"),
                            r));
        EXPECT_EQ(r.events.at(1), "<e v=21>") << chars;
    }
}

TEST_F(SAXParserTest, ReplacedTextIsNotRescannedBySameReplacement) {
    EXPECT_TRUE(parser.setReplacement("a", "aa", "v"));
    // The scan goes on behind the inserted text; looking at it again would find a new a each time
    // and never finish.
    EXPECT_EQ(parser.replace("aXa"), "aaXaa");
    // A later (shorter) replacement sees what an earlier (longer) one inserted.
    SAXParser other;
    // ab goes first as the longer one, making cc of abc; then c turns into d, which gives dd
    // although c was listed first.
    EXPECT_TRUE(other.setReplacement("c;ab", "d;c", "v"));
    EXPECT_EQ(other.replace("abc"), "dd");
}

TEST_F(SAXParserTest, MismatchedReplacementListsAddNothing) {
    ASSERT_TRUE(read("<replacement chars=\"a;b;c\" to=\"#0x41;#66\" attrs=\"v\"/><e v=\"abc\"/>"));
    EXPECT_EQ(recorder.events.at(1), "<e v=abc>");
    EXPECT_THAT(log(), HasSubstr("invalid replacement size from:3 to:2"));
    EXPECT_TRUE(parser.needReplace("v"));  // the names are recorded all the same
}

TEST_F(SAXParserTest, BadTextReplacementItemEndsTheFile) {
    // An empty item, a number without digits, a negative one and one above 65535. Unlike lists of
    // unequal length, which are logged and passed over, these end the parse: neither after nor
    // end-doc is delivered.
    for (const char* to : {"x;", "#0x;y", "#-1;y", "#70000;y"}) {
        SAXParser p;
        Recorder r(p);
        EXPECT_FALSE(p.parse(source("<a/><replacement chars=\"a;b\" to=\"" + std::string(to) +
                                    "\" attrs=\"v\"/><after/>"),
                             r))
            << to;
        EXPECT_THAT(r.events, ElementsAre("start-doc", "<a>", "</a>")) << to;
    }
}

TEST_F(SAXParserTest, NeedReplaceMatchesWholeNamesExactly) {
    EXPECT_FALSE(parser.needReplace("value"));
    parser.setReplacement("x", "y", "value;Label");
    EXPECT_TRUE(parser.needReplace("value"));
    EXPECT_TRUE(parser.needReplace("Label"));
    EXPECT_FALSE(parser.needReplace("val"));
    EXPECT_FALSE(parser.needReplace("label"));
    // The list is split at semicolons when it is set, so the whole string is not a name.
    EXPECT_FALSE(parser.needReplace("value;Label"));
}

TEST_F(SAXParserTest, TextReplacementsLastOverTheReadersLife) {
    ASSERT_TRUE(read("<replacement chars=\"a\" to=\"b\" attrs=\"v\"/>"));
    ASSERT_TRUE(read("<e v=\"a\"/>"));
    // The recorder keeps the events of both readings, so the tag is counted from the end: before
    // it come the first file's events, after it </e> and end-doc.
    EXPECT_EQ(recorder.events.at(recorder.events.size() - 3), "<e v=b>");
}

TEST_F(SAXParserTest, IncludeReadsTheFileInPlace) {
    recorder.files["inc.xml"] = "<?xml version=\"1.0\"?><i n=\"1\" m=\"2\"/>t<j/>";
    // The tag name matches in any letter case here. The included file brings its own start-doc and
    // end-doc, and its top-level text t is delivered where the include stood.
    ASSERT_TRUE(read("<a><Include path=\"inc.xml\"/><b k=\"3\"/></a>"));
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<a>", "start-doc", "<i m=2 n=1>", "</i>", "text:t",
                                             "<j>", "</j>", "end-doc", "<b k=3>", "</b>", "</a>", "end-doc"));
    // The reader the handler knows tells the names of the included file's tags too.
    ASSERT_EQ(recorder.order.size(), 4u);
    // Start tags arrive as a, i, j, b, so index 1 is i from the included file and index 3 is b,
    // read after the return to the outer one.
    EXPECT_THAT(recorder.order[1], ElementsAre("n", "m"));
    EXPECT_THAT(recorder.order[3], ElementsAre("k"));
}

TEST_F(SAXParserTest, IncludedFileHasItsOwnReplacementsAndEntities) {
    recorder.files["inc.xml"] =
        "<i v=\"a\"/><REPLACEMENT chars=\"b\" to=\"B\" attrs=\"v\" entity=\"own\"/><k v=\"b\">&own;</k>";
    ASSERT_TRUE(read("<replacement chars=\"a\" to=\"A\" attrs=\"v\" entity=\"e\"/><include path=\"inc.xml\"/>"
                     "<o v=\"ab\">&e;</o>"));
    // Nothing crosses over in either direction: i keeps its a inside the include, and afterwards
    // ab becomes Ab because the rule for b stayed behind. One replacement tag can define a text
    // replacement and an entity from the same list.
    EXPECT_THAT(recorder.events,
                ElementsAre("start-doc", "start-doc", "<i v=a>", "</i>", "<k v=B>", "text:B", "</k>", "end-doc",
                            "<o v=Ab>", "text:A", "</o>", "end-doc"));
}

TEST_F(SAXParserTest, EntitiesOfTheIncludingFileAreUnknownInTheIncludedOne) {
    recorder.files["inc.xml"] = "<i>&e;</i>";
    ASSERT_TRUE(read("<replacement entity=\"e\" to=\"x\"/><include path=\"inc.xml\"/><after/>"));
    // An error inside an include ends that file alone and the outer parse still succeeds. The
    // handler gets neither </i> nor the inner end-doc, so it cannot count on balanced events.
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "start-doc", "<i>", "<after>", "</after>", "end-doc"));
    EXPECT_THAT(log(), HasSubstr("Entity 'e' not defined"));
}

TEST_F(SAXParserTest, IncludeFallsBackToTheOpenerThenWarns) {
    std::vector<std::string> asked;
    // The recorder holds no files here, so each include reaches the opener. inner.xml is asked for
    // before nope.xml because opened.xml is read in place, and its own includes use the same
    // opener.
    parser.setOpener([&asked](const std::string& path) -> std::optional<InputSource> {
        asked.push_back(path);
        if (path == "opened.xml") return source("<o/><include path=\"inner.xml\"/>", -1, path);
        return std::nullopt;
    });
    ASSERT_TRUE(read("<include path=\"opened.xml\"/><include path=\"nope.xml\"/><after/>"));
    EXPECT_THAT(asked, ElementsAre("opened.xml", "inner.xml", "nope.xml"));
    EXPECT_THAT(recorder.events,
                ElementsAre("start-doc", "start-doc", "<o>", "</o>", "end-doc", "<after>", "</after>", "end-doc"));
    EXPECT_THAT(log(), HasSubstr("[W] : SAXParser : failed to resolve file name: inner.xml"));
    EXPECT_THAT(log(), HasSubstr("[W] : SAXParser : failed to resolve file name: nope.xml"));
}

TEST_F(SAXParserTest, FileThatIncludesItselfIsNotReadAgain) {
    // Twice per level: only the depth limit would end it, after 2^16 readings.
    recorder.files["self.xml"] = "<s/><include path=\"self.xml\"/><include path=\"other.xml\"/>";
    recorder.files["other.xml"] = "<o/><include path=\"self.xml\"/><include path=\"self.xml\"/>";
    // The path must be self.xml for the outermost file to count as being read. Its include of
    // itself is skipped, other.xml is read once, and both includes of self.xml in there are
    // skipped.
    ASSERT_TRUE(parser.parse(source(recorder.files["self.xml"], -1, "self.xml"), recorder));
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<s>", "</s>", "start-doc", "<o>", "</o>", "end-doc", "end-doc"));
    EXPECT_THAT(log(), HasSubstr("include of a file that is being read, skipped: self.xml"));
}

TEST_F(SAXParserTest, IncludeChainEndsAtTheDepthLimit) {
    // Five files more than the limit, so that the chain is ended by the limit and not by a missing
    // file.
    const int32_t files = SAXParser::MAX_INCLUDE_DEPTH + 5;
    for (int32_t i = 0; i < files; ++i) {
        recorder.files["f" + std::to_string(i) + ".xml"] = "<s/><include path=\"f" + std::to_string(i + 1) + ".xml\"/>";
    }
    ASSERT_TRUE(parser.parse(source(recorder.files["f0.xml"], -1, "f0.xml"), recorder));
    int documents = 0;
    for (const auto& e : recorder.events) documents += e == "start-doc" ? 1 : 0;
    // f0 is not an include itself, hence one document more than the depth. The skipped include is
    // no error: the parse succeeds and the open files end normally.
    EXPECT_EQ(documents, SAXParser::MAX_INCLUDE_DEPTH + 1);
    EXPECT_EQ(recorder.events.back(), "end-doc");
    EXPECT_THAT(log(), HasSubstr("include nested too deeply, skipped: f" + std::to_string(SAXParser::MAX_INCLUDE_DEPTH + 1) + ".xml"));
}

// The message is a part of the expected log line; the name identifies the case when a check fails.
struct MalformedCase {
    const char* name;
    std::string text;
    const char* message;
};

TEST_F(SAXParserTest, MalformedFilesAreReportedAndFail) {
    // Expected texts are as specific as each case allows: the wrong end tag stands on the third
    // line, and an unclosed element is named. The DOCTYPE case must fail as malformed, not with
    // the message for an undefined entity.
    const std::vector<MalformedCase> cases = {
        {"mismatched end tag", "<a>\n<b>\n</a>", "at line 3"},
        {"cut inside a tag", "<a><b", "malformed XML in test.xml"},
        {"unclosed element", "<a><b></b>", "the file ends inside the element a"},
        {"stray end tag", "<a/></a>", "malformed XML"},
        {"duplicate attribute", "<a x='1' x='2'/>", "redefined"},
        {"undefined entity", "<a>&nope;</a>", "Entity 'nope' not defined"},
        {"doctype", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>", "malformed XML"},
        {"declaration not at the start", "<a/><?xml version='1.0'?>", "malformed XML"},
        {"declaration without its end", "<?xml version='1.0' <a/><?pi?>", "malformed XML"},
        {"NUL through an overlong form", "<a>\xC0\x80</a>", "malformed XML"},
        {"the synthetic root's own end tag", "<a/></kq-data-file><b/>", "malformed XML"},
    };
    for (const auto& c : cases) {
        SAXParser p;
        Recorder r(p);
        // The stream is shared by all cases, so it is emptied lest an earlier message satisfy a
        // later check.
        log_->str("");
        EXPECT_FALSE(p.parse(source(c.text), r)) << c.name;
        EXPECT_THAT(log(), HasSubstr(c.message)) << c.name;
        EXPECT_THAT(r.events, Not(::testing::Contains("end-doc"))) << c.name;
    }
}

TEST_F(SAXParserTest, ElementsBeforeAnErrorStayDelivered) {
    EXPECT_FALSE(read("<a/><b>&nope;</b><c/>"));
    // Events go out as the file is read and are not taken back: b was already open when its text
    // failed, and no </b> follows.
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<a>", "</a>", "<b>"));
}

TEST_F(SAXParserTest, ErrorFromTheHandlerEndsTheFile) {
    recorder.throwOn = "boom";
    EXPECT_FALSE(read("<a/><boom/><c/>"));
    EXPECT_THAT(recorder.events, ElementsAre("start-doc", "<a>", "</a>"));
    EXPECT_THAT(log(), HasSubstr("handler refused boom"));
    // The reader is usable again afterwards.
    recorder.throwOn.clear();
    // A parser refuses a parse while another is running, so one cut short by an exception must not
    // leave it counted as busy.
    EXPECT_TRUE(read("<d/>"));
}

TEST_F(SAXParserTest, NoStreamMeansNoReading) {
    EXPECT_FALSE(parser.parse(InputSource{}, recorder));
    // Without a stream not even start-doc is sent.
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(parser.getProgress(), 0.0f);
}

TEST_F(SAXParserTest, ReaderReadsOneFileAtATime) {
    class Nested : public SAXHandler {
    public:
        explicit Nested(SAXParser& p) : p(p) {}
        // If this inner call were accepted, its own start tag would call parse again without end.
        // The refusal leaves the outer reading unharmed.
        void startElement(const std::string&, Attributes&) override { result = p.parse(source("<x/>"), *this); }
        SAXParser& p;
        // Starts as true so that the final check can pass only if the inner call ran and was
        // refused.
        bool result = true;
    } nested(parser);
    EXPECT_TRUE(parser.parse(source("<a/>"), nested));
    EXPECT_FALSE(nested.result);
}

TEST_F(SAXParserTest, ProgressIsBytesReadOverSize) {
    std::string text;
    // Each line is 12 characters in 16 bytes, 48000 bytes in all. Progress counted in characters
    // would stop at 0.75 instead of 1.
    for (int i = 0; i < 3000; ++i) text += "<e v=\"\xC3\xA9\xF0\x9F\x98\x80\"/>\n";  // beyond one decoding step
    ASSERT_TRUE(read(text));
    ASSERT_GT(recorder.progress.size(), 2u);
    EXPECT_EQ(recorder.progress.front(), 0.0f);  // start of document: nothing read yet
    EXPECT_GT(recorder.progress[1], 0.0f);
    EXPECT_LT(recorder.progress[1], 0.5f);
    for (std::size_t i = 1; i < recorder.progress.size(); ++i) {
        // ASSERT ends the test at the first step backwards, where EXPECT might report thousands.
        ASSERT_LE(recorder.progress[i - 1], recorder.progress[i]) << i;
    }
    EXPECT_EQ(recorder.progress.back(), 1.0f);
    EXPECT_EQ(parser.getProgress(), 1.0f);
}

TEST_F(SAXParserTest, ProgressStaysZeroWithoutASize) {
    // A size of -1 leaves nothing to divide by, so progress stays at zero even at the end of the
    // file.
    ASSERT_TRUE(parser.parse(source("<a>\xC3\xA9</a>", -1), recorder));
    for (float p : recorder.progress) EXPECT_EQ(p, 0.0f);
}

TEST_F(SAXParserTest, IncludedFileDoesNotMoveTheOuterProgress) {
    std::string big;
    for (int i = 0; i < 3000; ++i) big += "<i/>\n";
    recorder.files["inc.xml"] = big;
    // The small outer file is decoded in one step, so its progress is 1.0 throughout the
    // included file, which on its own would start well below 1.0.
    ASSERT_TRUE(read("<include path=\"inc.xml\"/>"));
    ASSERT_GT(recorder.progress.size(), 3u);
    // Starts at 1 because the outer start-doc comes before anything is read and so records 0.
    for (std::size_t i = 1; i < recorder.progress.size(); ++i) ASSERT_EQ(recorder.progress[i], 1.0f) << i;
}

TEST(SAXParserReplacementTest, LongerFromSortsFirst) {
    const SAXParser::Replacement shortOne("ab", "1");
    const SAXParser::Replacement longOne("a\xF0\x9F\x98\x80", "2");  // three UTF-16 units
    // The a is one unit and the other character a surrogate pair, three in all against two for ab.
    // Counted in code points the two would tie. A positive result sorts the shorter one behind.
    EXPECT_GT(shortOne.compareTo(longOne), 0);
    EXPECT_LT(longOne.compareTo(shortOne), 0);
    // Equal lengths compare as 0 whatever the text, so 0 does not mean that two replacements are
    // the same.
    EXPECT_EQ(shortOne.compareTo(SAXParser::Replacement("xy", "3")), 0);
}

}  // namespace
