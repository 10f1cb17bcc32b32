#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

namespace zx {

// What the caches of loaded things share for purges asked for while objects
// wait in the deferred-release pool (see NamedCache): they run together after
// the pool's next drain, caches of holders before caches of what they hold (an
// animation holds its frames, a frame its texture), whatever order they were
// asked in.
class CachePurges {
protected:
    // order: lower purges first.
    explicit CachePurges(int order) : order_(order) {}
    ~CachePurges() = default;

    // Runs dropUnused now when the pool is empty, else after its next drain.
    void purge() {
        AutoreleasePool& pool = AutoreleasePool::instance();
        if (pool.size() == 0) {
            dropUnused();
            return;
        }
        std::vector<CachePurges*>& waiting = pending();
        if (std::find(waiting.begin(), waiting.end(), this) != waiting.end())
            return;
        if (waiting.empty())
            pool.whenDrained(runPending);
        waiting.push_back(this);
    }
    virtual void dropUnused() = 0;

private:
    static std::vector<CachePurges*>& pending() {
        static std::vector<CachePurges*> caches;
        return caches;
    }
    static void runPending() {
        std::vector<CachePurges*> caches;
        caches.swap(pending());
        std::stable_sort(
            caches.begin(), caches.end(),
            [](const CachePurges* a, const CachePurges* b) { return a->order_ < b->order_; });
        for (CachePurges* cache : caches)
            cache->dropUnused();
    }

    int order_;
};

// The shape of the engine's caches of loaded things (textures, sprite frames,
// animations): objects kept by name, each held by the cache until it is
// removed.
//
// removeUnused drops what nobody but the cache holds. Objects waiting in the
// deferred-release pool still hold what they use (a layer that removed its
// children in its exit hook still holds their textures until the frame's
// release), so while the pool is not empty the purge waits for its next
// drain, the end of the frame (see CachePurges); with the pool empty it runs
// at once. Caches are made once and live for the process.
template <typename T>
class NamedCache final : private CachePurges {
public:
    // purgeOrder: where the cache's purges come among those of the others.
    explicit NamedCache(int purgeOrder) : CachePurges(purgeOrder) {}
    NamedCache(const NamedCache&) = delete;
    NamedCache& operator=(const NamedCache&) = delete;
    virtual ~NamedCache() = default;

    // Null for an unknown name.
    T* find(std::string_view name) const {
        auto it = objects_.find(name);
        return it == objects_.end() ? nullptr : it->second.get();
    }
    // Keeps the object under the name (replacing another); null is ignored.
    void add(const std::string& name, T* object) {
        if (object)
            objects_[name] = object;
    }
    void remove(std::string_view name) {
        if (auto it = objects_.find(name); it != objects_.end())
            objects_.erase(it);
    }
    // Every name the object is kept under.
    void removeObject(const T* object) {
        std::erase_if(objects_, [object](const auto& entry) { return entry.second == object; });
    }
    void removeUnused() { purge(); }
    void clear() { objects_.clear(); }
    std::size_t size() const { return objects_.size(); }

private:
    // Until nothing more goes: an object dropped may have been the last
    // holder of another one kept here (a picture's atlas page).
    void dropUnused() override {
        while (std::erase_if(objects_,
                             [](const auto& entry) { return entry.second->referenceCount() == 1; }))
            ;
    }

    std::map<std::string, RefPtr<T>, std::less<>> objects_;
};

// Purge order of the engine's caches: holders first.
inline constexpr int kAnimationCachePurge = 0;
inline constexpr int kSpriteFrameCachePurge = 1;
inline constexpr int kTextureCachePurge = 2;

} // namespace zx
