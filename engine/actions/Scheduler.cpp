/*
 * Keeps timers and per-frame updates for nodes and runs them from one update(dt) a frame. Each
 * target has one Entry, owned by entries_ and found through byTarget_; the records in updates_ and
 * pendingUpdates_ point at it. While a frame runs, no entry, timer or update record is erased:
 * removals set flags and needsSweep_, new per-frame updates wait in pendingUpdates_, and new
 * timers are marked fresh. The end of the frame merges the new ones and sweeps out the flagged
 * ones; outside a frame the unschedule calls sweep at once.
 */
#include "engine/actions/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace zx {
namespace {

// Sums of 1/60 s never land exactly on a whole second; a timer due within this
// much of its threshold fires in that frame rather than one frame late.
constexpr double kEpsilon = 1e-6;

} // namespace

struct Scheduler::Timer {
    CallbackKey key;
    std::shared_ptr<const Callback> callback; // shared so a firing survives its own unschedule
    double interval = 0;
    double delay = 0;
    bool useDelay = false;
    unsigned repeat = kRepeatForever;
    unsigned fired = 0;
    double elapsed = 0;
    bool removed = false;
    bool fresh = false; // scheduled during the current update

    // With a delay of 2 and an interval of 0.5 the thresholds are 2, 0.5, 0.5, so short frames
    // fire at 2, 2.5 and 3 seconds.
    double threshold() const { return (useDelay && fired == 0) ? delay : interval; }
};

// A dead entry has left byTarget_ and lost its target, and only waits for sweep; a node that
// schedules again gets a new Entry.
struct Scheduler::Entry {
    Node* target = nullptr;
    bool paused = false;
    bool dead = false;
    bool hasUpdate = false;
    std::vector<Timer> timers;
};

// Defaulted here because destroying entries_ needs Entry to be complete, and the header only
// declares it.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::findEntry(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// paused counts only when the entry is created here; an existing entry keeps its own state.
Scheduler::Entry& Scheduler::entryFor(Node* target, bool paused) {
    if (Entry* e = findEntry(target))
        return *e;
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->paused = paused;
    Entry* raw = entry.get();
    entries_.push_back(std::move(entry));
    byTarget_[target] = raw;
    return *raw;
}

void Scheduler::schedule(Callback callback, Node* target, const CallbackKey& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!target || !callback)
        return;
    Entry& entry = entryFor(target, paused);
    const double safeInterval = std::max(0.0f, interval);
    const double safeDelay = std::max(0.0f, delay);
    for (Timer& t : entry.timers) {
        // A removed timer may still wait for sweep, so it is passed over and a new one appended. A
        // replacement keeps fired as well as elapsed: after the first firing a new delay has no
        // effect.
        if (!t.removed && t.key == key) {
            t.interval = safeInterval;
            t.delay = safeDelay;
            t.useDelay = delay > 0;
            t.repeat = repeat;
            t.callback = std::make_shared<const Callback>(std::move(callback));
            return;
        }
    }
    Timer timer;
    timer.key = key;
    timer.callback = std::make_shared<const Callback>(std::move(callback));
    timer.interval = safeInterval;
    timer.delay = safeDelay;
    timer.useDelay = delay > 0;
    timer.repeat = repeat;
    timer.fresh = inUpdate_;
    entry.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(Node* target, const CallbackKey& key) {
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    for (Timer& t : entry->timers) {
        if (!t.removed && t.key == key) {
            t.removed = true;
            needsSweep_ = true;
        }
    }
    if (!inUpdate_)
        sweep();
}

bool Scheduler::isScheduled(const Node* target, const CallbackKey& key) const {
    const Entry* entry = findEntry(target);
    if (!entry)
        return false;
    return std::any_of(entry->timers.begin(), entry->timers.end(),
                       [&](const Timer& t) { return !t.removed && t.key == key; });
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target)
        return;
    Entry& entry = entryFor(target, paused);
    auto sameTarget = [&entry](const UpdateEntry& u) { return u.entry == &entry && !u.removed; };
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& u : *list) {
            if (!sameTarget(u))
                continue;
            // Asking again at the same priority changes nothing, so the target also keeps its
            // place among ties.
            if (u.priority == priority)
                return;
            u.removed = true; // added again below at its new priority
            needsSweep_ = true;
        }
    }
    entry.hasUpdate = true;
    const UpdateEntry update{&entry, priority, nextOrder_++, false};
    if (inUpdate_)
        pendingUpdates_.push_back(update);
    else
        insertUpdate(update);
}

