#include "engine/engine/Vibration.h"

#include "engine/engine/ServiceInstance.h"

namespace kq::engine {

namespace {

ServiceInstance<Vibration>& slot() {
    static ServiceInstance<Vibration> instance;
    return instance;
}

}  // namespace

void Vibration::Init(std::shared_ptr<Vibration> vibration) { slot().set(std::move(vibration)); }

void Vibration::Reset() { slot().reset(); }

std::shared_ptr<Vibration> Vibration::getInstance() { return slot().get(); }

}  // namespace kq::engine
