#pragma once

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
    // destructor, say) wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

} // namespace zx
