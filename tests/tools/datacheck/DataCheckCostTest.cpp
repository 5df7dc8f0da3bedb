// A level of many services costs the data check in proportion to its size: the first level
// with 1,000 and with 8,000 more decorations stacked on the same 70 cells, each checked as a
// data author's file is (read, built, its floor and pictures compared). Timed in processor
// time beside the same level with a hundred checked in the same run, and only as a ratio: beyond
// the hundred, 8,000 services take at most four times eight times what 1,000 take (the old
// comparison of every pair took over 80 times), never against a clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "headless/FolderDataManager.h"
#include "tools/datacheck/DataCheck.h"

namespace game::vn::test {
namespace {

TEST(ManyServicesData, EightThousandServicesCostAFewTimesWhatAThousandCost) {
    const auto packaged = kq::test::FolderDataManager::packagedData();
    const std::string name = "screen/game/level.1.xml";
    const std::string level = kq::test::FolderDataManager::packagedText(name);
    const auto with = [&](int32_t n) {
        std::string services;
        for (int32_t i = 0; i < n; ++i) {
            services += "<service id=\"xobject\" name=\"xobject\" ax=\"" + std::to_string(2 * (i % 10)) + "\" ay=\"" +
                        std::to_string(10 + i / 10 % 7) + "\"/>\n";
        }
        std::string text = level;
        const auto end = text.find("</scene>");
        EXPECT_NE(end, std::string::npos);
        text.insert(end, services);
        return text;
    };
    datacheck::DataCheck check(packaged);
    // The least of five runs: a busy machine only adds.
    const auto cost = [&](const std::string& text, std::size_t& problems) {
        double least = 0;
        for (int run = 0; run < 5; ++run) {
            check.override(name, text);
            const std::clock_t start = std::clock();
            problems = check.check(name).size();
            const double spent = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            least = run == 0 ? spent : std::min(least, spent);
        }
        return least;
    };
    // A hundred services, some stacked: the same level, refused by its range check like the
    // others (none is played), so that what is left is what the services cost.
    std::size_t baseProblems = 0, fewProblems = 0, manyProblems = 0;
    const double base = cost(with(100), baseProblems);
    const double few = cost(with(1000), fewProblems);
    const double many = cost(with(8000), manyProblems);
    // The stacked services are reported once a cell (every cell taken twice or more), and the
    // lines grow with the cells, not with the services or their pairs.
    EXPECT_GE(fewProblems, 70u);
    EXPECT_EQ(manyProblems, fewProblems);
    // Beyond the hundred; at least 15 ms, so that a tiny cost is no ratio (a thousand services
    // cost about 10 ms beyond the hundred, within the processor time's noise on a loaded
    // machine; quadratic growth from there, some 0.6 s, still lies far beyond the bound).
    const double fewOwn = std::max(few - base, 0.015), manyOwn = std::max(many - base, 0.0);
    EXPECT_LT(manyOwn, 32 * fewOwn) << "100 services " << base << " s, 1,000 " << few << " s, 8,000 " << many << " s";
}

}  // namespace
}  // namespace game::vn::test
