#pragma once

#include <memory>

#include "game/vo/Service.h"

namespace game::vn::srv {

// Darts: a board per run of points with one letter ("dart" + k), shown while somebody plays
// at it.
class Darts : public vo::Service {
public:
    Darts() = default;
    ~Darts() override = default;

    virtual void _update_dart();

    using vo::Service::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    void startServing(const std::shared_ptr<vo::Client>& client) override;
};

}  // namespace game::vn::srv
