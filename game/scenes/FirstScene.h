#pragma once

namespace zx {
class Scene;
}

namespace zx::game {

// A new first scene: what the launch runs, and what a cloud restore starts
// the game again from.
Scene* CreateFirstScene();

} // namespace zx::game
