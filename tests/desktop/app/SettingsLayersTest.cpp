/*
 * Checks how settings from the packaged file, the user's config.ini and the command line are
 * merged, and what happens to values that fail their check. The fixture points APPDATA at a
 * temporary folder, writes a user file there, reads the packaged layer and then the user layer,
 * and captures the log. Tests compare three results: the merged value, the user layer that
 * saveUser writes back, and the error lines naming what was dropped. The last test covers the size
 * of the game area against the display.
 */
#include "desktop/app/SettingsLayers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "desktop/app/SettingCheck.h"
#include "desktop/engine/Storage.h"
#include "engine/screen/ScreenTypes.h"
#include "headless/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace kq::desktop::app {
namespace {

using kq::screen::ScreenTypes;

class SettingsLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The user file is looked up under APPDATA, so the tests read and write in the temporary
        // folder and leave the real settings alone.
        env.set("APPDATA", folder.path());
        std::filesystem::create_directories(folder / "KQ-App");
        // Registered so that the check of the screen key accepts this name; the factory may return
        // an empty pointer because no test here opens the screen. TearDown removes it again, since
        // the registry is shared by the whole process.
        ScreenTypes::add("test.start", [] { return std::shared_ptr<screen::Screen>(); });
    }
    void TearDown() override { ScreenTypes::remove("test.start"); }
    void writeUser(const std::string& text) const {
        test::TempFolder::writeFile(folder / "KQ-App/config.ini", text);
    }
    // The packaged layer of a game: every checked key with a good value.
    void read(SettingsLayers& layers) const {
        layers.readPackaged([](xml::Attributes& cfg) {
            cfg.set("w", "1024");
            cfg.set("h", "768");
            cfg.set("frame.time", "30");
            cfg.set("fullscreen", "true");
            cfg.set("screen", "test.start");
            cfg.set("title", "Club");
        });
        layers.readUser();
    }
    // The same with `line` as the whole user file, the log cleared first.
    void readWithUserLine(SettingsLayers& layers, const std::string& line) {
        log.clear();
        writeUser(line + "\n");
        read(layers);
    }
    std::vector<std::string> errorsNaming(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& line : log.lines('E')) {
            if (line.find(part) != std::string::npos) out.push_back(line);
        }
        return out;
    }

    // Members are destroyed in reverse order, so the environment object goes before the folder
    // that its APPDATA names.
    test::TempFolder folder;
    test::ScopedEnv env;
    test::LogCapture log;
};

