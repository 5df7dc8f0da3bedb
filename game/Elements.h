#pragma once

namespace game::vn {

// Registers the club's element kinds with the element factory, so that screen files can
// name them: the scene, services, clients and HUD, the entrance queue, cash desk and guard,
// and the activities (bar, rental, drinks machine, air hockey, cafe, darts, mini golf,
// concert, stage light, tips boy). Start-up calls it once, before any screen file is read;
// calling it again changes nothing.
void registerElements();

}  // namespace game::vn
