/*
 * Checks the log's line format, its level options, its stream handling, its error reports and its
 * use from several threads. The log is global state, so the fixture saves the installed streams,
 * sends every level to a string and puts the streams back afterwards. Most tests write a few lines
 * and compare the captured text; the last two run writers in parallel and check that no line is
 * torn and no stream is freed during a write.
 */
#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <climits>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Exception.h"

using kq::core::Log;
using testing::HasSubstr;
using testing::StartsWith;

namespace kq::test {

// These types sit in a named namespace because the tests check how much of a qualified name is
// shown.
struct Menu : core::Object {};
template <class T>
struct Box : core::Object {};

// Throws from a frame of its own, so the report can be checked for it.
[[gnu::noinline]] void throwNumberFormat(const std::string& text) {
    throw core::NumberFormatException("not a number: " + text);
}

}  // namespace kq::test

namespace {

// Lies in an unnamed namespace, so the short name has to drop that part too.
struct Probe : kq::core::Object {};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The line end after the last line gives no additional empty entry, so the size is the number
    // of lines written.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Sends every level to a captured stream and puts back whatever streams were installed.
class LogTest : public testing::Test {
protected:
    void SetUp() override {
        // The common stream and the stream of each level are separate state: a level can be off or
        // redirected, so both are saved before anything changes.
        savedOut_ = Log::getStream();
        for (int32_t level = 0; level < Log::LEVELS; ++level) {
            saved_[level] = Log::getStream(level);
        }
        Log::setStream(captured_);
        // Comes after the stream, because setStream moves only the levels enabled at that time,
        // while this points all four at the new one.
        Log::setOptions("NWED");
    }

    void TearDown() override {
        // The common stream goes back first, since setting it also moves the enabled levels; the
        // loop then gives each level exactly what it had.
        Log::setStream(savedOut_);
        for (int32_t level = 0; level < Log::LEVELS; ++level) {
            Log::setStream(level, saved_[level]);
        }
    }

    std::string text() const { return captured_->str(); }
    std::vector<std::string> lines() const { return splitLines(text()); }
    void clear() { captured_->str({}); }

    // Shared, so that the log can own the stream along with the fixture.
    std::shared_ptr<std::ostringstream> captured_ = std::make_shared<std::ostringstream>();

private:
    Log::Stream savedOut_;
    std::array<Log::Stream, Log::LEVELS> saved_;
};

}  // namespace

// Does without the fixture, which would replace the streams under test. It holds only while no
// earlier test in the process leaves a stream changed.
TEST(LogDefaults, EveryLevelWritesToStandardOutputAtStart) {
    ASSERT_EQ(Log::getStream().get(), &std::cout);
    for (int32_t level = 0; level < Log::LEVELS; ++level) {
        EXPECT_EQ(Log::getStream(level).get(), &std::cout) << "level " << level;
    }
}

