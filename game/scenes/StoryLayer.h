#pragma once

#include <string>

#include "game/ui/OverlayLayer.h"

namespace zx {
class MenuItem;
class Ref;
class Sprite;
} // namespace zx

namespace zx::game {

class ParentScene;

// The modal panels both scenes show on top of everything (title z 11, play
// z 11): story pages (the first-run introduction, guides, the notes after a
// purchase, the end-of-run page with its bonus), the pause panel with the
// sound switch and the store links, and the end-of-run decorations.
//
// While a page shows the scene is paused through its GamePauseAll and
// GameHelper's bPopupOpen is set; while the pause panel shows bPauseOpen is
// set and the director is paused (its buttons still work: menus hear touches
// while the director is paused). Each panel is modal: nothing under it hears
// a touch. The layer keeps no game state: it reads GameHelper, the run's
// GameLogicManager and the wallet through their managers each time, and asks
// its scene (handed in at creation) for everything else. The scene publishes
// it in GameHelper's pStoryLayer; it clears that when it leaves the scene.
class StoryLayer final : public OverlayLayer {
public:
    static constexpr int kTagPage = 20;
    static constexpr int kTagPause = 100;
    static constexpr int kTagBest = 50;
    static constexpr int kTagSoundCover = 40;

    static StoryLayer* create(ParentScene& parent) { return createInitialised<StoryLayer>(parent); }
    bool init() override;

    // --- story pages ---------------------------------------------------------------
    // Page "story_" + text + kind (picture and localised text of that name),
    // replacing the page that shows. The button and what closing does depend
    // on the page (see nPopupKind).
    void CreateStory(const std::string& text, int kind);
    bool StoryPopupShow() const { return bStoryShow; }
    // The page buttons; each closes the page (click, flags cleared) first.
    void IntroNext(Ref* sender);
    void IntroDone(Ref* sender);
    void ShowCmdPopupClose(Ref* sender);
    void SkillPopupClose(Ref* sender);
    void PopupClose(Ref* sender);
    void GameOverClose(Ref* sender);
    // The title's back key on a page: closed quietly, the introduction starts
    // again from its first page next time, nothing asked of the scene.
    void IntroBack();
    // The play scene's back key on a page: the close action of the page.
    void GameBack();

    // --- pause panel -----------------------------------------------------------------
    // kind 0 from the play scene (leave the run), any other from the title
    // (close the app). Nothing while the panel is open.
    void GoPause(int kind);
    // Resume; with no sender (the back key) without the click.
    void PauseRight(Ref* sender);
    void PauseLeft(Ref* sender);
    // The sound switch: GameHelperData's bFbLike, true meaning off.
    void SoundOnOff(Ref* sender);
    void GoReview(Ref* sender);
    void GoOtherGames(Ref* sender);

    // --- end-of-run page --------------------------------------------------------------
    // The score label's decoration: a burst of flowers, and the record badge
    // when the run set a new record.
    void GameOverDeco(Node* node);
    // The bonus has flown to the coin counter: its sound, then the counters.
    void GoldBonus(Node* node);
    // The end-of-run bonus: score/100 percent of the run's coins, never negative.
    static double RunBonus(double score, double runCoins);
    // "BONUS +2.5%" for a score of 250.
    static std::string BonusText(double score);

    int nIntroPage = 1; // page of the introduction shown next
    // Close action of the page showing: 1 command-window page, 2 skill page,
    // 3 general page, 4 end-of-run page.
    int nPopupKind = 3;
    int nPauseKind = 0; // kind of the open pause panel
    bool bStoryShow = false;
    MenuItem* pSoundBtn = nullptr; // the open pause panel's sound switch (observed)

    void onExit() override;

private:
    template <typename T, typename... Args>
    friend T* zx::createInitialised(Args&&... args);
    explicit StoryLayer(ParentScene& parent) : parent_(parent) {}

    bool OnPlayScene() const;
    // The end-of-run page's row: the king and the score, and from a score of
    // 100 the bonus (added to the wallet at once, flying to the counter); in
    // an event run the event sign instead.
    void AddResultRow(Sprite* page);
    // What every page button does first.
    void ClosePage();
    void CoverSoundSwitch();
    // Closes the pause panel and lets the game run again.
    void ClosePausePanel();

    ParentScene& parent_;
};

} // namespace zx::game
