#include "engine/engine/Application.h"

#include "engine/engine/ServiceInstance.h"

namespace kq::engine {

namespace {

ServiceInstance<core::Application>& slot() {
    static ServiceInstance<core::Application> instance;
    return instance;
}

}  // namespace

void Application::Init(std::shared_ptr<core::Application> host) { slot().set(std::move(host)); }

void Application::Reset() { slot().reset(); }

std::shared_ptr<core::Application> Application::getInstance() { return slot().get(); }

bool Application::Initialized() { return slot().get() != nullptr; }

void Application::GC() {
    if (const auto host = slot().get()) {
        host->gc();
    }
}

}  // namespace kq::engine
