/*
 * Checks that a Log::Cause writes the first report of a repeated fault in full, holds back the
 * later ones and writes their number when it is reported or destroyed. The captured lines are
 * compared whole, so an additional line fails a test. Where the closing line matters, the cause
 * lives in an inner block and the check follows the block, because the destructor writes that
 * line.
 */
#include "engine/core/LogCause.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "headless/LogCapture.h"

using kq::core::Log;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// The type's name is the source shown in the expected lines, so renaming it breaks them.
struct Font : kq::core::Object {};

TEST(LogCauseTest, CountsAreWrittenWithDigitGroups) {
    // 999 and 1000 lie on either side of the first separator; the negative case shows that the
    // sign does not count as a digit.
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "0"}, {7, "7"}, {999, "999"}, {1000, "1,000"}, {6584, "6,584"},
        {1362077, "1,362,077"}, {-12345, "-12,345"}};
    for (const auto& [count, text] : cases) EXPECT_EQ(Log::Cause::grouped(count), text) << count;
}

TEST(LogCauseTest, AFaultMetEveryFrameIsWrittenOnceThenCounted) {
    kq::test::LogCapture log;
    const Font font;
    {
        Log::Cause cause("font size out of range");
        // Of 6585 errors the first is written and 6584 are held.
        for (int frame = 0; frame < 6585; ++frame) cause.error(&font, "size " + std::to_string(frame));
        EXPECT_EQ(cause.held(), 6584);
        // One error report: its line and the caller's stack, which starts outside the cause.
        const auto errors = log.lines('E');
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "[E] : Font : Exception : size 0");
        const auto all = log.lines();
        ASSERT_GE(all.size(), 2u);
        EXPECT_THAT(all[1], StartsWith("\tat "));
        EXPECT_THAT(all[1], testing::Not(HasSubstr("Log::Cause")));
        // Leaves the capture empty, so that the check after the block sees only what the
        // destructor writes.
        log.clear();
    }
    // The count at the end of the cause: a plain line, no stack.
    EXPECT_THAT(log.lines(), ElementsAre("[E] : Font : … 6,584 more: font size out of range"));
}

TEST(LogCauseTest, AReportStartsOverAndNothingHeldWritesNothing) {
    kq::test::LogCapture log;
    Log::Cause cause("duplicate entries in de.xml");
    cause.report();
    EXPECT_TRUE(log.lines().empty());
    cause.warning("Locale", "duplicate entry 'a'");
    // The single warning was already written and none is held, so this adds no line but still
    // starts the cause over: 'b' is written in full again.
    cause.report();
    EXPECT_THAT(log.lines(), ElementsAre("[W] : Locale : duplicate entry 'a'"));
    log.clear();
    cause.warning("Locale", "duplicate entry 'b'");
    cause.warning("Locale", "duplicate entry 'c'");
    cause.warning("Locale", "duplicate entry 'd'");
    // 'b' was written, 'c' and 'd' were held, hence "2 more". After this 'e' counts as a first one
    // again, and its empty source leaves no gap in the line.
    cause.report();
    cause.warning({}, "duplicate entry 'e'");
    EXPECT_THAT(log.lines(), ElementsAre("[W] : Locale : duplicate entry 'b'",
                                         "[W] : Locale : … 2 more: duplicate entries in de.xml",
                                         "[W] : duplicate entry 'e'"));
    EXPECT_EQ(cause.held(), 0);
}

TEST(LogCauseTest, KindsAreCountedApartAndFurtherKindsTogether) {
    kq::test::LogCapture log;
    {
        // The second argument limits how many kinds are counted apart, here two.
        Log::Cause cause("synthesizer warnings", 2);
        for (int i = 0; i < 3; ++i) {
            // The last argument names the kind, so texts that differ only in their number are
            // counted together.
            cause.debug("FluidSynth", "no voice for note " + std::to_string(i), "no voice for note #");
            cause.debug("FluidSynth", "no preset on channel " + std::to_string(i), "no preset on channel #");
            cause.note("FluidSynth", "a third kind " + std::to_string(i), "a third kind #");
        }
        // A fourth kind joins the third in the common count: 3 notes and 1 error make the "4 more
        // of other kinds". Not even their first reports are written, and the line keeps the level
        // of the notes.
        cause.error("FluidSynth", std::runtime_error("a fourth kind"), "a fourth kind");
    }
    EXPECT_THAT(log.lines(), ElementsAre("[D] : FluidSynth : no voice for note 0",
                                         "[D] : FluidSynth : no preset on channel 0",
                                         "[D] : FluidSynth : … 2 more: synthesizer warnings (no voice for note #)",
                                         "[D] : FluidSynth : … 2 more: synthesizer warnings (no preset on channel #)",
                                         "[N] : FluidSynth : … 4 more of other kinds: synthesizer warnings"));
}

TEST(LogCauseTest, DisabledLevelsAreCountedAlikeAndNothingIsWritten) {
    kq::test::LogCapture log;
    Log::setOptions("NWE");
    Log::Cause cause("events");
    for (int i = 0; i < 5; ++i) cause.debug("Sequencer", "event");
    // Four of five are held although the first was not written either: a disabled level changes
    // the output and not the count.
    EXPECT_EQ(cause.held(), 4);
    cause.report();
    EXPECT_TRUE(log.lines().empty());
}

TEST(LogCauseTest, ThreadsShareOneCauseWithoutLosingACount) {
    kq::test::LogCapture log;
    {
        Log::Cause cause("events of a sound");
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&cause] {
                for (int i = 0; i < 10000; ++i) cause.warning("Mixer", "late event");
            });
        }
        // All threads must end before the block does, since they use the cause by reference. 4 x
        // 10,000 warnings are one line written and 39,999 held.
        for (auto& thread : threads) thread.join();
    }
    EXPECT_THAT(log.lines(), ElementsAre("[W] : Mixer : late event", "[W] : Mixer : … 39,999 more: events of a sound"));
}

}  // namespace
