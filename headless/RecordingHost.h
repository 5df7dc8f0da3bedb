#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace kq::test {

// A host contract for headless tests: records "gc", "startLoader", "stopLoader", "quit",
// "openURL <url>", "setLoadProgress <rate>" and "edit" in order (and the boxes asked to be
// edited); `edit` answers `acceptEdit`; answers false to the full-screen questions, and
// getParam from `params`.
class RecordingHost : public core::Application {
public:
    RecordingHost() = default;
    ~RecordingHost() override = default;

    bool edit(const std::shared_ptr<ivo::VOEditBox>& box) override;
    void gc() override;
    std::optional<std::string> getParam(const std::string& name) override;
    std::string getVersion() override { return "test"; }
    bool isFullScreen() override { return false; }
    bool isFullScreenSupported() override { return false; }
    bool isSwitchScreenModeSupported() override { return false; }
    bool isWindowModeSupported() override { return true; }
    void openURL(const std::string& url) override;
    void quit() override;
    bool setFullScreen(bool fullScreen) override { return !fullScreen; }
    void setLoadProgress(float rate) override;
    void startLoader() override;
    void stopLoader() override;
    bool switchFullScreenMode() override { return false; }

    // How many calls of that text were recorded.
    int count(const std::string& call) const;

    std::vector<std::string> calls;
    std::vector<std::pair<std::string, std::string>> params;
    bool acceptEdit = false;
    std::vector<std::shared_ptr<ivo::VOEditBox>> boxes;
};

}  // namespace kq::test