TEST_F(LogTest, PlainLinesCarryTagAndShortSourceName) {
    const auto menu = std::make_shared<kq::test::Menu>();
    const std::shared_ptr<kq::test::Menu> noMenu;
    std::weak_ptr<kq::test::Menu> gone;
    {
        // The only owner is a temporary that ends with this statement, so the weak pointer is
        // expired when the log gets it.
        gone = std::make_shared<kq::test::Menu>();
    }
    const kq::core::Object* nullObject = nullptr;
    const Probe probe;

    struct Case {
        // A function and not a finished call, so that the capture can be emptied right before each
        // write.
        std::function<void()> write;
        std::string expected;
    };
    // Covers the ways to name a source: shared, weak and raw pointers, a plain name, and the empty
    // forms of these. An empty source drops its part together with the separator, giving "[N] :
    // a".
    const std::vector<Case> cases = {
        {[] { Log::warning("AudioPlayer not initialized"); }, "[W] : AudioPlayer not initialized"},
        {[&] { Log::note(menu, "closed=true"); }, "[N] : Menu : closed=true"},
        {[&] { Log::note(menu.get(), "raw"); }, "[N] : Menu : raw"},
        {[&] { Log::debug(std::weak_ptr<kq::test::Menu>(menu), "weak"); }, "[D] : Menu : weak"},
        {[&] { Log::note(&probe, "anon"); }, "[N] : Probe : anon"},
        {[] { Log::note(std::make_shared<kq::test::Box<kq::test::Menu>>(), "t"); },
         "[N] : Box<kq::test::Menu> : t"},
        {[&] { Log::note(nullObject, "a"); }, "[N] : a"},
        {[&] { Log::warning(noMenu, "b"); }, "[W] : b"},
        {[&] { Log::debug(gone, "c"); }, "[D] : c"},
        {[] { Log::note(nullptr, "d"); }, "[N] : d"},
        {[] { Log::note("Loader", "named"); }, "[N] : Loader : named"},
        {[] { Log::note(std::string(), "e"); }, "[N] : e"},
        {[&] { Log::out(menu, Log::ERROR, "plain"); }, "[E] : Menu : plain"},
    };
    for (const Case& c : cases) {
        clear();
        c.write();
        EXPECT_EQ(text(), c.expected + "\n");
    }
}

TEST_F(LogTest, OptionsEnableExactlyTheLevelsWhoseLettersOccur) {
    struct Case {
        std::string letters;
        std::string expectedTags;
    };
    // Small letters enable nothing and a repeated letter counts once. "xDyN" gives "ND" because
    // the loop below writes in the order of the levels, not of the letters.
    const std::vector<Case> cases = {
        {"NWE", "NWE"}, {"D", "D"}, {"", ""}, {"nwed", ""}, {"xDyN", "ND"}, {"EEE", "E"},
    };
    for (const Case& c : cases) {
        Log::setOptions(c.letters);
        clear();
        for (int32_t level = 0; level < Log::LEVELS; ++level) {
            Log::out(nullptr, level, "x");
        }
        std::string tags;
        for (const std::string& line : lines()) {
            // Character 1 of a line such as "[N] : x" is the level's letter.
            tags += line.substr(1, 1);
        }
        EXPECT_EQ(tags, c.expectedTags) << "options \"" << c.letters << "\"";
    }
}

TEST_F(LogTest, NamedLevelsFollowTheirOptions) {
    Log::setOptions("NWE");
    Log::debug("hidden");
    Log::note("shown");
    EXPECT_EQ(text(), "[N] : shown\n");

    clear();
    Log::setOptions("D");
    Log::note("hidden");
    Log::warning("hidden");
    Log::error("hidden");
    // The report of an exception has more than one line; none of them may appear.
    Log::error(std::runtime_error("hidden"));
    Log::debug("shown");
    EXPECT_EQ(text(), "[D] : shown\n");
}

TEST_F(LogTest, SetStreamMovesOnlyTheEnabledLevels) {
    // Errors and debug lines are off when the stream changes, so their levels stay without one, as
    // the null check below shows.
    Log::setOptions("NW");
    std::ostringstream other;
    Log::setStream(other);

    Log::note("n");
    Log::warning("w");
    Log::error("e");
    Log::error(std::make_shared<Probe>(), std::runtime_error("e"));
    Log::debug("d");

    EXPECT_EQ(other.str(), "[N] : n\n[W] : w\n");
    EXPECT_EQ(text(), "");
    EXPECT_EQ(Log::getStream(Log::ERROR), nullptr);
    // Options chosen later use the new stream.
    Log::setOptions("E");
    // The option turns errors on with the stream set while they were off, which shows that the
    // common stream was remembered.
    Log::out(nullptr, Log::ERROR, "now");
    EXPECT_EQ(other.str(), "[N] : n\n[W] : w\n[E] : now\n");
}

