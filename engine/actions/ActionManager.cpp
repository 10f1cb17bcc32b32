#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace zx {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    if (action->getTarget()) {
        // An action runs on one node at a time; a second run would step it
        // twice a frame and leave it stopped under the first target.
        ZX_LOGW("ActionManager: the action is already running; not run again");
        return;
    }
    Entry* entry = findEntry(target);
    if (!entry) {
        std::unique_ptr<Entry> fresh;
        if (spare_.empty()) {
            fresh = std::make_unique<Entry>();
        } else {
            fresh = std::move(spare_.back());
            spare_.pop_back();
        }
        fresh->target = target;
        fresh->paused = paused;
        entry = fresh.get();
        entries_.push_back(std::move(fresh));
        byTarget_[target] = entry;
    }
    entry->actions.push_back({RefPtr<Action>(action), inUpdate_ ? updateNumber_ : 0});
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Entry& entry, std::size_t index) {
    RefPtr<Action> action = std::move(entry.actions[index].action);
    if (!action)
        return;
    if (action->getTarget())
        action->stop();
    holed(entry);
    // Between updates a target left without actions is gone at once, as if
    // swept: its next action puts it at the end of the order again.
    if (!inUpdate_ && std::none_of(entry.actions.begin(), entry.actions.end(),
                                   [](const Slot& s) { return bool(s.action); }))
        retire(entry);
    sweepWhenWorthIt();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    Entry* entry = findEntry(action->getOriginalTarget());
    if (!entry)
        return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].action.get() == action) {
            removeSlot(*entry, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry || tag == Action::kInvalidTag)
        return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        const auto& a = entry->actions[i].action;
        if (a && a->getTag() == tag) {
            removeSlot(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    dropTarget(target, true);
}

void ActionManager::forgetTarget(Node* target) {
    dropTarget(target, false);
}

void ActionManager::dropTarget(Node* target, bool runStopHooks) {
    Entry* entry = findEntry(target);
    if (!entry)
        return;
    // Forget the target first: a stop() below may run game code that asks.
    retire(*entry);
    std::vector<Slot> actions;
    actions.swap(entry->actions);
    for (Slot& slot : actions) {
        if (!slot.action || !slot.action->getTarget())
            continue;
        if (runStopHooks)
            slot.action->stop();
        else
            slot.action->Action::stop(); // only forgets the target
    }
    entry->target = nullptr;
    sweepWhenWorthIt();
}

void ActionManager::retire(Entry& entry) {
    if (entry.dead)
        return;
    byTarget_.erase(entry.target);
    entry.dead = true;
    ++garbage_;
    targetsToDrop_ = true;
    needsSweep_ = true;
}

void ActionManager::holed(Entry& entry) {
    ++garbage_;
    needsSweep_ = true;
    if (!entry.holed) {
        entry.holed = true;
        holed_.push_back(&entry);
    }
}

void ActionManager::sweepWhenWorthIt() {
    // A kill stops a node's actions from game code between updates, a skill
    // storm a hundred of them in one frame: compacting every list each time
    // would walk every target per removal. Dead targets and empty slots are
    // skipped by the update and compacted at its end, or here once they
    // outnumber the live targets (so the lists stay bounded while paused).
    if (!inUpdate_ && garbage_ > entries_.size() / 2 + 16)
        sweep();
}

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& [target, entry] : byTarget_)
        targets.push_back(entry->target);
    for (Node* t : targets)
        removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = findEntry(target);
    if (!entry || tag == Action::kInvalidTag)
        return nullptr;
    for (const Slot& slot : entry->actions)
        if (slot.action && slot.action->getTag() == tag)
            return slot.action.get();
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = findEntry(target);
    if (!entry)
        return 0;
    return static_cast<std::size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                                  [](const Slot& s) { return bool(s.action); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = findEntry(target))
        e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = findEntry(target))
        e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* e = findEntry(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    inUpdate_ = true;
    ++updateNumber_;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        Entry* entry = entries_[e].get();
        if (entry->dead || entry->paused || entry->actions.empty())
            continue;
        RefPtr<Node> keepTarget(entry->target);
        for (std::size_t i = 0; i < entry->actions.size(); ++i) {
            if (entry->dead || entry->paused)
                break;
            Slot& slot = entry->actions[i];
            if (!slot.action || slot.addedIn == updateNumber_)
                continue;
            RefPtr<Action> action = slot.action; // game code may remove it
            action->step(dt);
            if (entry->dead)
                break;
            if (action->isDone() && entry->actions[i].action == action) {
                action->stop();
                entry->actions[i].action.reset();
                holed(*entry);
            }
        }
    }
    inUpdate_ = false;
    if (needsSweep_)
        sweep();
}

void ActionManager::sweep() {
    needsSweep_ = false;
    garbage_ = 0;
    for (Entry* entry : holed_) {
        entry->holed = false;
        std::erase_if(entry->actions, [](const Slot& s) { return !s.action; });
        if (entry->actions.empty())
            targetsToDrop_ = true;
    }
    holed_.clear();
    if (!std::exchange(targetsToDrop_, false))
        return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::unique_ptr<Entry>& entry = entries_[i];
        const bool drop = entry->dead || entry->actions.empty();
        if (!drop) {
            if (kept != i)
                entries_[kept] = std::move(entry);
            ++kept;
            continue;
        }
        if (!entry->dead)
            byTarget_.erase(entry->target);
        recycle(std::move(entry));
    }
    entries_.resize(kept);
}

void ActionManager::recycle(std::unique_ptr<Entry> entry) {
    // A kill storm gives hundreds of new nodes their first action in one
    // frame: their entries and lists are reused instead of made anew.
    if (spare_.size() >= kSpareEntries)
        return;
    entry->target = nullptr;
    entry->paused = entry->dead = entry->holed = false;
    entry->actions.clear();
    spare_.push_back(std::move(entry));
}

} // namespace zx
