#pragma once

#include <string>

#include "game/ui/OverlayLayer.h"

namespace zx {
class Label;
}

namespace zx::game {

class ParentScene;

// The top bar both scenes build (at (0, 534), z 3, invisible). Its decks (the
// coin balance, and the energy stars with the time to the next point) are
// built but not seen; what counts is its one-second heartbeat, which ticks
// energy and polls the host for a finished cloud load, a watched reward video
// and an offer-wall payment in whichever scene runs, and UpdateCoin, through
// which a reward refreshes the scene's counters. The scene publishes it in
// GameHelper's pTopLayer; the layer clears that when it leaves the scene, so
// a poll after a scene change never reaches a layer that is gone.
class TopLayer final : public OverlayLayer {
public:
    static constexpr int kTagEnergyDeck = 10;
    static constexpr int kTagCoinDeck = 20;
    // The heartbeat's period in seconds.
    static constexpr float kHeartbeat = 1.0f;

    static TopLayer* create(ParentScene& parent) { return createInitialised<TopLayer>(parent); }
    bool init() override;

    // Rebuild the coin deck: the coin and the whole balance, centred on the
    // deck's picture.
    void CreateCoinDeck();
    // Rebuild the energy deck: a star per point of energy (used or not) and
    // the time to the next point.
    void CreateEnergyDeck();
    // A point of energy was gained: the same as CreateEnergyDeck.
    void UpdateEnergy();
    // A second passed without a point: the time text is refreshed only with
    // the deck, so nothing changes.
    void UpdateTime() {}
    // The wallet changed: the scene's counters, then the coin deck.
    void UpdateCoin();
    // The heartbeat (every kHeartbeat seconds).
    void controll_time(float dt);

    // The time label of the current energy deck; null before the first one.
    Label* GetTimeLabel() const { return timeLabel_; }
    // The balance as the coin deck writes it: the whole part of the coins,
    // however large, without separators.
    static std::string CoinText(double coins);

    void onExit() override;

private:
    template <typename T, typename... Args>
    friend T* zx::createInitialised(Args&&... args);
    explicit TopLayer(ParentScene& parent) : parent_(parent) {}

    ParentScene& parent_;
    Label* timeLabel_ = nullptr; // a child of the energy deck
};

} // namespace zx::game
