#pragma once

#include <array>
#include <cstring>
#include <string>
#include <type_traits>

namespace zx {

// Identifies a timer of a target: either a member-function pointer (the classic
// `schedule(&Game::MakeMonster, 2.9f)`) or a name given to a lambda. Two keys
// are equal when they name the same member function or the same text, so
// `unschedule(&Game::MakeMonster)` finds the timer that schedule made.
class CallbackKey {
public:
    CallbackKey() = default;
    explicit CallbackKey(std::string name) : name_(std::move(name)) {}

    template <typename M>
    requires std::is_member_function_pointer_v<M>
    static CallbackKey of(M method) {
        static_assert(sizeof(M) <= sizeof(Bytes), "member function pointer too large");
        CallbackKey key;
        std::memcpy(key.bytes_.data(), &method, sizeof(M));
        key.size_ = sizeof(M);
        return key;
    }

    bool operator==(const CallbackKey& o) const {
        return size_ == o.size_ && bytes_ == o.bytes_ && name_ == o.name_;
    }
    const std::string& name() const { return name_; }

private:
    using Bytes = std::array<unsigned char, 2 * sizeof(void*)>;
    Bytes bytes_{};
    unsigned size_ = 0;
    std::string name_;
};

} // namespace zx
