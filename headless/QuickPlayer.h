#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "headless/PersonModel.h"

namespace kq::ivo {
class VListButton;
class VRadioList;
}
namespace game::vn::vo {
class Client;
class Hud;
class Scene;
class Service;
}  // namespace game::vn::vo

namespace game::vn::test {

// A quick player of a level, for the headless level runs, the data check and the level
// benchmark.
//
// Unpaced (look): each look at the floor lets stuck clients change places (when the HUD's swap
// is open), sends every waiting client where it wishes to go, clicks every paying one and picks
// up every bill.
//
// Paced (act, with a pace of MS ms): one click at a time, no two closer than MS ms of game time,
// each through the game's own handling, so the tips chain fills and pays as it does for a
// person. The money comes first (bills, then paying guests, then served drinks), then a present
// for a busy service, then wishes: a waiting guest's balloon, then the service it wishes for;
// the item the rental balloon shows in the rental's pane, then the guest's balloon; the cocktail
// the balloon shows in the bar's mixer (the balloon is clicked once the drink is ready; a person
// gives a ready drink only to a guest whose balloon shows it); the swap when nothing else waits. A present goes to the service of two or more guests whose faces are
// the saddest (ties: the most guests). Guests' moods are read from their faces (the joy meter's
// frame), the rental's wish from the balloon's picture.
//
// Paced as a person (Person): it acts on what is drawn and only once it has noticed it. A new
// thing (a balloon in its present state, a bill, a paying guest, a ready drink) is noticed once it
// has shown for 300 ms plus 1 ms a game pixel of its distance from the last click's point (at
// most 1.5 s). Within a class it picks among the noticed ones by a seeded draw weighted by
// (1 + seconds shown) / (1 + distance / 300): older and nearer likelier, not always the oldest.
// The time from one click to the next is the pace times a draw in 0.8 to 1.2, twice that for one
// click in ten. A click on a small target (a bill, a picture under 40 px wide) or on a balloon
// that moved within the last 300 ms misses one time in twelve: the click is spent and nothing
// is taken. A bill is clicked where it is drawn, through the screen's own routing of a press and a
// release: a click that something else drawn over the bill takes is spent too ("missed bill"),
// and the person leaves that bill, as the real-click player does. The service a guest is sent
// to is clicked at the point the real-click player clicks it (the click report's "clickable
// service" point), through the same routing: a balloon standing there takes the click instead
// ("missed service").
// The second click of a two-click action is an action of its own, with its own reaction. The
// draws come from the person's seed (PersonModel): the same seed, the same night.
class QuickPlayer {
public:
    // A person's draws (reactions, choices, misses): the same seed, the same night.
    struct Person {
        uint64_t seed = 1;
    };

    QuickPlayer() = default;
    // A paced player; a pace of 0 or below is unpaced (act does nothing).
    explicit QuickPlayer(int32_t paceMs) : pace_(paceMs > 0 ? paceMs : 0) {}
    QuickPlayer(int32_t paceMs, const Person& person)
        : pace_(paceMs > 0 ? paceMs : 0), person_(true), model_(person.seed) {}

    // One look at the floor (`hud` may be null: no swaps).
    void look(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud);

    // Paced play, called as often as the caller likes with the game time `nowMs`: makes at most
    // one click, and only when the pace has passed since the last one. Answers whether it clicked.
    bool act(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud, int64_t nowMs);

    int32_t pace() const { return pace_; }

    // The rental item a client at a rental wishes: the item pane and the item's index, or a
    // null pane when the client wishes none that can be picked: the item the balloon's picture
    // shows.
    struct RentWish {
        std::shared_ptr<kq::ivo::VRadioList> pane;
        int32_t pick = -1;
    };
    static RentWish rentWish(const std::shared_ptr<vo::Client>& client);
    // What a client at the bar who wishes a cocktail waits for: `found` when the client stands
    // at a bar with a drink machine; `ready` when a cocktail is mixed and waits to be served;
    // else `mixer` (with the wished `cocktail`) when one can be mixed now, else null. `readyMix`
    // is the ready cocktail (the row its sign stands beside, -1 without one) and `wished` the
    // one the balloon's picture shows, so a person can tell whose drink is ready.
    struct DrinkWish {
        bool found = false;
        bool ready = false;
        std::shared_ptr<kq::ivo::VRadioList> mixer;
        int32_t cocktail = -1;
        int32_t readyMix = -1;
        int32_t wished = -1;
    };
    static DrinkWish drinkWish(const std::shared_ptr<vo::Client>& client);

