/*
 * One click also raises the volume for later effects, as nothing here lowers it again.
 */
#include "game/app/ButtonSound.h"

#include "engine/audio/AudioEngine.h"

namespace zx::game {

void PlayButtonClick() {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setEffectsVolume(1);
    audio->playEffect(kButtonSound);
}

} // namespace zx::game
