#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kq::vo {
class VObject;
}

namespace game::vn::vo {

class Client;
class Scene;

// In debug mode the scene tells the log where a player would click, in game-area pixels, so
// that a run of the real program can be driven from outside by real input:
//   "clickable service <name> <x> <y>"        once, a point of each service that takes clicks
//   "clickable balloon <n> <wish> <x> <y>"    a standing client's wish balloon (n numbers the
//                                             client; written again when wish or place change,
//                                             and as "clickable balloon <n> none" once it is not)
//   "clickable bill <n> <x> <y>"              a bill waiting to be picked up, once
// Nothing is computed unless the program runs with the setting debug=true and debug lines on.
class ClickReport {
public:
    // One look at the scene, made each frame.
    void update(Scene& scene);
    // The program runs with the setting debug=true (or 1, yes).
    static bool debugMode();

private:
    void reportServices(Scene& scene);

    std::optional<bool> enabled;  // decided at the first frame

    bool servicesDone = false;
    int32_t serials = 0;
    std::vector<std::pair<std::weak_ptr<Client>, std::pair<int32_t, std::string>>> balloons;
    std::vector<std::weak_ptr<kq::vo::VObject>> bills;
};

}  // namespace game::vn::vo