TEST_F(LogTest, OneLevelCanBeRedirectedOrDisabled) {
    std::ostringstream warnings;
    Log::setStream(Log::WARN, warnings);
    Log::setStream(Log::DEBUG, nullptr);
    // Lies outside the levels and must leave the others as they are.
    Log::setStream(7, nullptr);  // ignored
    Log::note("n");
    Log::warning("w");
    Log::debug("d");
    EXPECT_EQ(text(), "[N] : n\n");
    EXPECT_EQ(warnings.str(), "[W] : w\n");
}

TEST_F(LogTest, NullStreamDisablesEveryLevel) {
    Log::setStream(nullptr);
    Log::note("n");
    Log::error("e");
    // Options alone cannot bring the output back: the common stream is null as well, so there is
    // nothing to point the levels at.
    Log::setOptions("NWED");
    Log::note("still nothing");
    EXPECT_EQ(text(), "");
    EXPECT_EQ(Log::getStream(), nullptr);
}

TEST_F(LogTest, OutWithALevelOutsideTheRangeWritesNothing) {
    // -1 and 4 are the nearest values outside the range 0 to 3; the limits of the type would
    // expose an index computed without a check.
    for (const int32_t level : {-1, 4, 5, INT_MIN, INT_MAX}) {
        Log::out(nullptr, level, "x");
        Log::out("Src", level, "x");
        EXPECT_EQ(Log::getStream(level), nullptr);
    }
    EXPECT_EQ(text(), "");
}

TEST_F(LogTest, OwnedStreamLivesWhileTheLogUsesIt) {
    auto file = std::make_shared<std::ostringstream>();
    const std::weak_ptr<std::ostringstream> watch = file;
    Log::setStream(file);
    // From here on only the log keeps the stream alive.
    file.reset();

    Log::note("kept");
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(watch.lock()->str(), "[N] : kept\n");

    Log::setStream(captured_);
    // All levels were enabled, so the change above moved each of them and released the last
    // reference. A level still holding the old stream would fail this.
    EXPECT_TRUE(watch.expired());
}

TEST_F(LogTest, ErrorByTextIsFollowedByTheCallersFrames) {
    Log::error("boom");
    const std::vector<std::string> report = lines();
    // An ASSERT, because the lines below index the report.
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[0], "[E] : Exception : boom");
    // The log's own frames are left out: the stack starts in this test.
    EXPECT_THAT(report[1], StartsWith("\tat "));
    EXPECT_THAT(report[1], HasSubstr("ErrorByTextIsFollowedByTheCallersFrames"));
    for (std::size_t i = 1; i < report.size(); ++i) {
        EXPECT_THAT(report[i], StartsWith("\tat "));
        EXPECT_THAT(report[i], Not(HasSubstr("kq::core::Log::")));
        EXPECT_THAT(report[i], Not(HasSubstr("StackTrace")));
    }

    clear();
    const Probe probe;
    Log::error(&probe, "with source");
    ASSERT_GE(lines().size(), 2u);
    EXPECT_EQ(lines()[0], "[E] : Probe : Exception : with source");
}

TEST_F(LogTest, CaughtErrorsGiveTypeMessageAndTheirOwnReport) {
    // A standard error knows no frames: type and message only.
    Log::error(std::out_of_range("index 9"));
    // The first line has the short type name in the usual format, the second the full name as the
    // head of the report.
    EXPECT_EQ(text(), "[E] : out_of_range : index 9\nstd::out_of_range: index 9\n");

    // Ours keeps the frames of the place that made it, whichever entry reports it.
    const auto menu = std::make_shared<kq::test::Menu>();
    const std::vector<std::function<void(const std::exception&)>> entries = {
        [&](const std::exception& e) { Log::error(menu, e); },
        [&](const std::exception& e) { Log::err(menu, e); },
    };
    for (const auto& report : entries) {
        clear();
        try {
            // Thrown and caught for real, so that the frames come from the throwing function and
            // not from the place that reports.
            kq::test::throwNumberFormat("x1");
        } catch (const kq::core::Exception& e) {
            report(e);
        }
        const std::vector<std::string> out = lines();
        ASSERT_GE(out.size(), 3u);
        EXPECT_EQ(out[0], "[E] : Menu : NumberFormatException : not a number: x1");
        EXPECT_EQ(out[1], "kq::core::NumberFormatException: not a number: x1");
        // The frames start where the exception was made, not in its constructors.
        EXPECT_THAT(out[2], StartsWith("\tat kq::test::throwNumberFormat("));
    }
}

