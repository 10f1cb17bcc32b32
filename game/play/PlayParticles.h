#pragma once

#include <string>

namespace zx {
class ParticleSystem;
}

namespace zx::game {

// A particle effect of the play scene from its file, set to leave its parent
// when its last particle dies; null (logged by the loader) when the file
// cannot load, so a missing effect never stops a show.
ParticleSystem* Burst(const std::string& file);

} // namespace zx::game
