/*
 * Shows a dart board while at least one of its places is taken. boardsOf groups the sorted service
 * points into boards, and both the display and dataNeeds use that grouping, so the ids asked of
 * the data match those looked up at run time. The boards are refreshed after a client starts being
 * served and when a client's release event arrives.
 */
#include "game/srv/Darts.h"

#include <string>

#include "engine/event/KQEvent.h"
#include "engine/xml/Attributes.h"
#include "game/game/ClientEvent.h"
#include "game/grid/SubGrid.h"
#include "game/srv/DataNeeds.h"
#include "game/srv/ServiceKit.h"
#include "game/vo/Client.h"
#include "game/vo/ServicePoint.h"

namespace game::vn::srv {

std::string Darts::boardId(int32_t board) { return "dart" + std::to_string(board); }

std::vector<std::pair<int32_t, int32_t>> Darts::boardsOf(kq::util::SortedVector<vo::ServicePoint>& points) {
    std::vector<std::pair<int32_t, int32_t>> boards;
    const int32_t n = points.size();
    for (int32_t i = 0; i < n;) {
        const auto p = points.get(i);
        const auto q = i + 1 < n ? points.get(i + 1) : nullptr;
        // Only neighbours pair up, two at most: states A, A, B give (0, 1) and (2, -1), and A, A,
        // A give the same two boards.
        const bool pair = p && q && p->getState() == q->getState();
        boards.emplace_back(i, pair ? i + 1 : -1);
        i += pair ? 2 : 1;
    }
    return boards;
}

DataNeeds Darts::dataNeeds(int32_t, const kq::xml::Attributes& definition) const {
    DataNeeds needs;
    grid::SubGrid footprint(0, 0, definition);
    const auto boards = boardsOf(footprint.getPoints());
    for (int32_t k = 1; k <= static_cast<int32_t>(boards.size()); ++k) needs.parts.emplace_back(boardId(k), "a dart board");
    return needs;
}

void Darts::_update_dart() {
    auto& points = getPoints();
    const auto boards = boardsOf(points);
    for (std::size_t k = 0; k < boards.size(); ++k) {
        const auto p = points.get(boards[k].first);
        const auto q = boards[k].second >= 0 ? points.get(boards[k].second) : nullptr;
        // A missing point counts as free, so a one-place board depends on its single point.
        const bool free = (!p || p->isFree()) && (!q || q->isFree());
        if (const auto board = kit::child(*this, boardId(static_cast<int32_t>(k) + 1))) board->setVisible(!free);
    }
}

bool Darts::process(const std::shared_ptr<kq::event::KQEvent>& e) {
    if (!e) return false;
    // Tested before the ClientEvent cast, so a client's release ends here and is not passed on.
    if (e->getID() == game::ClientEvent::RELEASE_SRV && std::dynamic_pointer_cast<vo::Client>(e->getSource())) {
        _update_dart();
        return true;
    }
    if (const auto ce = std::dynamic_pointer_cast<game::ClientEvent>(e)) return vo::Service::process(ce);
    return kq::ivo::VListButton::process(e);
}

void Darts::startServing(const std::shared_ptr<vo::Client>& client) {
    vo::Service::startServing(client);
    _update_dart();
}

}  // namespace game::vn::srv
