#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace game::vn::vo {
class Hud;
class Scene;
}  // namespace game::vn::vo

namespace game::vn::test {

// A quick player of a level, for the headless level runs and the level benchmark: each look
// at the floor lets stuck clients change places (when the HUD's swap is open), sends every
// waiting client where it wishes to go, clicks every paying one and picks up every bill.
class QuickPlayer {
public:
    // One look at the floor (`hud` may be null: no swaps).
    void look(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud);

    // The clicks so far by kind: "swap", "pay", "cash bill", "tips bill", and the name of
    // each service a client was sent to.
    std::map<std::string, int32_t> clicks;
    // Clients sent to a service, all services together.
    int32_t services = 0;
};

}  // namespace game::vn::test
