#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "game/scenes/ParentScene.h"
#include "game/scenes/SystemPopups.h"

namespace zx {
class ActionInterval;
class Animation;
class FiniteTimeAction;
class Label;
class Scene;
class Sprite;
class Texture2D;
class Touch;
} // namespace zx

namespace zx::game {

class GameLogicManager;
class MainBtnLayer;
class StoryLayer;
class TopLayer;

// Tags of the play layer, shared by every topic of the play scene. Some values
// are reused on different parents (20 is the deck on the layer, a gun on a
// human and the frame of the hit-point bar), so each parent's set is listed.
enum PlayTag : int {
    // children of the layer
    kTagMainBtnLayer = 20,
    kTagStopWatchPopup = 30,
    kTagPopup = 70,
    kTagQuiet = 60, // the god; asks nothing when its action ends
    kTagBoss = 80,
    kTagBossStruck = 84, // the boss once a skill object has counted on it
    kTagZombie = 200,
    kTagZombieNoReward = 201, // arrows and snowballs: can be shot, give nothing
    kTagZombieGuest = 202,    // a guest from another stage: explodes into coins
    kTagZombieDying = 204,
    kTagCoin = 300,
    kTagHeroShot = 400,
    kTagHeroProjectile = 404,
    kTagSkillObject = 410,
    kTagGodGlow = 1000,
    kTagHpBar = 1100,
    kTagMan = 1300,
    kTagWoman = 1400,
    kTagPhoenix = 1500,
    kTagStopWatch = 1600,
    kTagKeyBubble = 1700,
    kTagHealAngel = 1800,
    kTagAttackAngel = 1900,
    kTagAngelShot = 9400,
    kTagJewelBase = 900, // + the jewel god's number
    kTagRain = 40,
    // children of a node
    kTagBossParticle = 70,  // on the boss
    kTagAngelPicture = 100, // on an angel
    kTagGun = 20,           // on a human
    kTagHpFrame = 20,       // on the hit-point bar
    kTagHpFill = 30,        // on the hit-point bar
    kTagCountdown = 40,     // on a stopwatch
};

// Tags of actions.
enum PlayActionTag : int {
    kActionFrames = 40, // an enemy's frame animation
    kActionWalk = 700,  // the speed wrapper around an enemy's whole walk
};

// The play scene: one run on the selected stage. The layer builds the field
// (background, counters, the god, the two humans with their guns behind the
// magic circle, the hit-point bar), runs every timer of the run (spawning,
// guns, the difficulty ramp), takes the player's touches for the god's
// attack, resolves hits every frame and pays the rewards. The overlay layers
// (top bar, story layer, main button deck) are its children and reach it
// through ParentScene.
//
// The class grows by topic; each section below has its own source file.
// Run state is public under the names the other layers and the tests read.
class Game final : public Layer, public ParentScene {
public:
    using NodeList = std::vector<RefPtr<Node>>;

    // A scene holding one new play layer (null when the layer cannot be made).
    static Scene* scene();
    static Game* create();
    bool init() override;
    ~Game() override;

    // ===== set-up, counters, timers, pause and the back key (Game.cpp) =========
    void CreateTopLayer();
    void CreateStoryLayer();
    void CreateMainBtnLayer();
    void CreateBg();
    void CoinCounter();
    void UpdateCounter() override;
    // Starts every timer of the run, once.
    void SetScheduler();
    void FirstStart() override;
    void ResetSchedule() {}
    bool GetStartGameFlag() const override { return bStarted; }
    bool IsZmobieHere() const override;
    // The difficulty ramp, every second.
    void GameControll(float dt);

    void GamePauseAll() override;
    void GameResumeAll() override;
    void OpenPause() override;
    void GamePause();
    void keyBackClicked() override;
    void onExit() override;

    void CreateStory(const std::string& text, int kind) override;
    void CloseMainBtn() override;
    void ReleseBuyBusy() override;
    void ShowCommandWindow() override;
    void ShowPopup(const std::string& text) override;
    void AndroidGamePopup() override;
    bool IsGameOver() const override { return bGameOver; }

    // The title scene's operations: the play scene has nothing to do for them.
    void GoFinishClose() override {}
    void GoGameSceneReal() override {}
    void PauseDoing() override {}
    void CloudPopup() override {}
    void GoGoogleLogInOut() override {}