    // The clicks so far by kind: "swap", "pay", "cash bill", "tips bill", the name of each
    // service a client was sent to, and for paced play also "balloon", "item", "drink", "gift"
    // (a present picked) and "present" (the cashier sent with it); a person's clicks that missed
    // their target count under "miss", and those on a bill that something drawn over it took
    // under "missed bill".
    std::map<std::string, int32_t> clicks;
    // Clients sent to a service, all services together.
    int32_t services = 0;
    // Paced play: the clicks made (misses among them) and the shortest game time between two of
    // them (-1 before the second).
    int32_t actions = 0;
    int64_t shortestGap = -1;

private:
    // Where a click goes: a point of the game area, the width of what is clicked there, whether
    // it moved a moment ago, and the click itself.
    struct Target {
        double x = 0, y = 0;
        int32_t width = 0;
        bool moving = false;
        std::function<void()> take;
    };
    // A thing noticed and waiting for a click: its class's choice weighs how long it has shown
    // and its distance from the last click.
    struct Candidate {
        int64_t shownMs = 0;
        double distance = 0;
        Target target;
    };

    // The one click of a paced action, the most pressing first; false when there is none.
    bool clickOnce(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud, int64_t nowMs);
    // A person's eyes: when each balloon (in its present state) and each bill showed, and when
    // each balloon last moved.
    void watch(const std::shared_ptr<vo::Scene>& scene, int64_t nowMs);
    // Whether `what` at (x, y) has shown long enough to be noticed; its time shown in `shownMs`
    // (always noticed, for a perfect picker).
    bool noticed(const void* what, double x, double y, int64_t nowMs, int64_t& shownMs) const;
    // Whether a person leaves `what` at `nowMs`, a bill a click on which something drawn over it
    // took: for a moment, and for good after PersonModel::kBillTries such clicks.
    bool leftFor(const void* what, int64_t nowMs) const;
    // Whether the balloon `what` moved within the last moments.
    bool moved(const void* what, int64_t nowMs) const;
    // The distance of (x, y) from the last click's point.
    double away(double x, double y) const;
    // One candidate of a class: the first for a perfect picker, a weighted draw for a person.
    std::size_t choose(const std::vector<Candidate>& among);
    // The click on `target`: it lands there, and a person's click on a small or moving target
    // misses now and then (the click spent, nothing taken).
    void press(const Target& target);
    // The click on a bill: a person's where it is drawn, a perfect picker's on the bill itself.
    void takeBill(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<kq::ivo::VListButton>& bill,
                  int64_t nowMs);
    // A person's click on `bill` where it is drawn; answers whether the bill took it.
    static bool clickAt(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<kq::ivo::VListButton>& bill);
    // A press and a release at (x, y) of the game area, routed as a window's click.
    static void routeClick(const std::shared_ptr<vo::Scene>& scene, int32_t x, int32_t y);

    struct Shown {
        std::weak_ptr<const void> who;
        std::string state;
        int64_t since = 0;
        double x = 0, y = 0;
        int64_t movedAt = -1;
        // A bill's clicks that something over it took, and when it is tried again.
        int32_t spent = 0;
        int64_t againAt = 0;
    };

    int32_t pace_ = 0;
    bool person_ = false;
    PersonModel model_;
    std::map<const void*, Shown> shown_;
    int64_t last_ = -1;
    // The earliest time of the next click.
    int64_t next_ = 0;
    // The last click's point (before the first, the game area's middle).
    double lastX_ = 512, lastY_ = 384;
    // The guest whose balloon was clicked, waiting for the click on the service it wishes for.
    std::weak_ptr<vo::Client> focused_;
    // The guest whose rental item was picked, waiting for the click on its balloon.
    std::weak_ptr<vo::Client> rentFor_;
    // The service a picked present is meant for, waiting for the click on it.
    std::weak_ptr<vo::Service> presentFor_;
};

}  // namespace game::vn::test
