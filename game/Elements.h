#pragma once

namespace game::vn {

// Registers the club's element kinds with the element factory, so that screen files can
// name them ("scene", "service", "client", "line", "cashdesk", "guard", "hud"). Start-up
// calls it once, before any screen file is read; calling it again changes nothing.
void registerElements();

}  // namespace game::vn