    // The stage chosen on the map (read each time; the run never copies it),
    // and the investment number (1..7) and weapon number (0 to the last
    // weapon) clamped to their catalogues: a restored record may hold
    // anything, and the guns, the hit-point bar, the gun timer, the god's
    // pictures, its missile's flight and cool-down and the coins' value all
    // follow them.
    static int SelectedStage();
    static int InvestNumber();
    static int WeaponNumber();
    // Hard-core mode: the wallet's cash holds exactly 5000.
    static bool IsHardCore();
    // An event-stage run (dogs only, triple coins, nothing recorded).
    static bool IsEventRun();

    // ===== enemies and waves (GameSpawning.cpp) =================================
    void MakeMonster(float dt);  // lanes 1 then 3
    void MakeMonster2(float dt); // lane 2
    void MakeMonster3(float dt); // lanes 3 then 2
    void MakeMonster4(float dt); // the extra zombies
    void MakeDog(float dt);
    void MakeDog2(float dt);
    void MakeBoss(float dt);
    void SetRushMode(float dt);
    void SetDisableRushMode(float dt);
    void SetDogMode(float dt);
    void SetDisableDogMode(float dt);
    void BossRun(float dt);

    void MakeMonsters(int lane);
    void MakePlants(int lane);
    void MakeDog();
    void CreateBoss();
    void MakePlantsBoss();
    void ZombieSound();
    void DogSound();

    // ===== the hero, its attacks and the damage taken (GameHeroAttack.cpp) ======
    void MakeHero();
    void HeroWalk(bool changed) override;
    void CreateLastHuman();
    void CreateLastGun() override;
    void MakeHp() override;
    void ShootGun(float dt);
    void GodAttack(const std::vector<Touch*>& touches);
    void EnableMasic(float dt);
    void HpCrash(Node* node);
    void HpBossCrash(Node* node);
    void ShotBow(Node* archer);
    void AfterShotBow(Node* archer);
    void ThrowBall(Node* thrower);
    void AfterThrowBall(Node* thrower);
    void ThrowBean(Node* plant);
    void ThrowBossBean(float dt);

    void ccTouchesBegan(const std::vector<Touch*>& touches) override;
    void ccTouchesMoved(const std::vector<Touch*>& touches) override;

    // ===== hit resolution and rewards (GameHits.cpp) ============================
    void updateGame(float dt);
    void ObjctMoveFinished(Node* node);
    void JombieFinished(Node* node);
    void KeyGuide();

    // ===== god skills (GameSkills.cpp) ==========================================
    // The deck casts skill 0..10 (any other number does nothing on the field
    // and hands the deck back its control). The show freezes the enemies,
    // lifts the god and sends the skill's objects (tag 410) across the field.
    void SkillShow(int skill) override;
    // After every skill object's flight; the first one releases the show.
    // Every step is safe to repeat, and it runs with a null node when a show
    // had nothing to launch.
    void ObjctSkillFinished(Node* node);
    void God_Skill_Zombie_Stop();
    void God_Skill_Zombie_Release();
    // Every enemy's walk wrapper (action tag 700) to GameLogicManager's speed.
    void ChangeGameSpeed();
    void RainEffect();

    // ===== heal mode and the stopwatch (GameHealMode.cpp) =======================
    // The steps after the hit points ran out, each run by the layer's timers:
    // the fall freezes the field, the god comes down beside a stopwatch that
    // counts the heal time, and the run goes on with full hit points. The
    // first fall of a run is free, every later one is offered for keys.
    void ReadyHealMode(float dt);
    void StopOther();
    void GoHillGod(float dt);
    void HealEffectGo(float dt);
    void CheckHealTime(float dt);
    void FinishHealMode(float dt);
    void BackGod(float dt);
    void RebornHuman(float dt);
    void StopWatchPopup();
    void stop_watch_btn_delay(float dt);
    void BuyStopWatch(Ref* sender);
    void StopWatchClose(Ref* sender);

    // ===== the heal item, the jewel gods, angels and guides (GameAids.cpp) =======
    void MakeHeal();
    void HpHeal(int amount);
    void HpHealAll(Node* node);
    void MakeJwery() override;
    void HideJwery() override;
    void MakeAngel() override;
    void GoHealAngel(Ref* sender);
    void GoAttackAngel(Ref* sender);
    void EndHealAngel(Node* node);
    void EndAttackAngel(Node* node);
    void ShowHealGuide(float dt);

