#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

namespace zx {

// Ownership rule of the engine, in one place:
//  - Every engine object derives from Ref and carries an intrusive count that
//    starts at 0.
//  - RefPtr<T> owns: it retains on construction and releases on destruction.
//    A parent owns its children, containers hold RefPtrs, and the engine's
//    managers hold RefPtrs to what they run.
//  - A create() factory returns a raw pointer to an object that has been
//    handed to the deferred-release pool (autorelease). The pool holds one
//    count until the end of the current frame; whoever wants the object longer
//    attaches it to a parent or keeps a RefPtr before then. An object nobody
//    took is destroyed when the pool drains.
//  - A raw pointer or reference only observes. Game code never calls retain or
//    release itself.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() const { ++refCount_; }
    // Inline: every handover of a RefPtr releases, thousands of times a frame.
    void release() const {
        assert(refCount_ > 0 && "release of an object nobody owns");
        if (--refCount_ == 0)
            delete this;
    }
    // Hands one count to the deferred-release pool; returns this.
    Ref* autorelease();

    unsigned referenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    mutable unsigned refCount_ = 0;
};

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_)
            p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr(p).swap(*this);
        return *this;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr))
            p->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

// Hands a freshly made object to the deferred-release pool and returns it; the
// tail of every create() factory.
template <typename T>
T* autoreleased(T* p) {
    if (p)
        p->autorelease();
    return p;
}

// Makes a new object and hands it to the deferred-release pool: create() for
// objects whose construction cannot fail (tests' probes, plain holders).
template <typename T, typename... Args>
T* makeAutoreleased(Args&&... args) {
    return autoreleased(new T(std::forward<Args>(args)...));
}

// The classic create() contract for objects with a two-step construction:
// makes the object, runs its init() step and, when that succeeds, hands it to
// the deferred-release pool and returns it; when init() returns false the
// object is destroyed and the result is null. Every layer's and game node's
// create() is this one line, e.g. `return createInitialised<TopLayer>(parent);`
// (a class with a private constructor befriends this function).
template <typename T, typename... Args>
T* createInitialised(Args&&... args) {
    T* p = new T(std::forward<Args>(args)...);
    if (!p->init()) {
        // Never handed out: the pool holds no count, so delete through the
        // count like any other release.
        p->retain();
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

} // namespace zx
