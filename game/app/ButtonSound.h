#pragma once

namespace zx::game {

// The click every button plays.
inline constexpr const char* kButtonSound = "btn1.wav";

// A button's click: the effects back at full volume first (the sound switch
// turned off leaves them at 0.1 until a button sets them back), then the click.
void PlayButtonClick();

} // namespace zx::game