    // ===== the end of a run (GameEnd.cpp) =======================================
    // Ends the run, however it ended (no keys for the stopwatch, the offer
    // declined, the pause panel's leave button): records it once and shows
    // the end-of-run page.
    void GoBackMain() override;
    // The end-of-run page closed: the total is posted and the game returns to
    // the title scene on the map.
    void GoBackRealMain() override;
    void GoBack(Ref* sender);
    // The run has been recorded (GoBackMain ran); it stays ended.
    bool IsRunRecorded() const { return bRunRecorded; }

    // ===== run state ============================================================
    // The field and the run's parameters.
    bool bBossRage = false;
    bool bRightOnly = false;
    bool bFastBoss = false;
    bool bBossDying = false;
    float fMonsterPeriod = 3.0f;
    float fEnemyDamage = 2.0f;
    float fExtraMonsterPeriod = 0.7f;
    bool bStopWatchOpen = false;
    RefPtr<Sprite> pBoss;
    NodeList arZombie; // live and dying enemies and enemy projectiles
    NodeList arShot;   // live projectiles of the player's side
    RefPtr<Sprite> pBgRoot;
    RefPtr<Sprite> pFlash;
    RefPtr<Label> pCoinLabel;
    RefPtr<Label> pKeyLabel;
    RefPtr<Label> pScoreLabel;
    RefPtr<Label> pWaveLabel;
    int nKillStyle = 0;
    bool bBossOn = false;
    int nBossShotHits = 0;
    double dBossSkillHits = 0;
    bool bStarted = false;
    bool bRushMode = false;
    bool bDogAttack = false;
    bool bPaused = false;
    bool bGameOver = false;
    bool bResultShown = false;
    int nExtraMonsterTick = 0;
    int nWave = 0;
    bool bDoubleCoin = false;
    // Spawning.
    int nGuestEvery = 20;
    int nMonsterCount = 0;
    // The hero and the house.
    RefPtr<Sprite> pGod;
    RefPtr<Sprite> pMan;
    RefPtr<Sprite> pWoman;
    RefPtr<Sprite> pManGun;
    RefPtr<Sprite> pWomanGun;
    RefPtr<Sprite> pMagicCircle;
    int nGunTick = 0;
    // God skills.
    bool bSkillOn = false;
    // Heal mode holds the field still from the fall until the run goes on
    // (StopOther to RebornHuman); a pause and resume meanwhile keeps it so.
    bool bFieldStopped = false;
    // Heal mode and the aids.
    int nFallCount = 0;
    bool bHealMode = false;
    bool bStopWatchReady = false;
    RefPtr<Sprite> pHealArea;
    RefPtr<Sprite> pHealAngel;
    RefPtr<Sprite> pAttackAngel;
    bool bHealAngelOn = false;
    bool bAttackAngelOn = false;
    RefPtr<Sprite> pJewelLeft;
    RefPtr<Sprite> pJewelRight;
    bool bJewelMade = false;
    // The end of the run.
    bool bRunRecorded = false;
    bool bLeaving = false;

    // The overlay layers (children of this layer; the deck is found by tag).
    MainBtnLayer* Deck() const;
    TopLayer* pTopLayer = nullptr;
    StoryLayer* pStoryLayer = nullptr;

    GameLogicManager* pLogic = nullptr;

private:
    Game();
    friend Game* zx::createInitialised<Game>();

    // --- sound: the play scene's effects obey the sound switch ------------------
    static bool SoundOn();
    // Plays at the given effects volume when the switch is on.
    static void PlaySound(const std::string& name, float volume = 1.0f);
    // Plays whatever the switch says.
    static void PlaySoundAlways(const std::string& name, float volume = 1.0f);

    // --- building blocks ---------------------------------------------------------
    // A picture anchored at its lower-left corner (the play scene's default).
    static Sprite* MakeSprite(const std::string& picture);
    // A frame animation of the named pictures, forever or once. Walkers of
    // one kind share one animation, made the first time it is asked for.
    ActionInterval* Frames(const std::vector<std::string>& pictures, float delay, bool forever);
    Animation* CachedAnimation(const std::vector<std::string>& pictures, float delay);
    // Moves by (dx, 0) and back, forever.
    static ActionInterval* Sway(float dx, float dy, float duration);
    // Fade out, fade in, wait: the blink of the magic circle and the bar.
    static ActionInterval* Blink();
    // Calls this layer's member with the node the action runs on.
    FiniteTimeAction* Call(void (Game::*method)(Node*));
    void RunCounterText(Label* label, const std::string& text);
    void PauseNode(Node* node, bool pause);
    void PauseField(bool pause);

