#pragma once

#include <memory>

#include "game/records/GameHelperData.h"

namespace zx {
class Node;
}

namespace zx::game {

// The small pieces of state that the title scene, the play scene and their
// overlay layers share, and the services both scenes use: the event-stage
// decision, the day and run counters. Owns the GameHelperData record.
//
// The in-memory fields are public: the scenes and layers read and set them
// directly, by these names. None of them is saved.
class GameHelper final {
public:
    static GameHelper* CreateInstance();

    // (Re)creates and loads the record and clears the flags; runs at launch
    // and again after a cloud restore. The scene fields are left alone: the
    // running scene still owns what they point at.
    void InitManager();
    // Before InitManager an unloaded record.
    GameHelperData& GetGameHelperData() const { return *data_; }

    // Whether the stage map offers the event stage now. Only a player with a
    // few runs behind them sees it; a true answer moves the counter on so the
    // next title visit does not offer it again.
    bool Check_Dog_Mode();
    // On a new calendar day: remember the day, make the daily gift available
    // again and count one more play day. Not saved here.
    void SetDailyGiftFlag();
    // One more run started (saved with the record).
    void IncreaseGamePlayCount();
    // The sound switch, shared by the pause panel and the desktop's M key.
    // Off: the record's bFbLike set, effects at 0.1 and the music stopped. On:
    // bFbLike cleared, "main.mp3" looping, music and effects at 1. Returns
    // whether sound is on now. Saved with the record.
    bool SwitchSound();

    // --- shared in-memory state -----------------------------------------------
    bool bPopupOpen = false;   // a modal popup or story page is showing
    bool bGoMap = false;       // the next title scene opens straight on the map
    bool bReviewShown = false; // the review prompt was offered in this process
    bool bMenuOpen = false;    // a window of the main button deck is open
    bool bPauseOpen = false;   // the pause panel is open (the director stays paused)
    int nSceneKind = 0;        // 1 while the title scene runs, 0 while the play scene runs
    bool bDogMode = false;     // the event stage is offered, or the event run is played
    // Runs ended since the program started: the end of a run adds one. Kept
    // across a cloud restore (InitManager leaves it), never saved.
    int nRunsEnded = 0;

    // The running scene's top bar and story layer, published by the scene
    // that builds them. Observers only: the scene owns the layers, and a new
    // scene overwrites both. Plain nodes until the layer classes exist.
    Node* pTopLayer = nullptr;
    Node* pStoryLayer = nullptr;

    GameHelper(const GameHelper&) = delete;
    GameHelper& operator=(const GameHelper&) = delete;

private:
    GameHelper();

    std::unique_ptr<GameHelperData> data_;
};

} // namespace zx::game
