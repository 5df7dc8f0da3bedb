#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kq::ivo {
class VListButton;
}

namespace game::vn::vo {

class Client;
class Scene;
class Service;

// In debug mode the scene tells the log where a player would click, in game-area pixels, so
// that a run of the real program can be driven from outside by real input:
//   "clickable service <name> <x> <y>"        a point of each service that takes clicks, as
//                                             the night starts and again once something
//                                             stands over the last one said (a guest's
//                                             balloon, a bill, a control)
//   "clickable balloon <n> <wish> <x> <y>"    a standing client's wish balloon (n numbers the
//                                             client; written again when wish or place change,
//                                             and as "clickable balloon <n> none" once it is not)
//   "clickable bill <n> <x> <y>"              a bill waiting to be picked up, once
//   "clickable bill <n> none"                 that bill is taken (it flies to the score) or
//                                             off the floor: a click after which it still
//                                             lies there was taken by something over it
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
//   "clickable places <name> <free>"          the places of a service no guest holds or walks
//                                             to, on each change: what a player sees of the
//                                             empty seats, so a full service is not clicked
//   "clickable faces <name> [<face>...]"      the joy meters' faces (0 the saddest) of the
//                                             guests at a service a guest is sent to, on each
//                                             change: where a present would cheer
//   "clickable cashier waiting|ready|busy"    the cashier at the desk with nothing picked, with
//                                             a present picked (a busy service's click sends
//                                             it), or away; on each change
// Nothing is computed unless the program runs with the setting debug=true and debug lines on.
class ClickReport {
public:
    // One look at the scene, made each frame.
    void update(Scene& scene);
    // The program runs with the setting debug=true (or 1, yes).
    static bool debugMode();
    // The point "clickable service" names for `service` of `scene` now: on its upper part
    // (guests and their balloons stand in front of the lower), where a press reaches the
    // service itself (no other service, control it holds, balloon or bill over it, nor a bob of
    // a balloon away). False when it has none.
    static bool servicePoint(Scene& scene, const std::shared_ptr<Service>& service, int32_t& x, int32_t& y);

private:
    void reportServices(Scene& scene);
    void reportFocus(Scene& scene);
    void reportPlaces(Scene& scene);
    void reportPresents(Scene& scene);
    // What a standing client at the rental or the bar needs clicked first ("item x y",
    // "drink x y", "drink mixing", "drink ready"), or empty.
    static std::string wishClick(Client& client);

    std::optional<bool> enabled;  // decided at the first frame

    // The point last said for each service (by the service, which outlives the night's
    // reports), and the frame one was last looked for.
    struct Said {
        bool said = false;
        int32_t x = 0, y = 0;
        int64_t looked = 0;
    };
    static constexpr int64_t kLookAgainFrames = 30;
    int64_t frames = 0;
    std::map<const Service*, Said> servicesSaid;
    int32_t serials = 0;
    std::vector<std::pair<std::weak_ptr<Client>, std::pair<int32_t, std::string>>> balloons;
    // The bills said, with their serials.
    std::vector<std::pair<std::weak_ptr<kq::ivo::VListButton>, int32_t>> bills;
    // The last wish click said for each client's serial.
    std::map<int32_t, std::string> wishes;
    // The serial of the picked client last said (0: none).
    int32_t focusSaid = 0;
    // The free places last said for each service's name.
    std::map<std::string, int32_t> placesSaid;
    // The faces last said for each service's name, and the cashier's state.
    std::map<std::string, std::string> facesSaid;
    std::string cashierSaid;
};

}  // namespace game::vn::vo
