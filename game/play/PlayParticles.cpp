/*
 * Creates a particle effect that removes itself once finished; callers get null if creation fails.
 */
#include "game/play/PlayParticles.h"

#include "engine/display/ParticleSystem.h"

namespace zx::game {

ParticleSystem* Burst(const std::string& file) {
    ParticleSystem* particle = ParticleSystem::create(file);
    if (particle)
        particle->setAutoRemoveOnFinish(true);
    return particle;
}

} // namespace zx::game
