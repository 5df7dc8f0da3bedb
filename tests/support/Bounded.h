#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <ctime>
#include <utility>

namespace kq::test {

// What a piece of work cost: the processor time of the whole process (every thread) and how far
// its peak memory rose. Used by the tests that feed hostile inputs to the readers: each must
// give up within seconds and well under 100 MB (the bounds asserted are generous, for sanitizer
// builds). Processor time, not wall time: the test command runs these beside the real-window
// playthroughs, which can make a quarter-second reading take ten seconds of wall time on two
// busy cores; a reading that never ends is the test's time-out.
struct Cost {
    double seconds = 0.0;  // processor seconds
    int64_t peakGrowthMB = 0;
};

inline int64_t peakRssKB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

template <class Work>
Cost measure(Work&& work) {
    const int64_t before = peakRssKB();
    const double start = processorSeconds();
    std::forward<Work>(work)();
    Cost cost;
    cost.seconds = processorSeconds() - start;
    cost.peakGrowthMB = (peakRssKB() - before) / 1024;
    return cost;
}

// Generous bounds for the hostile inputs: a run of hours or gigabytes fails them by far. Under
// AddressSanitizer every block is padded and freed ones are held in quarantine, and under
// ThreadSanitizer every touched page has its shadow, so a reading that stays under 100 MB plain
// shows more there; the plain builds hold the plain bound.
constexpr double kHostileSeconds = 10.0;
// What a reader takes on the hostile definitions at most. The deepest of them (records named by
// their text, 250 lists deep) takes 0.35 s in a plain build and 7 s where a sanitizer checks
// every access and every small block. So two seconds plain and half a minute sanitized: the
// unbounded readings took from 20 s to over 3 minutes plain.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kReadingSeconds = 30.0;
#else
constexpr double kReadingSeconds = 2.0;
#endif
// The same reading peaks at 27 MB plain and 420 MB under AddressSanitizer (redzones on every
// small block, freed ones quarantined); the unbounded reading took 1.85 GB plain.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int64_t kHostileMB = 1000;
#else
constexpr int64_t kHostileMB = 100;
#endif

}  // namespace kq::test
