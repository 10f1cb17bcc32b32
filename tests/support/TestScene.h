#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/scenes/ParentScene.h"
#include "game/scenes/SystemPopups.h"

namespace zx {
class Label;
class Scene;
class Sprite;
} // namespace zx

namespace zx::game {
class MainBtnLayer;
class StoryLayer;
class TopLayer;
} // namespace zx::game

namespace zx::test {

// A stand-in for the title and play scenes in tests of the layers they host.
//
// It offers every parent operation and records each call by name, with its
// argument where it has one ("ShowPopup need_key", "CreateStory guide 2"),
// and hosts the overlay layers as both scenes do: the top bar at (0, 534),
// z 3, invisible, and the story layer at (0, 0), z 11, both published in
// GameHelper; the system popups by composition (ShowPopup, AndroidGamePopup,
// CloudPopup, PauseDoing, OpenPause and CreateStory really show what they
// ask for); and a coin counter bar at the top left, redrawn by UpdateCounter.
// AddDeck hosts the main button deck as the scenes do (tag 20, z 10), and
// the scene's deck operations (ReleseBuyBusy, CloseMainBtn,
// ShowCommandWindow) reach it as they do in the scenes. What a run would
// answer (started, enough zombies, ended) is set by the test.
//
// Its back key takes the scenes' order for the panels: the pause panel
// first, then a story page or a popup, then an open window (CloseMainBtn),
// else the pause panel is opened.
class TestScene final : public Layer, public game::ParentScene {
public:
    static constexpr int kTitle = 1;
    static constexpr int kPlay = 0;
    static constexpr int kTagCoinBar = 900;
    static constexpr int kTagDeck = 20;

    // A new scene holding a TestScene of the kind, running at once.
    static TestScene* Run(int kind);
    // Makes the scene the running one (replacing the scene before it).
    static void Show(Scene* scene);

    bool init() override;
    int Kind() const { return kind_; }
    game::TopLayer* topLayer() const { return topLayer_; }
    game::StoryLayer* storyLayer() const { return storyLayer_; }
    game::SystemPopups& popups() { return popups_; }
    Label* coinLabel() const { return coinLabel_; }
    Sprite* coinBar() const { return coinBar_; }
    // A new deck in place of the old one.
    game::MainBtnLayer* AddDeck();
    game::MainBtnLayer* deck() const;
    void SetStarted(bool started) { started_ = started; }
    void SetZombieHere(bool here) { zombieHere_ = here; }
    void SetGameOver(bool over) { gameOver_ = over; }

    // --- what was asked ------------------------------------------------------------------
    const std::vector<std::string>& Calls() const { return calls_; }
    int Count(const std::string& call) const;
    void ClearCalls() { calls_.clear(); }

    void keyBackClicked() override;

    // --- ParentScene ---------------------------------------------------------------------
    void GamePauseAll() override { note("GamePauseAll"); }
    void GameResumeAll() override { note("GameResumeAll"); }
    void UpdateCounter() override;
    void ShowPopup(const std::string& text) override;
    void CreateStory(const std::string& text, int kind) override;
    void ReleseBuyBusy() override;
    void CloseMainBtn() override;
    void AndroidGamePopup() override;
    void HeroWalk(bool changed) override { note(changed ? "HeroWalk changed" : "HeroWalk"); }
    void CreateLastGun() override { note("CreateLastGun"); }
    void FirstStart() override { note("FirstStart"); }
    void ShowCommandWindow() override;
    void GoBackRealMain() override { note("GoBackRealMain"); }
    void GoBackMain() override { note("GoBackMain"); }
    void HideJwery() override { note("HideJwery"); }
    void MakeJwery() override { note("MakeJwery"); }
    void OpenPause() override;
    bool GetStartGameFlag() const override { return started_; }
    bool IsZmobieHere() const override { return zombieHere_; }
    void SkillShow(int skill) override { note("SkillShow " + std::to_string(skill)); }
    void MakeAngel() override { note("MakeAngel"); }
    void MakeHp() override { note("MakeHp"); }
    bool IsGameOver() const override { return gameOver_; }
    void GoFinishClose() override;
    void GoGameSceneReal() override;
    void PauseDoing() override;
    void CloudPopup() override;
    void GoGoogleLogInOut() override { note("GoGoogleLogInOut"); }

private:
    template <typename T, typename... Args>
    friend T* zx::createInitialised(Args&&... args);
    explicit TestScene(int kind) : kind_(kind), popups_(*this, *this, kind == kTitle) {}
    void note(std::string call) { calls_.push_back(std::move(call)); }

    int kind_;
    game::SystemPopups popups_;
    game::TopLayer* topLayer_ = nullptr;
    game::StoryLayer* storyLayer_ = nullptr;
    Sprite* coinBar_ = nullptr;
    Label* coinLabel_ = nullptr;
    std::vector<std::string> calls_;
    bool started_ = true;
    bool zombieHere_ = true;
    bool gameOver_ = false;
};

} // namespace zx::test
