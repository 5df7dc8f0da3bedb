#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <memory>

#include "game/vo/Service.h"

namespace game::vn::srv {

// Darts: a board per run of points with one letter ("dart" + k), shown while somebody plays
// at it.
class Darts : public vo::Service {
public:
    Darts() = default;
    ~Darts() override = default;

    // The board `board` (1, 2, ...).
    static std::string boardId(int32_t board);
    // The places at each board, in order: two places with one letter stand at one board (the
    // second index is -1 for a board of one place).
    static std::vector<std::pair<int32_t, int32_t>> boardsOf(kq::util::SortedVector<vo::ServicePoint>& points);

    virtual void _update_dart();
    srv::DataNeeds dataNeeds(int32_t level, const kq::xml::Attributes& definition) const override;

    using vo::Service::process;
    bool process(const std::shared_ptr<kq::event::KQEvent>& e) override;
    void startServing(const std::shared_ptr<vo::Client>& client) override;
};

}  // namespace game::vn::srv