    // --- spawning helpers (GameSpawning.cpp) --------------------------------------
    // Whether an enemy in the lane enters from the left this time.
    bool EnterFromLeft(int lane) const;
    int PickGuestStage() const;
    // The strike of an enemy walking left (facing left) or right.
    FiniteTimeAction* Strike(bool facingRight);
    // Faces the way out and walks off; pictureFacesRight for dogs.
    FiniteTimeAction* WalkOff(Node* enemy, bool leaveLeft, float duration, float easeInRate,
                              bool pictureFacesRight);
    // Wraps the whole walk in the speed action tagged 700 and ends it with
    // ObjctMoveFinished.
    void RunWalk(Node* enemy, std::vector<FiniteTimeAction*> steps);
    void StartZombieWalk(Sprite* zombie, bool fromLeft, bool guest, int kind);
    // The sand a plant rises from, centred under x and shifted by dx.
    void AddSand(float centreX, float dx, float y, int z);
    static ActionInterval* Vanish();

    // --- attack helpers (GameHeroAttack.cpp) -----------------------------------------
    void TakeDamage(float damage);
    void FireBullet(Sprite* human, bool right, float dy);
    void LaunchMissile(const std::string& picture, Point from, Point to, float duration);
    // An enemy projectile: fades in, flies, and strikes the house.
    void LaunchEnemyProjectile(Sprite* projectile, int lane, ActionInterval* flight, float fadeIn,
                               float fadeOut, bool bossDamage, bool wrapped);
    static int LaneOfHeight(float y);
    // A spinning bean (worth coins when shot down).
    static Sprite* MakeBean(Point at);
    // Replaces an enemy's frame animation (action tag 40).
    void SetEnemyFrames(Node* enemy, const std::string& prefix, std::vector<int> frames,
                        float delay, bool forever);
    static std::string ArcherPrefix(Node* archer);
    static std::string ThrowerPrefix();
    // A walker winds up (frames 4 and 5) and throws something that can be
    // shot down for no reward.
    void ThrowFrom(Node* thrower, const std::string& prefix, const std::string& picture, Point from,
                   Point to, float height, float flight, float fadeIn);

    // --- hit helpers (GameHits.cpp) ------------------------------------------------
    void HitBoss(Node* shot, std::vector<Node*>& removals);
    void ChargeBoss();
    void KillZombie(Node* enemy, int shotTag);
    void BossDeath(int shotTag);
    // A reward's flight: it waits, appears, hops twice and flies into its
    // counter while shrinking; it is credited when it arrives.
    ActionInterval* FlyToCounter(float wait, float fadeIn, float jump, Point counter, float fly,
                                 float fadeOut);
    // The picture of a coin of the weapon in use: worked out once for all the
    // coins of a drop (a sword storm drops two hundred in one frame), with its
    // texture when the cache has it under that very name, so that the coins
    // need not look it up by name one by one.
    struct CoinLook {
        std::string picture;
        RefPtr<Texture2D> texture;
    };
    CoinLook CoinPicture() const;
    // One coin flying to the coin counter after the wait.
    Sprite* MakeCoin(Point from, float wait, const CoinLook& look);
    // "me_down.mp3": only while the run goes on.
    void PlayKillSound() const;
    void ReleaseKeyBubble(Point centre, float wait, bool particle);
    int CoinMultiplier(int shotTag) const;
    static ActionInterval* KillStyleMotion(int style, Node* enemy, float& coinDelay, bool& puff,
                                           float& tail);
    void RemoveFrom(NodeList& list, Node* node);
    // Writes every record, at most once in kSaveGap seconds of the clock: a
    // save asked for sooner is made when the gap has passed (or when the
    // scene is left).
    void SaveRecords();
    void SaveRecordsNow(float dt);
    // A coin or key was credited: the counters show it by the end of the
    // frame, refreshed once however many landed.
    void RewardArrived();
    void ClearMemory();

    // The message popup and the game-service menu, shared with the title.
    SystemPopups popups_{*this, *this, false};

