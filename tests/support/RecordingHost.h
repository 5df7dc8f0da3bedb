#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace kq::test {

// A headless host: records the load progress values and the number of memory reclaims it
// is asked for, answers "no" to every capability, and opens nothing.
class RecordingHost : public core::Application {
public:
    // A new host installed as the engine's host (kq::engine::Application::Reset removes it).
    static std::shared_ptr<RecordingHost> install();

    bool edit(const std::shared_ptr<ivo::VOEditBox>&) override { return false; }
    void gc() override;
    std::optional<std::string> getParam(const std::string&) override { return std::nullopt; }
    std::string getVersion() override { return "test"; }
    bool isFullScreen() override { return false; }
    bool isFullScreenSupported() override { return false; }
    bool isSwitchScreenModeSupported() override { return false; }
    bool isWindowModeSupported() override { return true; }
    void openURL(const std::string& url) override;
    void quit() override;
    bool setFullScreen(bool) override { return false; }
    void setLoadProgress(float rate) override;
    void startLoader() override {}
    void stopLoader() override {}
    bool switchFullScreenMode() override { return false; }

    std::vector<float> progress() const;
    int gcCalls() const;
    int quitCalls() const;
    std::vector<std::string> openedURLs() const;

private:
    mutable std::mutex mutex_;
    std::vector<float> progress_;
    std::vector<std::string> urls_;
    int gc_ = 0;
    int quit_ = 0;
};

}  // namespace kq::test
