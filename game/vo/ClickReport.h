#pragma once

#include <cstdint>
#include <map>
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
class Service;

// In debug mode the scene tells the log where a player would click, in game-area pixels, so
// that a run of the real program can be driven from outside by real input:
//   "clickable service <name> <x> <y>"        once, a point of each service that takes clicks
//   "clickable balloon <n> <wish> <x> <y>"    a standing client's wish balloon (n numbers the
//                                             client; written again when wish or place change,
//                                             and as "clickable balloon <n> none" once it is not)
//   "clickable bill <n> <x> <y>"              a bill waiting to be picked up, once
//   "clickable item <n> <x> <y>"              the item client n wishes in the rental's pane,
//                                             to be picked before its balloon is clicked
//   "clickable drink <n> <x> <y>"             the cocktail client n wishes in the bar's mixer
//   "clickable drink <n> mixing"              the mixer took a pick and shakes it
//   "clickable drink <n> ready"               client n's cocktail is mixed: its balloon serves it
//   "clickable item|drink <n> none"           client n's wish of the item or cocktail is over
//   "clickable focus <n>|none"                the client a balloon's click picked (the next
//                                             service clicked gets it), on each change: a guest
//                                             walking by or stepping up the queue may have
//                                             taken the click meant for another
// Nothing is computed unless the program runs with the setting debug=true and debug lines on.
class ClickReport {
public:
    // One look at the scene, made each frame.
    void update(Scene& scene);
    // The program runs with the setting debug=true (or 1, yes).
    static bool debugMode();
    // The point "clickable service" names for `service` of `scene`: on its upper part (guests
    // and their balloons stand in front of the lower), clear of the other services and of the
    // controls it holds. False when it has none.
    static bool servicePoint(Scene& scene, const std::shared_ptr<Service>& service, int32_t& x, int32_t& y);

private:
    void reportServices(Scene& scene);
    void reportFocus(Scene& scene);
    // What a standing client at the rental or the bar needs clicked first ("item x y",
    // "drink x y", "drink mixing", "drink ready"), or empty.
    static std::string wishClick(Client& client);

    std::optional<bool> enabled;  // decided at the first frame

    bool servicesDone = false;
    int32_t serials = 0;
    std::vector<std::pair<std::weak_ptr<Client>, std::pair<int32_t, std::string>>> balloons;
    std::vector<std::weak_ptr<kq::vo::VObject>> bills;
    // The last wish click said for each client's serial.
    std::map<int32_t, std::string> wishes;
    // The serial of the picked client last said (0: none).
    int32_t focusSaid = 0;
};

}  // namespace game::vn::vo