void Scheduler::insertUpdate(const UpdateEntry& update) {
    // upper_bound places the update behind those of equal priority, which keeps ties in scheduling
    // order without a sort.
    auto pos = std::upper_bound(
        updates_.begin(), updates_.end(), update,
        [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    updates_.insert(pos, update);
}

void Scheduler::unscheduleUpdate(Node* target) {
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& u : *list) {
            if (u.entry == entry && !u.removed) {
                u.removed = true;
                needsSweep_ = true;
            }
        }
    }
    entry->hasUpdate = false;
    if (!inUpdate_)
        sweep();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    for (Timer& t : entry->timers)
        t.removed = true;
    for (auto* list : {&updates_, &pendingUpdates_})
        for (UpdateEntry& u : *list)
            if (u.entry == entry)
                u.removed = true;
    entry->hasUpdate = false;
    entry->dead = true;
    // The target may be on its way out; forget it now so that a new node at
    // the same address starts clean.
    byTarget_.erase(target);
    // The entry can outlive the node until the sweep, so update() must test dead before it reads
    // target.
    entry->target = nullptr;
    needsSweep_ = true;
    if (!inUpdate_)
        sweep();
}

void Scheduler::unscheduleAll() {
    // Collected first because unscheduleAllForTarget erases from byTarget_, which would invalidate
    // an iterator walking it.
    std::vector<Node*> targets;
    targets.reserve(byTarget_.size());
    for (auto& [target, entry] : byTarget_)
        targets.push_back(entry->target);
    for (Node* t : targets)
        unscheduleAllForTarget(t);
}

// Without an entry there is nothing to mark: a target that has scheduled nothing does not remember
// being paused.
void Scheduler::pauseTarget(Node* target) {
    if (Entry* e = findEntry(target))
        e->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    if (Entry* e = findEntry(target))
        e->paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    const Entry* e = findEntry(target);
    return e && e->paused;
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        for (const Timer& t : e->timers)
            n += t.removed ? 0 : 1;
    return n;
}

void Scheduler::update(float dt) {
    inUpdate_ = true;
    if (firstPass_)
        firstPass_(dt);

    // Per-frame updates; new ones wait in pendingUpdates_.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].removed)
            continue;
        Entry* entry = updates_[i].entry;
        if (entry->dead || entry->paused)
            continue;
        RefPtr<Node> keep(entry->target);
        keep->update(dt);
    }

    // Interval timers. Entries are stable (unique_ptr); timer vectors may grow
    // while a callback runs, so timers are re-fetched by index.
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        Entry* entry = entries_[e].get();
        if (entry->dead || entry->paused || entry->timers.empty())
            continue;
        RefPtr<Node> keep(entry->target);
        for (std::size_t i = 0; i < entry->timers.size(); ++i) {
            // Tested before each timer, since the previous callback may have paused or unscheduled
            // this target; the remaining timers then do not count this frame.
            if (entry->dead || entry->paused)
                break;
            Timer& t = entry->timers[i];
            if (t.removed || t.fresh)
                continue;
            t.elapsed += dt;
            const double threshold = t.threshold();
            if (t.elapsed + kEpsilon < threshold)
                continue;
            const float argument = threshold > 0 ? static_cast<float>(threshold) : dt;
            // With an interval of 1, elapsed 0.5 and a frame of 2.7, 3.2 less 1 leaves 2.2, cut to
            // 1 below: one firing now, one next frame. The max absorbs a firing that kEpsilon let
            // through slightly early.
            t.elapsed = std::max(0.0, t.elapsed - threshold);
            ++t.fired;
            // fired already includes this firing: with repeat 2 the third one gives 3 > 2 and is
            // the last.
            const bool last = t.repeat != kRepeatForever && t.fired > t.repeat;
            // Keep at most one threshold of remainder: time beyond it is lost.
            const double next = t.interval;
            if (t.elapsed > next)
                t.elapsed = next;
            if (last) {
                // Flagged before the callback runs, so a callback that schedules the same key
                // again gets a new timer instead of reviving this one.
                t.removed = true;
                needsSweep_ = true;
            }
            // t may dangle once the callback schedules on this target and the vector grows, so it
            // must not be used after the call.
            const std::shared_ptr<const Callback> callback = t.callback;
            (*callback)(argument);
        }
    }

    inUpdate_ = false;
    for (const UpdateEntry& u : pendingUpdates_)
        if (!u.removed)
            insertUpdate(u);
    pendingUpdates_.clear();
    for (auto& entry : entries_)
        for (Timer& t : entry->timers)
            t.fresh = false;
    if (needsSweep_)
        sweep();
}

void Scheduler::sweep() {
    needsSweep_ = false;
    // Update records go first: their test reads u.entry, which the erasure of entries_ below would
    // leave dangling.
    std::erase_if(updates_, [](const UpdateEntry& u) { return u.removed || u.entry->dead; });
    for (auto& entry : entries_)
        std::erase_if(entry->timers, [](const Timer& t) { return t.removed; });
    std::erase_if(entries_, [this](const std::unique_ptr<Entry>& entry) {
        // An entry with neither timers nor an update is dropped along with its paused flag; the
        // next schedule call supplies a new one.
        const bool empty = entry->timers.empty() && !entry->hasUpdate;
        // A dead entry's key left byTarget_ earlier, and the same address may since belong to a
        // new entry, so only a live entry erases its key.
        if ((entry->dead || empty)) {
            if (!entry->dead)
                byTarget_.erase(entry->target);
            return true;
        }
        return false;
    });
}

} // namespace zx
