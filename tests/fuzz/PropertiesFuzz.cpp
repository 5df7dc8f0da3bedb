// Any bytes read as a settings or profile file: the reader must not fault, and what it read
// must survive being written and read again unchanged, with no damaged line in what the
// writer produced.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "desktop/engine/Properties.h"

using kq::desktop::engine::Properties;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Properties first = Properties::parse(text);

    const std::string written = first.format("fuzz", 0);
    std::vector<Properties::Problem> problems;
    const Properties second = Properties::parse(written, &problems);
    if (!problems.empty() || !(second == first)) {
        std::fprintf(stderr, "properties changed on a write and read: %zu entries before, %zu after, %zu problems\n",
                     first.size(), second.size(), problems.size());
        std::abort();
    }
    return 0;
}
