/*
 * Floods the synthesizer's two static log entry points and counts the lines that reach a
 * LogCapture, so that a noisy library cannot swamp the log. Errors are told apart by their text,
 * warnings by their text with the numbers taken out.
 */
#include "desktop/media/Synthesizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/LogCapture.h"

namespace kq::desktop::media {
namespace {

TEST(SynthesizerLog, ALibraryErrorRepeatedForEveryEventOfAFloodIsLoggedOnce) {
    test::LogCapture log;
    // The two texts alternate, so remembering just the previous one would not be enough to pass.
    for (int i = 0; i < 100000; ++i) {
        Synthesizer::libraryError("test flood: Ringbuffer full, try increasing synth.polyphony!");
        Synthesizer::libraryError("test flood: another text");
    }
    const auto lines = log.lines('W');
    ASSERT_EQ(lines.size(), 2u) << log.text();
    EXPECT_NE(lines[0].find("Ringbuffer full"), std::string::npos);
    EXPECT_NE(lines[1].find("another text"), std::string::npos);
    // Distinct texts without end are bounded too.
    log.clear();
    for (int i = 0; i < 10000; ++i) {
        Synthesizer::libraryError("test flood: note " + std::to_string(i));
    }
    // Here each text is new, so only the cap can hold the count down.
    EXPECT_LE(log.lines('W').size(), Synthesizer::MAX_LIBRARY_ERRORS);
    EXPECT_GE(log.lines('W').size(), 1u);
}

TEST(SynthesizerLog, LibraryWarningsAreDebugLinesCountedByKind) {
    test::LogCapture log;
    for (int i = 0; i < 100000; ++i) {
        Synthesizer::libraryWarning("test flood: no voice for channel " + std::to_string(i % 16) + ", key " +
                                    std::to_string(i % 128));
    }
    // The first warning is logged at once; the rest wait for reportLibraryLines().
    EXPECT_EQ(log.lines('D').size(), 1u) << log.text();
    Synthesizer::reportLibraryLines();
    // Other tests' synthesizer lines may be counted too.
    std::vector<std::string> lines;
    for (const auto& line : log.lines('D')) {
        if (line.find("test flood") != std::string::npos) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 2u) << log.text();
    // 100,000 warnings less the one already logged. Digits become #, so all channels and keys fall
    // into one kind.
    EXPECT_EQ(lines[1], "[D] : FluidSynth : … 99,999 more: synthesizer warnings (test flood: no voice for channel #, key #)");
}

}  // namespace
}  // namespace kq::desktop::media