    // --- skill helpers (GameSkills.cpp) ----------------------------------------------
    // What a per-enemy skill aims at: every node of arZombie in order, then the
    // boss while it is on the field.
    std::vector<Node*> SkillTargets() const;
    // Launches the skill's objects; returns how many of them end the show.
    int LaunchSkill(int skill);
    int CastThunder();
    int CastFire();
    int CastIce();
    int CastWater();
    int CastWind();
    int CastSun();
    int CastMoons();
    int CastSwords();
    int CastGiants();
    int CastDragon();
    int CastBlackHole();
    // Tags a skill object 410, adds it and lists it in arShot, and runs its
    // flight followed by ObjctSkillFinished (when it ends the show) and
    // ObjctMoveFinished.
    void LaunchSkillObject(Sprite* object, FiniteTimeAction* flight, bool endsShow = true);
    // A picture over the field that fades in, holds and fades out.
    void ShowSkillOverlay(const std::string& picture, float fadeIn, float hold, float fadeOut);
    // The deck (child tag 20) takes its control back when a show ends.
    void HandSkillBack();

    // --- heal-mode helpers (GameHealMode.cpp) ------------------------------------------
    // Pauses (or resumes) what heal mode freezes: the boss, the jewel gods, the
    // humans and their guns, the background, the enemies and the projectiles.
    void HoldStoppedField(bool hold);
    // The keys the stopwatch costs at this fall.
    int StopWatchPrice() const;
    // A stopwatch picture with its countdown label (tag 40) showing seconds.
    static Sprite* MakeStopwatch(int seconds);
    static void ShowCountdown(Node* stopwatch, int seconds);
    // Every step of heal mode still waiting on a timer.
    void UnscheduleHealMode();

    // --- angel helpers (GameAids.cpp) ---------------------------------------------------
    struct AngelLook {
        int tag;
        std::string picture; // frames picture + 1 and 2
        bool mirrored;
        Color4F glowEnd;
        float hover;
        void (Game::*tapped)(Ref*);
    };
    Sprite* BuildAngel(const AngelLook& look);
    // A step of a flight that turns the angel's picture (child 100) to face
    // the way of the leg that starts: mirrored when it goes left.
    FiniteTimeAction* FaceLeg(float dx);
    FiniteTimeAction* FaceLegTo(float x);

    // --- end-of-run helpers (GameEnd.cpp) -----------------------------------------------
    // The stage record, the leaderboard post, the event-stage counters and the
    // total-kill achievement of a run that is not an event run.
    void RecordRun();

    // The values last written into the counters, so a frame whose values did
    // not change formats nothing.
    double shownCoin_ = -1;
    double shownScore_ = -1;
    int shownKey_ = -1;
    // The hit-point bar (the layer's child tagged 1100), kept so a blow does
    // not search a field of hundreds of children for it.
    RefPtr<Sprite> hpBar_;
    // Pictures every run keeps making (coins, keys, shots, puffs): held for
    // the run so that the engine's purge after a key bubble does not drop
    // them only for the next kill to load them from disk again.
    std::vector<RefPtr<Ref>> runPictures_;
    // Loads, when the run is set up, every picture the run can show: the
    // enemies of the stage, the guests of the other stages, dogs and bosses,
    // so no frame of play stops to read a picture from disk.
    void PreloadRunPictures();
    // Keeps a picture for the rest of the run: a skill's objects, once cast,
    // are not purged by a key bubble's clean-up only to be read from disk
    // again (a whole atlas page, tens of milliseconds) by the next cast.
    void KeepForRun(Texture2D* picture);
    // The double-coin badge, made once on the third rush.
    RefPtr<Sprite> goldDouble_;
    // The frame animations of this run, by their pictures and delay.
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
    // When the records were last written, and whether a write waits.
    static constexpr double kSaveGap = 5;
    double lastSave_ = -kSaveGap;
    bool savePending_ = false;
    // Scratch of the per-frame hit test (kept to avoid an allocation a frame).
    std::vector<Node*> removals_;
    // A live enemy's box by its sides, as intersectsRect compares them, so
    // that the hundreds of tests of each shot add nothing up again.
    struct LiveBox {
        float minX, maxX, minY, maxY;
        std::size_t index; // in arZombie
    };
    std::vector<LiveBox> liveBoxes_;
};

} // namespace zx::game
