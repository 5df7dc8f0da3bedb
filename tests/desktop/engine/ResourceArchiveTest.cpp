/*
 * Tests the read-only archive of named byte ranges: first its lookup rules on small hand-made
 * entries, then the contents of the archive packaged with the program. The packaged members are
 * decoded with the real consumers, the PNG decoder, the SAX parser and the engine's font manager,
 * so a damaged or missing member shows up here and not at run time. Two small helpers stand in for
 * program parts: a SAX handler that resolves includes from the archive, and a font service that
 * records its requests. The last test installs process-wide services and resets them at its end.
 */
#include "desktop/engine/ResourceArchive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "desktop/core/PngDecoder.h"
#include "desktop/engine/DataManager.h"
#include "engine/engine/DataManager.h"
#include "engine/engine/DataRes.h"
#include "engine/engine/FontManager.h"
#include "engine/xml/Attributes.h"
#include "engine/xml/SAXHandler.h"
#include "engine/xml/SAXParser.h"
#include "headless/FakeFont.h"
#include "headless/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace kq::desktop::engine {
namespace {

using ::testing::HasSubstr;

// Keeps nullopt apart from an empty string, because an archive may hold a member of zero bytes and
// that is not the same as a missing one.
std::optional<std::string> text(const std::optional<std::span<const uint8_t>>& bytes) {
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

TEST(ResourceArchiveTest, FindsOnlyRootedExactNames) {
    // The members are given out of order on purpose; names() below must return them sorted.
    const ResourceArchive::Entry entries[] = {
        {"logo.png", "L", 1}, {"fonts/hud.ttf", "HUD", 3}, {"empty", "", 0}};
    const ResourceArchive archive(entries);

    struct Case {
        const char* path;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"/logo.png", "L"},
        {"/fonts/hud.ttf", "HUD"},
        {"/empty", ""},
        {"logo.png", std::nullopt},         // not anchored at the root
        {"//logo.png", std::nullopt},       // a name that already started with "/"
        {"/LOGO.PNG", std::nullopt},        // case-sensitive
        {"/fonts", std::nullopt},           // folders are not members
        {"/fonts/", std::nullopt},
        {"/fonts//hud.ttf", std::nullopt},  // no path clean-up
        {"/./logo.png", std::nullopt},
        {"/", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // find takes a path with exactly one leading slash and compares the rest byte for byte,
        // while member, used further down, takes the bare name.
        EXPECT_EQ(text(archive.find(c.path)), c.found) << c.path;
    }
    EXPECT_EQ(archive.names(), (std::vector<std::string>{"empty", "fonts/hud.ttf", "logo.png"}));
}

TEST(ResourceArchiveTest, ARepeatedNameKeepsTheFirstMember) {
    // Must exist before the archive is built, since the warning about the repeated name is written
    // during construction.
    test::LogCapture log;
    const ResourceArchive::Entry entries[] = {{"a", "first", 5}, {"b", "b", 1}, {"a", "second", 6}};
    const ResourceArchive archive(entries);
    EXPECT_EQ(text(archive.member("a")), "first");
    // The repeated name counts once: three entries, two members.
    EXPECT_EQ(archive.size(), 2u);
    EXPECT_THAT(log.text(), HasSubstr("member a occurs more than once"));
}

// ---- the packaged archive -------------------------------------------------------------------

const ResourceArchive& packaged() { return ResourceArchive::packaged(); }

TEST(PackagedArchiveTest, HoldsEveryFileThePartsRelyOn) {
    for (const char* name :
         {"sysbtn.png", "logo.png", "icon/icon.png", "icon/icon_ru.png", "fonts/sys.black.xml",
          "fonts/sys.white.xml", "fonts/heavy.ttf", "fonts/hud.ttf", "fonts/hud_clicks.ttf",
          "fonts/hud_monospaced.ttf", "fonts/LICENSE-DejaVu.txt"}) {
        // member returns a view and no copy, so the size check costs nothing even for the font
        // files.
        const auto bytes = packaged().member(name);
        ASSERT_TRUE(bytes.has_value()) << name;
        EXPECT_GT(bytes->size(), 0u) << name;
    }
}

TEST(PackagedArchiveTest, ImagesDecodeWithTheirLayout) {
    struct Case {
        const char* name;
        int w, h;
    };
    // The button sheet is 3 columns by 2 rows of 24 x 48 frames.
    for (const Case& c : {Case{"sysbtn.png", 72, 96}, Case{"logo.png", 256, 128},
                          Case{"icon/icon.png", 32, 32}, Case{"icon/icon_ru.png", 32, 32}}) {
        const auto bytes = packaged().member(c.name);
        ASSERT_TRUE(bytes.has_value()) << c.name;
        const auto image = core::PngDecoder::decode(*bytes, c.name);
        ASSERT_NE(image, nullptr) << c.name;
        // The size is part of the contract for the button sheet: 72 / 3 columns gives 24 and 96 /
        // 2 rows gives 48, and another size would shift the frames.
        EXPECT_EQ(image->getWidth(), c.w) << c.name;
        EXPECT_EQ(image->getHeight(), c.h) << c.name;
        // Transparent corners and an opaque middle: alpha survived the round trip.
        EXPECT_EQ(image->getRGB(0, 0) >> 24, 0u) << c.name;
        // A quarter of the height, not half, because of the button sheet: x = 36 and y = 24 is the
        // centre of the middle frame in the top row, while y = 48 would fall on the border between
        // the two rows. The shift by 24 leaves the alpha byte alone.
        EXPECT_EQ(image->getRGB(c.w / 2, c.h / 4) >> 24, 0xFFu) << c.name;
    }
}

TEST(PackagedArchiveTest, FontsAreTrueTypeFilesOfTheirFamily) {
    struct Case {
        const char* name;
        const char* family;
    };
    for (const Case& c : {Case{"fonts/heavy.ttf", "DejaVu Sans Bold"},
                          Case{"fonts/hud.ttf", "DejaVu Sans"},
                          Case{"fonts/hud_clicks.ttf", "DejaVu Sans Bold"},
                          Case{"fonts/hud_monospaced.ttf", "DejaVu Sans Mono"}}) {
        const auto bytes = text(packaged().member(c.name));
        ASSERT_TRUE(bytes.has_value()) << c.name;
        // The length is passed because the signature contains zero bytes; built from the bare
        // literal, the string would end at the first one and be empty.
        EXPECT_EQ(bytes->substr(0, 4), std::string("\x00\x01\x00\x00", 4)) << c.name;
        EXPECT_THAT(*bytes, HasSubstr(c.family)) << c.name;
    }
    EXPECT_THAT(*text(packaged().member("fonts/LICENSE-DejaVu.txt")),
                HasSubstr("License: bitstream-vera"));
}

// Counts elements; an included file comes from the archive, as the program finds it.
class ElementCounter : public xml::SAXHandler {
public:
    void startElement(const std::string&, xml::Attributes&) override { ++elements; }
    // Returning nullopt tells the parser that the include does not exist. The bytes are copied
    // into the stream, and their exact count goes along with the name.
    std::optional<xml::InputSource> getResource(const std::string& name) override {
        const auto bytes = packaged().member(name);
        if (!bytes) {
            return std::nullopt;
        }
        auto stream = std::make_unique<std::istringstream>(
            std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        return xml::InputSource{std::move(stream), static_cast<int64_t>(bytes->size()), name};
    }
    int elements = 0;
};

// Whatever lands in the archive later is checked too: every picture decodes, every XML file
// (with the files it includes) reads without an error and holds an element.
TEST(PackagedArchiveTest, EveryPictureAndXmlMemberReads) {
    auto ends = [](const std::string& name, std::string_view ext) {
        // Strictly longer than the extension, so a member named just ".png" would not count as a
        // picture.
        return name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
    };
    int pictures = 0;
    int documents = 0;
    for (const std::string& name : packaged().names()) {
        // A fresh capture for each member, so that an error line is blamed on the name that caused
        // it.
        test::LogCapture log;
        if (ends(name, ".png")) {
            EXPECT_NE(core::PngDecoder::decode(*packaged().member(name), name), nullptr) << name;
            ++pictures;
        } else if (ends(name, ".xml")) {
            ElementCounter counter;
            // The document itself is opened through getResource too, so it and its includes take
            // the same way out of the archive.
            EXPECT_TRUE(xml::SAXParser().parse(*counter.getResource(name), counter)) << name;
            EXPECT_GT(counter.elements, 0) << name;
            ++documents;
        }
        // Catches a decoder or parser that logs an error and still returns a result.
        EXPECT_EQ(log.lines('E'), std::vector<std::string>()) << name;
    }
    // Lower bounds, so that the archive may grow; they keep the loop from passing when names()
    // comes back empty or the extensions no longer match.
    EXPECT_GE(pictures, 4);
    EXPECT_GE(documents, 2);
}

// A font service that keeps what each "sysfont" element asked for.
class RecordingFonts : public ::kq::engine::FontManager {
public:
    SystemFontPtr getSystemFont() override { return std::make_shared<test::FakeFont>(); }
    SystemFontPtr getSystemFont(const xml::Attributes& record,
                                const ::kq::engine::DataResPtr&) override {
        // Copies the values, since the attributes belong to the caller and are only lent for the
        // call.
        records.push_back(record.values());
        return std::make_shared<test::FakeFont>();
    }
    std::vector<xml::Attributes::Values> records;
};

TEST(PackagedArchiveTest, SystemFontDescriptionsReachTheFontService) {
    // The data manager gets an empty folder beside the archive, so the descriptions can only come
    // from the packaged members.
    test::TempFolder empty;
    ::kq::engine::DataManager::Init(std::make_shared<DataManager>(packaged(), empty.path()));
    // Kept here as well as in the engine, so that the records can be read after the lookups. The
    // earlier font manager is reset first and the "fonts" folder given last, which lets the plain
    // name "sys.black" resolve to fonts/sys.black.xml.
    const auto fonts = std::make_shared<RecordingFonts>();
    ::kq::engine::FontManager::Reset();
    ::kq::engine::FontManager::Init(fonts);
    ::kq::engine::FontManager::Init(std::make_shared<::kq::engine::DataRes>("fonts"));

    EXPECT_NE(::kq::engine::FontManager::get("sys.black"), nullptr);
    EXPECT_NE(::kq::engine::FontManager::get("sys.white"), nullptr);
    ASSERT_EQ(fonts->records.size(), 2u);
    // The attributes arrive as the raw text of the XML, neither parsed nor filled with defaults:
    // the white font names no border colour, and none appears in its record.
    EXPECT_EQ(fonts->records[0], (xml::Attributes::Values{{"color", "0xFF000000"},
                                                          {"size", "16"},
                                                          {"border", "true"},
                                                          {"border.hardness", "1"},
                                                          {"border.color", "0xFFFFFFFF"}}));
    EXPECT_EQ(fonts->records[1], (xml::Attributes::Values{{"color", "0xFFFFFFFF"},
                                                          {"size", "16"},
                                                          {"border", "true"},
                                                          {"border.hardness", "3"}}));
    ::kq::engine::FontManager::Reset();
    ::kq::engine::DataManager::Reset();
}

}  // namespace
}  // namespace kq::desktop::engine
