#pragma once

#include <string>

namespace zx::game {

// What the overlay layers (top bar, story layer, main button deck and its
// windows, popups) may ask of the scene that hosts them. Both scenes, the
// title scene (Intro) and the play scene (Game), implement it, and a layer is
// handed its parent scene when it is created, so no layer ever casts a node
// to find out which scene it is in. Layers still tell the two scenes apart by
// GameHelper's nSceneKind where their own behaviour differs.
//
// Every operation exists on both scenes so that a layer can call it without
// asking; where one scene has nothing to do for an operation (the title has
// no run to pause for a jewel, the play scene has no app to close), its
// implementation says so and does nothing. Each operation keeps the name the
// scenes give it.
class ParentScene {
public:
    virtual ~ParentScene() = default;

    // --- both scenes -------------------------------------------------------------
    // Freeze / continue what the scene runs while a window, page or popup is up.
    virtual void GamePauseAll() = 0;
    virtual void GameResumeAll() = 0;
    // Redraw the coin, key (and, in a run, kill) counters from the wallet.
    virtual void UpdateCounter() = 0;
    // The one-button message popup with the localised text of a key.
    virtual void ShowPopup(const std::string& text) = 0;
    // A story page "story_" + text + kind through the scene's story layer.
    virtual void CreateStory(const std::string& text, int kind) = 0;
    // Clear the main button deck's purchase-in-progress flag.
    virtual void ReleseBuyBusy() = 0;
    // Close the open window of the main button deck (no animation sender).
    virtual void CloseMainBtn() = 0;
    // The game-service menu: achievements, leaderboard, sign-in/out.
    virtual void AndroidGamePopup() = 0;
    // The god with the current weapon (changed: a new weapon was just bought).
    virtual void HeroWalk(bool changed) = 0;
    // The survivors' guns for the current investment.
    virtual void CreateLastGun() = 0;

    // --- the play scene (the title scene does nothing / answers false) -----------
    // Start the run's timers once the first-run story page closes.
    virtual void FirstStart() = 0;
    // Open the command window of the main button deck.
    virtual void ShowCommandWindow() = 0;
    // The end-of-run page closed: back to the title scene on the map.
    virtual void GoBackRealMain() = 0;
    // End (leave) the run: record it and show the end-of-run page.
    virtual void GoBackMain() = 0;
    virtual void HideJwery() = 0;
    virtual void MakeJwery() = 0;
    // The pause panel, opened from the deck's pause button.
    virtual void OpenPause() = 0;
    // The run's timers have started.
    virtual bool GetStartGameFlag() const = 0;
    // Enough enemies stand on the field for a skill to be worth casting.
    virtual bool IsZmobieHere() const = 0;
    virtual void SkillShow(int skill) = 0;
    // Put every bought angel that is not yet on the field onto it.
    virtual void MakeAngel() = 0;
    // Rebuild the hit-point bar.
    virtual void MakeHp() = 0;
    // The run has ended (bGameOver).
    virtual bool IsGameOver() const = 0;

    // --- the title scene (the play scene does nothing) ---------------------------
    // Close the app through the host.
    virtual void GoFinishClose() = 0;
    // Replace the title scene with a run on the selected stage.
    virtual void GoGameSceneReal() = 0;
    // The pause panel, opened from the deck's pause button.
    virtual void PauseDoing() = 0;
    // The cloud menu: upload / download the saved state.
    virtual void CloudPopup() = 0;
    // Sign in to the game service, or out when signed in.
    virtual void GoGoogleLogInOut() = 0;

protected:
    ParentScene() = default;
    ParentScene(const ParentScene&) = default;
    ParentScene& operator=(const ParentScene&) = default;
};

} // namespace zx::game
