// Small hostile files against the reader's limits: each is refused with an error line that
// names the file and the limit, quickly and without taking much memory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/xml/Attributes.h"
#include "engine/xml/SAXHandler.h"
#include "engine/xml/SAXParser.h"
#include "support/Bounded.h"
#include "headless/LogCapture.h"

namespace {

using kq::xml::Attributes;
using kq::xml::InputSource;
using kq::xml::SAXParser;
using ::testing::HasSubstr;

InputSource source(const std::string& text, const std::string& path) {
    return InputSource{std::make_unique<std::istringstream>(text), static_cast<int64_t>(text.size()), path};
}

// Counts what arrives and serves the files it holds to includes.
class Counter : public kq::xml::SAXHandler {
public:
    void startElement(const std::string&, Attributes&) override { ++elements; }
    void Text(const std::string& text) override { textBytes += static_cast<int64_t>(text.size()); }
    std::optional<InputSource> getResource(const std::string& name) override {
        const auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return source(it->second, name);
    }
    int64_t elements = 0;
    int64_t textBytes = 0;
    std::map<std::string, std::string> files;
};

std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Hostile {
    std::string name;
    std::map<std::string, std::string> files;  // "main.xml" is read
    std::string error;                         // what the error line says
};

std::vector<Hostile> hostileFiles() {
    std::vector<Hostile> cases;
    cases.push_back({"deep nesting", {{"main.xml", repeat("<a>", 100000) + repeat("</a>", 100000)}},
                     "reading of main.xml stopped: elements nested deeper than 256"});
    {
        // Each file includes the next three times, 17 files deep: 3^16 readings.
        std::map<std::string, std::string> files;
        for (int i = 0; i < 17; ++i) {
            const std::string next = "<include path=\"f" + std::to_string(i + 1) + ".xml\"/>";
            files[i == 0 ? "main.xml" : "f" + std::to_string(i) + ".xml"] = "<x/>" + repeat(next, 3);
        }
        cases.push_back({"include fan-out", files, "stopped: more than 1000 included files"});
    }
    {
        // Each key one shorter than the one before, each replaced by ten copies of the next:
        // the text would grow tenfold per key.
        std::string chars, to;
        for (int k = 12; k >= 2; --k) {
            if (!chars.empty()) {
                chars += ';';
                to += ';';
            }
            chars += std::string(static_cast<std::size_t>(k), 'a');
            to += repeat(std::string(static_cast<std::size_t>(k - 1), 'a'), 10);
        }
        cases.push_back({"replacement chain",
                         {{"main.xml", "<replacement chars=\"" + chars + "\" to=\"" + to + "\" attrs=\"v\"/><e v=\"" +
                                           std::string(12, 'a') + "\"/>"}},
                         "reading of main.xml stopped: text replacements making more than 8388608 bytes"});
    }
    {
        // One entity of 60 KB used 200 times in one text: 12 MB from a 60 KB file.
        const std::string big = std::string(60000, 'x');
        cases.push_back({"entity text",
                         {{"main.xml", "<replacement entity=\"e\" to=\"" + big + "\"/><t>" + repeat("&e;", 200) + "</t>"}},
                         "reading of main.xml stopped: a text of more than 8388608 bytes"});
    }
    cases.push_back({"many elements", {{"main.xml", repeat("<a/>", 1000001)}},
                     "reading of main.xml stopped: more than 1000000 elements"});
    {
        // One element of 200,000 attributes (2.3 MB): the tokenizer compares each with all before it.
        std::string tag = "<a";
        for (int i = 0; i < 200000; ++i) tag += " a" + std::to_string(i) + "=\"1\"";
        cases.push_back({"many attributes", {{"main.xml", "<ok/>" + tag + "/>"}},
                         "reading of main.xml stopped: an element with more than 512 attributes"});
        // The same in an included file, met in a later step of the reading.
        cases.push_back({"many attributes included",
                         {{"main.xml", repeat("<b x=\"1\"/>", 2000) + "<include path=\"big.xml\"/>"}, {"big.xml", tag + "/>"}},
                         "reading of main.xml (in big.xml) stopped: an element with more than 512 attributes"});
    }
    return cases;
}

// What counts as an attribute: "=" inside a tag, outside its quotes; text, comments, CDATA,
// processing instructions and declarations hold any number of them.
TEST(SAXParserLimitsTest, AttributesAreCountedPerTagOutsideQuotesAndComments) {
    std::string atLimit = "<a";
    for (int i = 0; i < SAXParser::MAX_ATTRIBUTES; ++i) atLimit += " a" + std::to_string(i) + "='x=y'";
    atLimit += "/>";
    const std::string many = repeat("=", 2000);
    struct Case {
        const char* what;
        std::string file;
        bool read;
    };
    const std::vector<Case> cases = {
        {"at the limit, values holding =", atLimit, true},
        {"many tags at the limit", repeat(atLimit, 20), true},
        {"text", "<t>" + many + "</t>", true},
        {"comment", "<!-- " + many + " > - > --><a b=\"1\"/>", true},
        {"CDATA", "<t><![CDATA[" + many + " ]> ]]></t>", true},
        {"instruction", "<?pi " + many + " > ?><a/>", true},
        {"a value with > and =", "<a v=\"" + many + ">\" w='" + many + "'/>", true},
        {"one past the limit", atLimit.substr(0, atLimit.size() - 2) + " last=\"1\"/>", false},
    };
    for (const auto& c : cases) {
        kq::test::LogCapture log;
        Counter counter;
        SAXParser parser;
        EXPECT_EQ(parser.parse(source(c.file, "tags.xml"), counter), c.read) << c.what << "\n" << log.text();
        if (!c.read) {
            EXPECT_THAT(log.text(), HasSubstr("stopped: an element with more than 512 attributes")) << c.what;
        }
    }
}

TEST(SAXParserLimitsTest, HostileFilesStopWithAnErrorLineQuicklyAndSmall) {
    for (const Hostile& c : hostileFiles()) {
        SCOPED_TRACE(c.name);
        kq::test::LogCapture log;
        Counter counter;
        counter.files = c.files;
        SAXParser parser;
        bool read = true;
        const kq::test::Cost cost = kq::test::measure([&] { read = parser.parse(source(c.files.at("main.xml"), "main.xml"), counter); });
        EXPECT_FALSE(read);
        EXPECT_THAT(log.text(), HasSubstr(c.error));
        EXPECT_LT(cost.seconds, kq::test::kHostileSeconds);
        EXPECT_LT(cost.peakGrowthMB, kq::test::kHostileMB);
        EXPECT_LE(counter.elements, SAXParser::MAX_ELEMENTS);
    }
}

TEST(SAXParserLimitsTest, LimitsCountTheWholeReadingAndResetForTheNext) {
    Counter counter;
    // 255 levels here and two more in the included file pass the depth limit together.
    counter.files["inner.xml"] = "<b><c/></b>";
    const std::string outer = repeat("<a>", 254) + "<include path=\"inner.xml\"/>" + repeat("</a>", 254);
    SAXParser parser;
    {
        kq::test::LogCapture log;
        EXPECT_FALSE(parser.parse(source(outer, "outer.xml"), counter));
        EXPECT_THAT(log.text(), HasSubstr("reading of outer.xml (in inner.xml) stopped: elements nested deeper than 256"));
    }
    // The next reading with the same reader starts afresh: 256 levels are read.
    counter.elements = 0;
    const std::string deepest = repeat("<a>", 256) + repeat("</a>", 256);
    kq::test::LogCapture log;
    EXPECT_TRUE(parser.parse(source(deepest, "deepest.xml"), counter));
    EXPECT_EQ(counter.elements, 256);
    EXPECT_EQ(log.text(), "");
}

TEST(SAXParserLimitsTest, ReplacementsBelowTheLimitStillApply) {
    Counter counter;
    SAXParser parser;
    kq::test::LogCapture log;
    // Tenfold growth three times over stays far below the limit.
    const std::string file = "<replacement chars=\"aaa;aa\" to=\"aaaaaaaaaaaaaaaaaaaa;bbbbbbbbbb\" attrs=\"v\"/><e v=\"aaa\"/>";
    EXPECT_TRUE(parser.parse(source(file, "small.xml"), counter));
    EXPECT_EQ(parser.replace("aaa"), std::string(100, 'b'));
    EXPECT_EQ(log.text(), "");
}

}  // namespace
