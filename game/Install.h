#pragma once

namespace game::vn {

// The club game's one install point. The host calls it once at start-up, after the engine's
// element factory is set up and before any screen file is read; it registers what the game
// adds to the engine: its start screens (kq::screen::ScreenTypes), its element kinds and its
// task kinds. Registering again replaces the earlier entries, so a second call is harmless.
void install();

}  // namespace game::vn
