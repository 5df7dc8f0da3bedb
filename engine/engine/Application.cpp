/*
 * Keeps one process-wide host in a slot built on first use and passes memory-release requests on
 * to it.
 */
#include "engine/engine/Application.h"

#include "engine/engine/ServiceInstance.h"

namespace kq::engine {

namespace {

ServiceInstance<core::Application>& applicationSlot() {
    static ServiceInstance<core::Application> instance;
    return instance;
}

}  // namespace

void Application::Init(std::shared_ptr<core::Application> host) { applicationSlot().set(std::move(host)); }

void Application::Reset() { applicationSlot().reset(); }

std::shared_ptr<core::Application> Application::getInstance() { return applicationSlot().get(); }

bool Application::Initialized() { return applicationSlot().get() != nullptr; }

void Application::GC() {
    // The local pointer keeps the host alive through gc() even if the slot is reset meanwhile.
    if (const auto host = applicationSlot().get()) {
        host->gc();
    }
}

}  // namespace kq::engine
