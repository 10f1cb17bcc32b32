#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/actions/CallbackKey.h"

namespace zx {

class Node;

// Per-target timers and per-frame updates. Timing rules:
//  - A timer keeps its elapsed time; each update adds dt. The threshold is the
//    delay for the first firing when a delay is given, the interval otherwise.
//    When elapsed reaches the threshold the callback runs once with the
//    threshold as argument (interval 0: every frame, with dt) and the threshold
//    is subtracted, so timers do not drift. A timer fires at most once per
//    frame; a long frame keeps at most one further threshold of remainder and
//    loses the rest rather than bursting.
//  - repeat r means r + 1 firings, then the timer removes itself.
//  - Scheduling an already scheduled (target, key) replaces interval, repeat and
//    delay and keeps the elapsed time; unschedule then schedule starts from 0.
//  - A timer scheduled during an update starts counting in the next one.
//  - Pausing a target freezes its timers and update (elapsed kept).
//  - Order: per-frame updates by priority (lower first, ties in order of
//    scheduling), then timers, per target in order of first scheduling.
//  - Negative intervals and delays count as 0.
// Targets are observed, not owned: a node's destructor unschedules it. While a
// target's callback runs, the scheduler keeps it alive.
class Scheduler final {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void schedule(Callback callback, Node* target, const CallbackKey& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(Node* target, const CallbackKey& key);
    bool isScheduled(const Node* target, const CallbackKey& key) const;

    // Calls target->update(dt) every frame.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);

    // Timers and update of the target.
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // One frame: the first pass (the action manager's, set by the director),
    // the per-frame updates, then the timers. Everything scheduled anywhere in
    // the frame, the first pass included, starts in the next frame.
    void update(float dt);
    void setFirstPass(std::function<void(float)> pass) { firstPass_ = std::move(pass); }

    // Number of live timers (tests and benchmarks).
    std::size_t timerCount() const;

private:
    struct Timer;
    struct Entry;
    struct UpdateEntry {
        Entry* entry;
        int priority;
        unsigned long long order;
        bool removed;
    };

    Entry* findEntry(const Node* target) const;
    Entry& entryFor(Node* target, bool paused);
    void sweep();
    void insertUpdate(const UpdateEntry& update);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    std::vector<UpdateEntry> updates_;
    // Updates scheduled during a frame join updates_ after its update pass,
    // so the pass never walks a list that is being inserted into.
    std::vector<UpdateEntry> pendingUpdates_;
    std::function<void(float)> firstPass_;
    unsigned long long nextOrder_ = 0;
    bool inUpdate_ = false;
    bool needsSweep_ = false;
};

} // namespace zx
