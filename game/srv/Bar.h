#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/util/Random.h"
#include "game/vo/Service.h"

namespace game::vn::srv {

class DrinkMachine;

// The bar: a client gets a plain glass, or (when the bar has a drink machine and the client
// came for the bar) by chance wishes a cocktail, which the player mixes on the machine and
// serves with a click on the client's balloon. One glass per service point: the child
// "glass" + (the point's row + 1).
class Bar : public vo::Service {
public:
    // The glass of the places in row `row` (1, 2, ...).
    static std::string glassId(int32_t row);

    Bar() = default;
    ~Bar() override = default;

    // The glasses follow the points: a free point hides its glass; without a drink machine
    // the client's own glass is shown (frame 0) when it was hidden.
    virtual void _update_glasses(const std::shared_ptr<vo::Client>& client);
    // The bar's drink machine (its child "drinks"), or null.
    virtual std::shared_ptr<DrinkMachine> drinks();

    using vo::Service::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    // A cocktail wish (machine, previous wish "bar", wish percent) makes the machine's
    // waiting time the bar's service time from now on.
    void startServing(const std::shared_ptr<vo::Client>& client) override;
    void stopServing(const std::shared_ptr<vo::Client>& client, bool served) override;
    srv::DataNeeds dataNeeds(int32_t level, const kq::xml::Attributes& definition) const override;

    kq::util::Random& random() { return rnd; }

protected:
    std::shared_ptr<DrinkMachine> drinks_;
    kq::util::Random rnd;
};

}  // namespace game::vn::srv
