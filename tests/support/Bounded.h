#pragma once

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <utility>

namespace kq::test {

// What a piece of work cost: wall time and how far the process's peak memory rose. Used by
// the tests that feed hostile inputs to the readers: each must give up within seconds and
// well under 100 MB (the bounds asserted are generous, for sanitizer builds).
struct Cost {
    double seconds = 0.0;
    int64_t peakGrowthMB = 0;
};

inline int64_t peakRssKB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

template <class Work>
Cost measure(Work&& work) {
    const int64_t before = peakRssKB();
    const auto start = std::chrono::steady_clock::now();
    std::forward<Work>(work)();
    Cost cost;
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.peakGrowthMB = (peakRssKB() - before) / 1024;
    return cost;
}

// Generous bounds for the hostile inputs: a run of hours or gigabytes fails them by far. Under
// AddressSanitizer every block is padded and freed ones are held in quarantine, and under
// ThreadSanitizer every touched page has its shadow, so a reading that stays under 100 MB plain
// shows more there; the plain builds hold the plain bound.
constexpr double kHostileSeconds = 10.0;
// What a reader takes on the hostile definitions at most. The deepest of them (records named by
// their text, 250 lists deep) takes 0.35 s on a quiet core in a plain build and 7 s where a
// sanitizer checks every access and every small block; the test command runs it beside the
// real-window playthroughs on two cores, three times slower. So five seconds plain and half a
// minute sanitized: the unbounded readings took from 20 s to over 3 minutes plain.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kReadingSeconds = 30.0;
#else
constexpr double kReadingSeconds = 5.0;
#endif
// The same reading peaks at 27 MB plain and 420 MB under AddressSanitizer (redzones on every
// small block, freed ones quarantined); the unbounded reading took 1.85 GB plain.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int64_t kHostileMB = 1000;
#else
constexpr int64_t kHostileMB = 100;
#endif

}  // namespace kq::test