TEST_F(SettingsLayersTest, ABadUserValueIsDroppedNamedWithTheValueUsedAndNotKeptForSaving) {
    struct Case {
        std::string line;
        std::string key;
        std::string kept;  // the merged value after the drop
    };
    // Covers text, empty, out of range, too long for a 64-bit integer, hexadecimal, fractional and
    // unregistered values. An empty kept means that no layer gives the key, as for
    // render.fcut.min.
    const std::vector<Case> cases = {
        {"h=abc", "h", "768"},
        {"h=", "h", "768"},
        {"w=100000", "w", "1024"},
        {"w=-5", "w", "1024"},
        {"w=99999999999999999999999", "w", "1024"},
        {"h=0x7fffffff", "h", "768"},
        {"frame.time=999999999", "frame.time", "30"},
        {"frame.time=0", "frame.time", "30"},
        {"frame.time=1.5", "frame.time", "30"},
        {"screen=NoSuchScreen", "screen", "test.start"},
        {"screen=", "screen", "test.start"},
        {"render.fcut.min=-7", "render.fcut.min", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SettingsLayers layers;
        readWithUserLine(layers, c.line);
        EXPECT_EQ(layers.merged().getValue(c.key).value_or(""), c.kept);
        // Gone from the user layer too, not just outvoted in the merge; otherwise saveUser would
        // write the bad value back.
        EXPECT_FALSE(layers.user().hasValue(c.key));
        const auto lines = errorsNaming("config.ini in the user folder: " + c.line);
        ASSERT_EQ(lines.size(), 1u);
        // With no lower layer to fall back on, the message names the built-in value, or "none"
        // where there is none. For h=abc it ends in ", 768 used", from the packaged layer.
        const std::string used = c.kept.empty() ? SettingCheck::builtIn(c.key).value_or("none") : c.kept;
        EXPECT_NE(lines[0].find(", " + used + " used"), std::string::npos) << lines[0];
        layers.saveUser();
        const std::string saved = test::TempFolder::readFile(folder / "KQ-App/config.ini");
        EXPECT_EQ(saved.find(c.line), std::string::npos) << saved;
    }
}

// A user file stuffed with keys the program does not read keeps its known keys and a bounded
// share of the others: what the shutdown writes back cannot grow past that, run after run.
TEST_F(SettingsLayersTest, KeysTheProgramDoesNotReadAreKeptForSavingOnlyUpToABound) {
    struct Case {
        const char* name;
        std::size_t others;
        std::size_t valueBytes;
        std::size_t kept;
    };
    // The byte bound counts key and value without the "=" and the line end: "a00000" is 6 bytes
    // and the value 200, so each entry takes 206.
    const std::size_t byBytes = SettingsLayers::MAX_OTHER_BYTES / (6 + 200);
    for (const auto& c : {Case{"a few", 3, 1, 3}, Case{"many", 5000, 1, SettingsLayers::MAX_OTHER_KEYS},
                          Case{"long values", 1000, 200, byBytes}}) {
        SCOPED_TRACE(c.name);
        // Sorted before the known keys, which must all be taken whatever precedes them.
        std::string text;
        for (std::size_t i = 0; i < c.others; ++i) {
            char key[32];
            // Zero padding keeps each key at 6 bytes, which the division above relies on.
            std::snprintf(key, sizeof key, "a%05zu", i);
            text += std::string(key) + "=" + std::string(c.valueBytes, 'v') + "\n";
        }
        text += "h=700\nprofile=Ann\nfullscreen=false\n";
        SettingsLayers layers;
        log.clear();
        writeUser(text);
        read(layers);
        EXPECT_EQ(layers.merged().getValue("h"), std::optional<std::string>("700"));
        EXPECT_EQ(layers.user().getValue("profile"), std::optional<std::string>("Ann"));
        EXPECT_EQ(layers.user().getValue("fullscreen"), std::optional<std::string>("false"));
        // The 3 are h, profile and fullscreen, which do not count towards the bound.
        EXPECT_EQ(layers.user().values().size(), c.kept + 3);
        // One warning covers the whole surplus, so thousands of dropped keys cannot flood the log.
        EXPECT_EQ(log.lines('W').size(), c.kept == c.others ? 0u : 1u) << log.text();
        layers.saveUser();
        // Loaded back from disk, so the bound is shown to hold for the file itself and not just in
        // memory.
        desktop::engine::Properties saved;
        ASSERT_TRUE(desktop::engine::Storage::load("config.ini", saved));
        EXPECT_EQ(saved.size(), c.kept + 3);
    }
}

// An odd boolean is no error, unlike an odd number: whatever is not "true" in some letter case
// reads as false, and the entry stays in the user layer.
TEST_F(SettingsLayersTest, BooleansAreTrueOnlyForTrueAndLogLevelsAreTheLettersTheyHold) {
    struct Case {
        std::string line;
        std::string key;
        bool value;
    };
    const std::vector<Case> booleans = {
        {"fullscreen=maybe", "fullscreen", false}, {"fullscreen=TRUE", "fullscreen", true},
        {"fullscreen=1", "fullscreen", false},     {"render.quality=tRuE", "render.quality", true},
        {"render.aliasing=", "render.aliasing", false},
    };
    for (const auto& c : booleans) {
        SCOPED_TRACE(c.line);
        SettingsLayers layers;
        readWithUserLine(layers, c.line);
        // The default passed is the opposite of the expected value, so a key that went missing
        // would fail here.
        EXPECT_EQ(layers.merged().get(c.key, !c.value), c.value);
        EXPECT_TRUE(layers.user().hasValue(c.key));
        EXPECT_TRUE(log.lines('E').empty()) << log.text();
    }
    log.clear();
    writeUser("log.level=n,W\n");
    SettingsLayers layers;
    read(layers);
    EXPECT_TRUE(log.lines('E').empty()) << log.text();
    // Lower case is raised and the comma stays; with true, a D is added straight after the last
    // letter.
    EXPECT_EQ(layers.logLevels(false), "N,W");
    EXPECT_EQ(layers.logLevels(true), "N,WD");
}

TEST_F(SettingsLayersTest, ADroppedBooleanNamesTheValueTheProgramUses) {
    // debug from the user file is dropped; the line says what is used in its place.
    writeUser("debug=true\n");
    SettingsLayers layers;
    read(layers);
    // The packaged layer of the fixture has no debug, so the value named is the built-in one.
    EXPECT_EQ(errorsNaming("debug=true dropped (not taken from the user file), false used").size(), 1u);
    // The program's own defaults, as it reads them when no layer gives one.
    EXPECT_EQ(SettingCheck::builtIn("fullscreen"), std::optional<std::string>("true"));
    EXPECT_EQ(SettingCheck::builtIn("debug"), std::optional<std::string>("false"));
}

TEST_F(SettingsLayersTest, GoodUserValuesWinAndHostOnlyKeysAreNeverTakenFromTheUserFile) {
    writeUser("h=700\nframe.time=16\nfullscreen=FALSE\nscreen=test.start\ndebug=false\n"
              "log.to.file=true\nprofile.dir=../../x\ntitle=Other\nunknown=kept\n");
    SettingsLayers layers;
    read(layers);
    // Values are merged as written: FALSE keeps its capitals. title stays Club because the user's
    // Other is refused, while a key the program does not know passes through.
    const std::vector<std::pair<std::string, std::string>> merged = {
        {"h", "700"}, {"frame.time", "16"}, {"fullscreen", "FALSE"}, {"unknown", "kept"},
        {"title", "Club"}, {"w", "1024"}};
    for (const auto& [key, value] : merged) {
        EXPECT_EQ(layers.merged().getValue(key).value_or("-"), value) << key;
    }
    // Refused for the key and not for the value: debug=false is dropped although it equals the
    // built-in value.
    for (const std::string key : {"debug", "log.to.file", "profile.dir", "title"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(layers.user().hasValue(key));
        EXPECT_EQ(errorsNaming(": " + key + "=").size(), 1u);
    }
    // The packaged layer does not set these two, so after the drop no layer has them.
    EXPECT_FALSE(layers.merged().hasValue("debug"));
    EXPECT_FALSE(layers.merged().hasValue("profile.dir"));
    // Exactly the four refused keys; the good values and the unknown key log no error.
    EXPECT_EQ(log.lines('E').size(), 4u);
}

TEST_F(SettingsLayersTest, BadPackagedAndCommandLineValuesFallBackLayerByLayer) {
    SettingsLayers layers;
    // The arguments come first, yet the message for w=wide names 1024, which is known only after
    // readPackaged. A bad argument therefore cannot be reported while it is being parsed.
    layers.parseArguments({"w=wide", "h=500", "frame.time=-1"}, nullptr);
    layers.readPackaged([](xml::Attributes& cfg) {
        cfg.set("w", "1024");
        cfg.set("h", "tall");
        cfg.set("frame.time", "20");
    });
    EXPECT_EQ(layers.merged().get("w", int32_t{0}), 1024);
    EXPECT_EQ(layers.merged().get("h", int32_t{0}), 500);
    EXPECT_EQ(layers.merged().get("frame.time", int64_t{0}), 20);
    // Names what the packaged layer itself falls back to, the built-in 600, even though the
    // command line's 500 wins in the merge.
    EXPECT_EQ(errorsNaming("packaged config.ini: h=tall dropped (not a whole number), 600 used").size(), 1u);
    EXPECT_EQ(errorsNaming("command line: w=wide dropped (not a whole number), 1024 used").size(), 1u);
    EXPECT_EQ(errorsNaming("command line: frame.time=-1 dropped").size(), 1u);
}

TEST_F(SettingsLayersTest, RandomBytesAsTheUserFileLeaveEveryCheckedValueGood) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::string bytes(4096, '\0');
        for (auto& b : bytes) b = static_cast<char>(random());
        // Some lines that look like settings, as a damaged file would still have.
        bytes += "\nh=\x01\xfe\nw=1e9\nscreen=\xff\n";
        writeUser(bytes);
        SettingsLayers layers;
        read(layers);
        for (const std::string key : {"w", "h", "frame.time", "fullscreen", "screen", "log.level"}) {
            // A key may be absent, as the packaged layer gives no log.level; one that is present
            // must pass its own check.
            if (auto value = layers.merged().getValue(key)) {
                EXPECT_FALSE(SettingCheck::problem(key, *value)) << key << "=" << *value;
            }
        }
        EXPECT_EQ(layers.merged().get("w", int32_t{0}), 1024);
        EXPECT_EQ(layers.merged().get("h", int32_t{0}), 768);
        EXPECT_EQ(layers.merged().getValue("screen").value_or(""), "test.start");
    }
}

