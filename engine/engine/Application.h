#pragma once

#include <memory>

#include "engine/core/Application.h"

namespace kq::engine {

// The holder of the installed host contract (no instances).
class Application {
public:
    Application() = delete;

    static void Init(std::shared_ptr<core::Application> host);
    static void Reset();
    // The installed host, or null.
    static std::shared_ptr<core::Application> getInstance();
    static bool Initialized();
    // Lets the host release memory no longer in use; nothing without a host.
    static void GC();
};

}  // namespace kq::engine
