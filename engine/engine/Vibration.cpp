/*
 * Keeps one process-wide vibration object behind static calls; the slot is a function-local
 * static, so it exists by the time any of them touches it.
 */
#include "engine/engine/Vibration.h"

#include "engine/engine/ServiceInstance.h"

namespace kq::engine {

namespace {

ServiceInstance<Vibration>& vibrationSlot() {
    static ServiceInstance<Vibration> instance;
    return instance;
}

}  // namespace

void Vibration::Init(std::shared_ptr<Vibration> vibration) { vibrationSlot().set(std::move(vibration)); }

void Vibration::Reset() { vibrationSlot().reset(); }

std::shared_ptr<Vibration> Vibration::getInstance() { return vibrationSlot().get(); }

}  // namespace kq::engine
