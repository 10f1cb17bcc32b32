#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace zx {

class Action;
class Node;

// Runs every action of every non-paused target, targets in the order they got
// their first action and each target's actions in the order they were added.
// An action added during an update first advances in the next one. A finished
// action is updated at t = 1, stopped and removed. Targets are observed: a
// node's destructor removes its actions; while a target's actions run the
// manager keeps the target and the running action alive, so game code called
// from an action may remove the node or stop any action safely.
class ActionManager final {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    // For a node's destructor: drops its actions without running their stop
    // hooks, which may touch parts of the node that are already destroyed
    // (an animation restoring a sprite's frame).
    void forgetTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Slot {
        RefPtr<Action> action;
        // The update it was added during (0: between updates); it first
        // advances in the next one.
        unsigned long long addedIn;
    };
    struct Entry {
        Node* target = nullptr;
        bool paused = false;
        bool dead = false;
        bool holed = false; // has emptied slots, listed in holed_
        std::vector<Slot> actions;
    };

    Entry* findEntry(const Node* target) const;
    void dropTarget(Node* target, bool runStopHooks);
    void removeSlot(Entry& entry, std::size_t index);
    // The target is forgotten: findEntry no longer gives it, the update skips
    // it and the next sweep drops it.
    void retire(Entry& entry);
    // A slot of the entry was emptied: the sweep compacts its list.
    void holed(Entry& entry);
    void sweepWhenWorthIt();
    void sweep();
    void recycle(std::unique_ptr<Entry> entry);

    static constexpr std::size_t kSpareEntries = 1024;

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    bool inUpdate_ = false;
    bool needsSweep_ = false;
    // Dead targets and emptied slots since the last sweep.
    std::size_t garbage_ = 0;
    // The sweep visits only the lists that have holes, and walks the targets
    // only when one of them died or has nothing left.
    std::vector<Entry*> holed_;
    bool targetsToDrop_ = false;
    unsigned long long updateNumber_ = 0;
};

} // namespace zx