TEST(SettingsGameArea, AnAreaTheDisplayCannotShowFallsBackToTheLowerLayersThenTheBuiltIn) {
    struct Case {
        int32_t displayW, displayH;
        int32_t w, h;
        bool fits;
    };
    // The area may be up to four times the display in each direction: 800 x 600 allows 3200 x 2400
    // and refuses one pixel more. Without a display, 16384 is the largest side accepted, and 63 is
    // too narrow even on a large display.
    const std::vector<Case> cases = {
        {1280, 1024, 1024, 768, true},
        {1280, 720, 1024, 768, true},  // shown scaled down
        {800, 600, 3200, 2400, true},
        {800, 600, 3201, 2400, false},
        {800, 600, 3200, 2401, false},
        {0, 0, 16384, 16384, true},  // no display known: only the fixed range
        {0, 0, 16385, 600, false},
        {1280, 1024, 63, 600, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingCheck::fitsDisplay(c.w, c.h, c.displayW, c.displayH), c.fits)
            << c.w << "x" << c.h << " on " << c.displayW << "x" << c.displayH;
    }
    test::LogCapture log;
    SettingsLayers layers;
    layers.parseArguments({"w=4000", "h=3000"}, nullptr);
    layers.readPackaged([](xml::Attributes& cfg) {
        cfg.set("w", "1024");
        cfg.set("h", "768");
    });
    EXPECT_EQ(layers.gameArea(1920, 1080), (std::pair<int32_t, int32_t>{4000, 3000}));
    // 4000 x 3000 is within four times 1920 x 1080 but beyond the 3200 x 2400 that an 800 x 600
    // display allows. The single error line comes from this call; the one that fitted logged none.
    EXPECT_EQ(layers.gameArea(800, 600), (std::pair<int32_t, int32_t>{800, 600}));
    EXPECT_EQ(log.lines('E').size(), 1u);
    EXPECT_NE(log.text().find("game area 4000x3000 cannot be shown on a 800x600 display, 800x600 used"),
              std::string::npos);
}

}  // namespace
}  // namespace kq::desktop::app
