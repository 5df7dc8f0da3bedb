#include "desktop/media/Synthesizer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogCapture.h"

namespace kq::desktop::media {
namespace {

TEST(SynthesizerLog, ALibraryErrorRepeatedForEveryEventOfAFloodIsLoggedOnce) {
    test::LogCapture log;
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
    EXPECT_LE(log.lines('W').size(), Synthesizer::MAX_LIBRARY_ERRORS);
    EXPECT_GE(log.lines('W').size(), 1u);
}

}  // namespace
}  // namespace kq::desktop::media
