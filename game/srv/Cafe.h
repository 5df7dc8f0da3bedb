#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/vo/Service.h"

namespace game::vn::srv {

// The café: with n points, the points i and i + n/2 share the plate "food" + (i + 1), shown
// while its guests eat here.
class Cafe : public vo::Service {
public:
    Cafe() = default;
    ~Cafe() override = default;

    // The plate of table `plate` (1 to n/2).
    static std::string plateId(int32_t plate);

    virtual void _update_food();
    srv::DataNeeds dataNeeds(int32_t level, const kq::xml::Attributes& definition) const override;

    using vo::Service::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    void startServing(const std::shared_ptr<vo::Client>& client) override;
};

}  // namespace game::vn::srv
