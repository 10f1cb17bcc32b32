#pragma once

#include <functional>
#include <vector>

namespace zx {

class Ref;

// The deferred-release pool: objects made by create() factories wait here
// until the end of the frame (see Ref.h for the whole ownership rule).
class AutoreleasePool final {
public:
    static AutoreleasePool& instance();

    void add(Ref* object);
    // Releases every pooled object once. Objects pooled while draining (by a
    // destructor, say) wait for the next drain, and so does a drain asked
    // for while draining.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

    // Runs the callback once the objects pooled now are released: after the
    // next drain (the end of the frame), or at once when the pool is empty.
    void whenDrained(std::function<void()> callback);

private:
    std::vector<Ref*> objects_;
    // The batch being released; kept so that draining reuses its storage.
    std::vector<Ref*> draining_;
    bool inDrain_ = false;
    std::vector<std::function<void()>> afterDrain_;
};

} // namespace zx
