#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>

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
// Paced (act, with a pace of MS ms): a stand-in for a person, who makes one click at a time and
// no two clicks closer than MS ms of game time, in the order a person clicks: a waiting guest's
// balloon, then the service it wishes for; the wished item in the rental's pane, then the
// guest's balloon; the wished cocktail in the bar's mixer, then the balloon once it is ready; a
// paying guest; a bill; a present from the cash desk's pane, then a service holding two or more
// guests whose guests lack the most joy; the swap. The money comes first: a bill fades within seconds, so it is
// picked up before anything else, then paying guests and served drinks, then wishes in the
// order the guests came. Every click goes through the game's own handling, so the tips chain
// fills and pays as it does for a person.
//
// Paced play may also stand for a person's slips (Person): a balloon or a bill is acted on only
// once it has shown for the reaction time, and about one action in so many is a slip drawn
// from the player's own seeded draws: the balloon of another waiting guest than the one meant,
// a service the guest did not wish for, the other item or cocktail, or a bill left for later.
// A person clicks a bill where it shows, through the screen's own routing of a press and a
// release: a bill in the dark phase of its blink, or under a guest passing over it, is missed
// and the click is spent ("missed bill").
class QuickPlayer {
public:
    // How a person falls short of a perfect picker.
    struct Person {
        int32_t reactionMs = 0;    // what shows is acted on only this long after it showed
        int32_t mistakeEvery = 0;  // about one action in this many is a slip (0: none)
        uint64_t seed = 1;         // the slips' draws: the same seed, the same slips
    };

    QuickPlayer() = default;
    // A paced player; a pace of 0 or below is unpaced (act does nothing).
    explicit QuickPlayer(int32_t paceMs) : pace_(paceMs > 0 ? paceMs : 0) {}
    QuickPlayer(int32_t paceMs, const Person& person)
        : pace_(paceMs > 0 ? paceMs : 0), person_(person), draws_(person.seed) {}

    // One look at the floor (`hud` may be null: no swaps).
    void look(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud);

    // Paced play, called as often as the caller likes with the game time `nowMs`: makes at most
    // one click, and only when the pace has passed since the last one. Answers whether it clicked.
    bool act(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud, int64_t nowMs);

    int32_t pace() const { return pace_; }

    // The rental item a client at a rental wishes: the item pane and the item's index, or a
    // null pane when the client wishes none that can be picked (the wish picture shows the
    // item, except at a two-item rental, where it shows the other one).
    struct RentWish {
        std::shared_ptr<kq::ivo::VRadioList> pane;
        int32_t pick = -1;
    };
    static RentWish rentWish(const std::shared_ptr<vo::Client>& client);
    // What a client at the bar who wishes a cocktail waits for: `found` when the client stands
    // at a bar with a drink machine; `ready` when a cocktail is mixed and waits to be served;
    // else `mixer` (with the wished `cocktail`) when one can be mixed now, else null.
    struct DrinkWish {
        bool found = false;
        bool ready = false;
        std::shared_ptr<kq::ivo::VRadioList> mixer;
        int32_t cocktail = -1;
    };
    static DrinkWish drinkWish(const std::shared_ptr<vo::Client>& client);

    // The clicks so far by kind: "swap", "pay", "cash bill", "tips bill", the name of each
    // service a client was sent to, and for paced play also "balloon", "item", "drink", "gift"
    // (a present picked) and "present" (the cashier sent with it); a person's slips also count
    // under "slip", and a person's clicks that missed a bill under "missed bill".
    std::map<std::string, int32_t> clicks;
    // Clients sent to a service, all services together.
    int32_t services = 0;
    // Paced play: the clicks made and the shortest game time between two of them (-1 before
    // the second).
    int32_t actions = 0;
    int64_t shortestGap = -1;

private:
    // The one click of a paced action, the most pressing first; false when there is none.
    bool clickOnce(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<vo::Hud>& hud, int64_t nowMs);
    // A person's eyes: when each waiting balloon (in its present state) and each bill showed.
    void watch(const std::shared_ptr<vo::Scene>& scene, int64_t nowMs);
    // Whether `what` has shown long enough to be acted on (always, for a perfect picker).
    bool noticed(const void* what, int64_t nowMs) const;
    // Whether this player stands for a person rather than a perfect picker.
    bool person() const { return person_.reactionMs > 0 || person_.mistakeEvery > 0; }
    // The click on a bill: a person's where it is drawn, a perfect picker's on the bill itself.
    void takeBill(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<kq::ivo::VListButton>& bill);
    // A person's click on `bill` where it is drawn; answers whether the bill took it.
    static bool clickAt(const std::shared_ptr<vo::Scene>& scene, const std::shared_ptr<kq::ivo::VListButton>& bill);
    // Whether this action is a slip (a fresh draw each call; never for a perfect picker).
    bool slips();
    // A draw from 0 to n - 1 (n > 0), the same on every platform.
    int32_t draw(int32_t n) { return static_cast<int32_t>(draws_() % static_cast<uint64_t>(n)); }

    struct Shown {
        std::weak_ptr<const void> who;
        std::string state;
        int64_t since = 0;
    };

    int32_t pace_ = 0;
    Person person_;
    std::mt19937_64 draws_;
    std::map<const void*, Shown> shown_;
    // The focused guest's service is clicked whatever it holds: the guest was a slip.
    bool wrongGuest_ = false;
    int64_t last_ = -1;
    // The guest whose balloon was clicked, waiting for the click on the service it wishes for.
    std::weak_ptr<vo::Client> focused_;
    // The service a picked present is meant for, waiting for the click on it.
    std::weak_ptr<vo::Service> presentFor_;
};

}  // namespace game::vn::test
