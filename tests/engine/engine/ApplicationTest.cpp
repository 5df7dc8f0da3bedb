/*
 * Checks the static holder in engine::Application that keeps the installed core::Application host.
 * Calls such as GC() are forwarded to that host once Init() has set it, and do nothing before.
 */
#include "engine/engine/Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kq::engine {
namespace {

// Stands in for the platform's host; the test sets an expectation on gc() alone.
class MockHost : public core::Application {
public:
    MOCK_METHOD(bool, edit, (const std::shared_ptr<ivo::VOEditBox>&), (override));
    MOCK_METHOD(void, gc, (), (override));
    MOCK_METHOD(std::optional<std::string>, getParam, (const std::string&), (override));
    MOCK_METHOD(std::string, getVersion, (), (override));
    MOCK_METHOD(bool, isFullScreen, (), (override));
    MOCK_METHOD(bool, isFullScreenSupported, (), (override));
    MOCK_METHOD(bool, isSwitchScreenModeSupported, (), (override));
    MOCK_METHOD(bool, isWindowModeSupported, (), (override));
    MOCK_METHOD(void, openURL, (const std::string&), (override));
    MOCK_METHOD(void, quit, (), (override));
    MOCK_METHOD(bool, setFullScreen, (bool), (override));
    MOCK_METHOD(void, setLoadProgress, (float), (override));
    MOCK_METHOD(void, startLoader, (), (override));
    MOCK_METHOD(void, stopLoader, (), (override));
    MOCK_METHOD(bool, switchFullScreenMode, (), (override));
};

TEST(ApplicationTest, HolderInstallsTheHost) {
    // The holder is static, so a host left by an earlier test would otherwise make the next check
    // fail.
    Application::Reset();
    EXPECT_FALSE(Application::Initialized());
    Application::GC();  // nothing installed: nothing happens

    const auto host = std::make_shared<MockHost>();
    // Set before GC() is called, as gmock requires. It is verified when the mock is destroyed at
    // the end of the test.
    EXPECT_CALL(*host, gc()).Times(1);
    Application::Init(host);
    EXPECT_TRUE(Application::Initialized());
    EXPECT_EQ(Application::getInstance(), host);
    Application::GC();

    Application::Reset();
    EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace
}  // namespace kq::engine
