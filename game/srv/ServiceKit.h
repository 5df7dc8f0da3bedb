#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/vo/VObject.h"
#include "engine/vo/ZPoint.h"

namespace kq::core {
class Animated;
}
namespace kq::event {
class KQEvent;
}
namespace kq::vo {
class VOList;
class VSlider;
}

namespace game::vn::vo {
class Client;
class Service;
}  // namespace game::vn::vo

// Small helpers the club's service kinds share: finding parts by id, playing a screen sound,
// counting a statistic, seating a client and the flying copies of pictures.
namespace game::vn::srv::kit {

// The direct child of `list` whose id is `id`, or null.
kq::vo::VObjectPtr child(const kq::vo::VOList& list, std::string_view id);
// The first object below `object` (depth first) whose id is `id`, or null.
kq::vo::VObjectPtr find(const kq::vo::VObjectPtr& object, std::string_view id);
template <class T>
std::shared_ptr<T> findAs(const kq::vo::VObjectPtr& object, std::string_view id) {
    return std::dynamic_pointer_cast<T>(find(object, id));
}
// Plays `name` on the player of the screen that holds `where` (nothing when there is none).
void playSound(const kq::vo::VObject& where, const std::string& name);
// Adds 1.0 to the statistic `name` of the set "stats".
void incStat(const std::string& name);
// Seats the client at its booked point as the service base does: the pose
// getAnimationName()-letter, the point's cell, a child of the service, the point's depth
// offset. False (logged) when the client has no point booked there.
bool seat(vo::Service& service, const std::shared_ptr<vo::Client>& client);
// The centre of `object` on the screen.
kq::vo::ZPoint screenCenter(const kq::vo::VObjectPtr& object);
// Adds `object` to the root list of the screen that holds `where`; false when there is none.
bool addToScreen(const kq::vo::VObject& where, const kq::vo::VObjectPtr& object);
// An engine event whose source is also held as its data: a delayed event keeps its object
// alive until it is handled.
std::shared_ptr<kq::event::KQEvent> heldEvent(const kq::core::ObjectPtr& source, int32_t id);
// A slider run as a timer task, shown during the run and hidden at its end (none for null).
std::vector<std::shared_ptr<kq::core::Animated>> sliderTasks(const std::shared_ptr<kq::vo::VSlider>& slider);

}  // namespace game::vn::srv::kit
