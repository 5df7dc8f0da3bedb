#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/util/Random.h"
#include "engine/vo/VOList.h"
#include "game/srv/DataNeeds.h"

namespace kq::ivo {
class VRadioList;
}
namespace kq::media {
class Sound;
}
namespace kq::vo {
class VOString;
}
namespace game::vn::vo {
class Client;
class Hud;
class Service;
}  // namespace game::vn::vo

namespace game::vn::srv {

// The bar's cocktail machine (element "drinks" inside the bar): the player picks a drink in
// "prep-drinks", it is shaken for the preparation time, shows "cocktail-ready" beside its
// row, and goes to the client whose balloon is clicked. A right drink earns joy, the cocktail
// price and a step of the HUD's tips chain; a wrong one costs joy.
class DrinkMachine : public kq::vo::VOList {
public:
    // A drink is picked in "prep-drinks" / its preparation is done.
    static constexpr int32_t EVENT_PICKED = 1;
    static constexpr int32_t EVENT_PREPARED = 2;
    // A served drink reached its client / an object to delete / the cocktail wait is over.
    static constexpr int32_t EVENT_ARRIVED = 10;
    static constexpr int32_t EVENT_DELETE = 11;
    static constexpr int32_t EVENT_WAIT_OVER = 99;
    // How far below the pane's top the ready sign stands for each drink's row.
    static constexpr int32_t READY_ROW_STEP = 49;

    // The cocktail balloon of the clients of the service `serviceName`.
    static std::string balloonRef(std::string_view serviceName);
    // What a service with a drink machine (its part "drinks") reads of the data.
    static DataNeeds dataNeeds(std::string_view serviceName);

    DrinkMachine() = default;
    ~DrinkMachine() override = default;

    // The client whose balloon was clicked; a ready drink is served at once.
    virtual void assign(const std::shared_ptr<vo::Client>& client);
    // The wished drink (the frame of the client's "drink-wills.animation"), -1 without one.
    virtual int32_t getClientMix();
    virtual void release(const std::shared_ptr<vo::Client>& client);
    // Serves the ready drink to the client; false without a client.
    virtual bool serve();
    // The client at `service` wishes a random drink and waits for it.
    virtual void startServing(const std::shared_ptr<vo::Service>& service, const std::shared_ptr<vo::Client>& client);

    // The drawing-state release of the node stays available.
    using kq::vo::VOList::release;
    using kq::vo::VOList::init;
    // The list's own attributes and children, then "prepare-time", "wish-percent",
    // "coctail-cost", "waiting-time".
    void init(const kq::xml::Attributes& a, const std::shared_ptr<kq::engine::DataRes>& res) override;
    using kq::vo::VOList::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;

    int32_t getMixes() { return mixes = static_cast<int32_t>(entries().size()); }
    int32_t getCurMix() const { return cur_mix; }
    int32_t getPrepTime() const { return prep_time; }
    int32_t getWishPercent() const { return wish_percent; }
    int32_t getCocktailCost() const { return coctail_cost; }
    int32_t getWaitingTime() const { return waiting_time; }
    std::shared_ptr<vo::Client> getServedClient() const { return srvClient.lock(); }
    kq::util::Random& random() { return rnd; }
    // The one text object of the type (made on first use).
    static const std::shared_ptr<kq::vo::VOString>& joyText();

protected:
    std::shared_ptr<kq::ivo::VRadioList> prepDrinks();
    kq::vo::VObjectPtr readySign();
    // The radio list's entries (its child lists, in order).
    std::vector<std::shared_ptr<kq::vo::VOList>> entries();
    void onPicked();
    void onPrepared();
    void onArrived(const kq::vo::VObjectPtr& copy);
    void stopShaker();

    int32_t mixes = 0;
    int32_t cur_mix = -1;
    int32_t prep_time = 3000;
    int32_t wish_percent = 30;
    int32_t coctail_cost = 1000;
    int32_t waiting_time = 20000;
    kq::util::Random rnd;
    std::shared_ptr<kq::engine::DataRes> res;
    std::weak_ptr<vo::Client> srvClient;
    std::weak_ptr<vo::Hud> hud;
    std::shared_ptr<kq::media::Sound> shaker_sound;
    // The entry being prepared.
    std::weak_ptr<kq::vo::VOList> preparing;
};

}  // namespace game::vn::srv
