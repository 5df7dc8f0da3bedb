#include "desktop/app/LoaderOverlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "shell/screen/Loading.h"
#include "tests/support/FakeClock.h"

namespace kq::desktop::app {
namespace {

// A loading screen with no file, noting the rates it is shown.
class NotingLoading : public game::screen::Loading {
public:
    NotingLoading() : Loading("none.xml") {}
    void init() override {}
    void setProgress(float rate) override { rates.push_back(rate); }
    std::vector<float> rates;
};

// The pauses a load gives the painter: 10 ms after a jump of more than a tenth of the bar,
// none for the first report of 0 (start shows the bar at 0 already), and the full bar for
// 100 ms at the end, on every load alike.
TEST(LoaderOverlayTest, PausesOnlyForJumpsOfTheBarAndTheFullBar) {
    struct Case {
        std::vector<float> reports;
        std::vector<int64_t> sleeps;  // the stop's 100 ms last
    };
    const std::vector<Case> cases = {
        {{0.0f, 0.05f, 0.1f, 0.15f}, {100}},
        {{0.0f, 0.955f, 1.0f}, {10, 100}},
        {{0.5f}, {10, 100}},
        {{}, {100}},
    };
    for (const Case& c : cases) {
        LoaderOverlay overlay;
        auto loading = std::make_shared<NotingLoading>();
        overlay.install(loading);
        test::FakeClock clock;
        // Two loads in a row: the second starts from the bar at 0 as the first did.
        for (int load = 0; load < 2; ++load) {
            clock.sleeps.clear();
            overlay.start(nullptr);
            for (const float rate : c.reports) {
                overlay.setProgress(rate, nullptr, clock);
            }
            overlay.stop(nullptr, clock);
            EXPECT_EQ(clock.sleeps, c.sleeps) << "load " << load << ", " << c.reports.size() << " reports";
            EXPECT_FALSE(loading->visible());
        }
        ASSERT_FALSE(loading->rates.empty());
        EXPECT_EQ(loading->rates.back(), 1.0f);
    }
}

}  // namespace
}  // namespace kq::desktop::app
