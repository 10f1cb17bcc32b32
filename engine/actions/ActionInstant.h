#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace zx {

class Node;

// Runs game code. The code may remove the node, run or stop actions on it, or
// remove other nodes; the action manager stays consistent. The member-function
// forms keep their target alive until the action is released.
class CallFunc final : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    template <typename T>
    static CallFunc* create(T* target, void (T::*method)()) {
        RefPtr<T> keep(target);
        return create([keep, method] { (keep.get()->*method)(); });
    }
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

    std::function<void()> fn_;
};

// Runs game code with the node the action runs on.
class CallFuncN final : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    // A member of an engine object, which the action keeps alive. Held as
    // the object and the member themselves, not in a std::function: a kill
    // storm makes thousands of these, and each call would copy one.
    template <typename T>
    static CallFuncN* create(T* target, void (T::*method)(Node*)) {
        return createMember(target, static_cast<Member>(method));
    }
    void update(float t) override;

private:
    // A member of the object's own class, called on the object (its dynamic
    // type has it).
    using Member = void (Ref::*)(Node*);
    static CallFuncN* createMember(Ref* object, Member member);
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}

    std::function<void(Node*)> fn_;
    RefPtr<Ref> object_;
    Member member_ = nullptr;
};

class Place final : public ActionInstant {
public:
    static Place* create(Point position);
    void update(float t) override;

private:
    explicit Place(Point position) : position_(position) {}
    Point position_;
};

class Show final : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;

private:
    Show() = default;
};

class Hide final : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;

private:
    Hide() = default;
};

class FlipX final : public ActionInstant {
public:
    static FlipX* create(bool flip);
    void update(float t) override;

private:
    explicit FlipX(bool flip) : flip_(flip) {}
    bool flip_;
};

class FlipY final : public ActionInstant {
public:
    static FlipY* create(bool flip);
    void update(float t) override;

private:
    explicit FlipY(bool flip) : flip_(flip) {}
    bool flip_;
};

// Removes the node from its parent, with cleanup unless asked otherwise.
class RemoveSelf final : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

} // namespace zx