TEST_F(LogTest, CausesFollowTheReport) {
    // Three levels deep: the outer error is caused by "bad element", which is caused by a standard
    // error.
    const kq::core::Exception outer(
        "screen file unreadable",
        std::make_exception_ptr(kq::core::Exception(
            "bad element", std::make_exception_ptr(std::invalid_argument("stoi")))));
    Log::error(outer);
    const std::string out = text();
    // The cause of our own type is followed by its frames. The standard one below has none, so its
    // text ends with the line.
    const auto first = out.find("Caused by: kq::core::Exception: bad element\n\tat ");
    const auto second = out.find("Caused by: std::invalid_argument: stoi\n");
    EXPECT_THAT(out, StartsWith("[E] : Exception : screen file unreadable\n"
                                "kq::core::Exception: screen file unreadable\n\tat "));
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    // Causes appear from the outside inwards.
    EXPECT_LT(first, second);
}

TEST_F(LogTest, FailingStreamNeverThrows) {
    // A buffer that refuses every character, on a stream that throws when it goes bad.
    struct Refusing : std::streambuf {
        // Every character fails here, which sets badbit; with the exception mask below, the stream
        // then throws on each write.
        int_type overflow(int_type) override { return traits_type::eof(); }
    };
    Refusing buffer;
    auto broken = std::make_shared<std::ostream>(&buffer);
    broken->exceptions(std::ios::badbit);
    Log::setStream(broken);
    // A throw here would end the program: every entry is noexcept.
    Log::note("n");
    Log::error("e");
    Log::error(std::runtime_error("r"));
    // Going back to the working stream shows that the failed writes left the log usable and that
    // their text does not turn up later.
    Log::setStream(captured_);
    Log::note("after");
    EXPECT_EQ(text(), "[N] : after\n");
}

TEST(LogShortName, DropsNamespacesButKeepsTemplateArguments) {
    EXPECT_EQ(Log::getShortName(kq::test::Menu()), "Menu");
    // A type can be given directly, without an object of it.
    EXPECT_EQ(Log::getShortName(typeid(kq::core::IndexOutOfBoundsException)),
              "IndexOutOfBoundsException");
    EXPECT_EQ(Log::getShortName(Probe()), "Probe");
    // Only the namespace of the template itself is dropped; its argument keeps the full name.
    EXPECT_EQ(Log::getShortName(kq::test::Box<kq::test::Menu>()), "Box<kq::test::Menu>");
    EXPECT_EQ(Log::getShortName(typeid(int)), "int");
    // The cast gives the null pointer a type; null has an empty name instead of being
    // dereferenced.
    EXPECT_EQ(Log::getShortName(static_cast<const kq::core::Object*>(nullptr)), "");
}

