#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/AutoreleasePool.h"

namespace zx {

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    retain();
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    // Never destroyed: objects still waiting for a drain when the process
    // ends stay reachable instead of being dropped half-released.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    if (inDrain_)
        return;
    inDrain_ = true;
    draining_.swap(objects_);
    for (Ref* object : draining_)
        object->release();
    draining_.clear();
    // Callbacks may ask for more: those wait for the next drain.
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(afterDrain_);
    inDrain_ = false;
    for (auto& callback : callbacks)
        callback();
}

void AutoreleasePool::whenDrained(std::function<void()> callback) {
    if (objects_.empty() && !inDrain_)
        callback();
    else
        afterDrain_.push_back(std::move(callback));
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace zx
