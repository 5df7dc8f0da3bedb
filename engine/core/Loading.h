#pragma once

#include "engine/screen/Screen.h"

namespace kq::core {

// The base of loading screens: a screen that keeps a progress value (0..1) for its drawing.
// Its content (init()) is the concrete loading screen's.
class Loading : public screen::Screen {
public:
    Loading() = default;
    explicit Loading(engine::DataResPtr res) : Screen(std::move(res)) {}
    ~Loading() override = default;

    virtual void setProgress(float progress) { progress_ = progress; }
    float getProgress() const { return progress_; }

protected:
    float progress_ = 0.0f;
};

}  // namespace kq::core