TEST_F(LogTest, LinesFromManyThreadsNeverInterleave) {
    constexpr int THREADS = 8;
    constexpr int ROUNDS = 300;
    struct Worker : kq::core::Object {};
    const auto worker = std::make_shared<Worker>();

    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // The thread's number is captured by value because the loop goes on changing it; the
        // worker outlives the threads, which are joined below.
        threads.emplace_back([t, &worker] {
            for (int i = 0; i < ROUNDS; ++i) {
                // Unique for each thread and round, so a lost or doubled line shows in the counts
                // below.
                const std::string id = "t" + std::to_string(t) + " i" + std::to_string(i);
                Log::note(worker, id);
                if (i % 10 == 0) {
                    Log::error(worker, id);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    // Every plain line intact; every error report one block of frames. All reports come
    // from the same place, so a line pushed into a report would show as a shorter block.
    std::map<std::string, int> seen;
    std::vector<std::size_t> blockSizes;
    for (const std::string& line : lines()) {
        if (line.rfind("\tat ", 0) == 0) {
            // Stops the test before `back()` is called on an empty list.
            ASSERT_FALSE(blockSizes.empty()) << "frame outside a report: " << line;
            ++blockSizes.back();
            continue;
        }
        if (line.rfind("[E] : Worker : Exception : t", 0) == 0) {
            // The header opens a block without frames; the frame lines that follow raise its size.
            blockSizes.push_back(0);
            continue;
        }
        ASSERT_THAT(line, StartsWith("[N] : Worker : t")) << "broken line";
        // A last block that is still empty means that this line got between a header and its first
        // frame.
        if (!blockSizes.empty() && blockSizes.back() == 0) {
            FAIL() << "a line inside a report: " << line;
        }
        ++seen[line];
    }
    // 8 threads with 300 rounds each give 2400 different lines.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(THREADS * ROUNDS));
    for (const auto& [line, count] : seen) {
        EXPECT_EQ(count, 1) << line;
    }
    // Every tenth round reports an error, 30 per thread and 240 in all.
    ASSERT_EQ(blockSizes.size(), static_cast<std::size_t>(THREADS * ROUNDS / 10));
    for (const std::size_t size : blockSizes) {
        // Two mixed reports would give one block too few frames and the other too many.
        EXPECT_EQ(size, blockSizes.front());
    }
    // Equal sizes would also hold if all blocks were empty, so at least one frame is required.
    EXPECT_GT(blockSizes.front(), 0u);
}

TEST_F(LogTest, StreamsCanBeReplacedWhileThreadsWrite) {
    // Writers keep going while the streams are swapped and the old ones dropped: a stream
    // must stay alive until the write in flight on it ends (the sanitizer build sees it).
    constexpr int WRITERS = 4;
    std::atomic<bool> stop{false};
    std::atomic<int64_t> written{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < WRITERS; ++t) {
        writers.emplace_back([&stop, &written] {
            while (!stop.load()) {
                Log::note("Writer", "a line that is long enough to take a little while");
                Log::error(std::runtime_error("swap"));
                // Raised only after both writes have returned, so it counts finished rounds.
                ++written;
            }
        });
    }
    std::shared_ptr<std::ostringstream> last;
    for (int i = 0; i < 200; ++i) {
        // Drops the test's own reference to the previous stream; until it is replaced there too,
        // only the log holds it.
        last = std::make_shared<std::ostringstream>();
        Log::setStream(last);
        Log::setOptions(i % 2 == 0 ? "NE" : "N");
        // Round 199 leaves only notes on: its option is "N", and 199 % 3 is 1, which gives null.
        // Error lines can still reach the last stream between its installation and these two
        // calls, so the check below accepts them.
        Log::setStream(Log::ERROR, i % 3 == 0 ? last : nullptr);
    }
    // Every writer's next rounds go to the last stream, so it holds lines to check.
    const int64_t before = written.load();
    // At most one round per writer, 4 in all, can be under way when `before` is read. 8 more
    // finished rounds therefore include some begun after the last swap.
    while (written.load() < before + 2 * WRITERS) {
        std::this_thread::yield();
    }
    stop.store(true);
    // The text is read only after all writers have ended, as the string stream itself has no lock.
    for (std::thread& writer : writers) {
        writer.join();
    }
    const auto lines = splitLines(last->str());
    EXPECT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        // A standard error has no frames, so only these three lines can occur; two writes run
        // together would match none of them.
        EXPECT_TRUE(line == "[N] : Writer : a line that is long enough to take a little while" ||
                    line == "[E] : runtime_error : swap" || line == "std::runtime_error: swap")
            << line;
    }
}
