#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace zx {

// The value objects that the engine's dictionaries and arrays hold: what the
// game's records store and what the JSON converter reads and writes. They are
// immutable; a setter replaces the stored object with a new one.

// A number carries an integer and a double together, because the game stores
// both from one setter and reads back whichever it needs: the integer for
// counters and levels, the double for coin amounts that keep fractions.
class Number final : public Ref {
public:
    static Number* create(int intValue, double doubleValue);
    // Integer n, double n.
    static Number* createWithInt(int value);
    // Double d, integer d truncated toward zero (see truncate).
    static Number* createWithDouble(double value);

    // d truncated toward zero into an int, saturating at INT_MIN / INT_MAX;
    // NaN gives 0.
    static int truncate(double value);

    int intValue() const { return int_; }
    double doubleValue() const { return double_; }

private:
    Number(int i, double d) : int_(i), double_(d) {}
    const int int_;
    const double double_;
};

class String final : public Ref {
public:
    static String* create(std::string value);

    const std::string& getString() const { return value_; }
    const char* getCString() const { return value_.c_str(); }

private:
    explicit String(std::string value) : value_(std::move(value)) {}
    const std::string value_;
};

class Bool final : public Ref {
public:
    static Bool* create(bool value);

    bool getValue() const { return value_; }

private:
    explicit Bool(bool value) : value_(value) {}
    const bool value_;
};

// An ordered array of reference-counted objects; it owns what it holds. Never
// holds null: adding null is refused with a log line. Range-for gives Ref*.
class Array final : public Ref {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static Array* create();

    std::size_t count() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }

    // Null when index is out of range.
    Ref* objectAt(std::size_t index) const;
    template <typename T>
    T* objectAt(std::size_t index) const {
        return dynamic_cast<T*>(objectAt(index));
    }
    Ref* lastObject() const { return objects_.empty() ? nullptr : objects_.back().get(); }

    void addObject(Ref* object);
    // index == count() appends; a larger index is refused with a log line.
    void insertObject(Ref* object, std::size_t index);
    void removeObjectAtIndex(std::size_t index);
    // Removes the first occurrence; nothing when the object is not held.
    void removeObject(const Ref* object);
    void removeAllObjects();

    // Position of the first occurrence, npos when absent.
    std::size_t indexOf(const Ref* object) const;
    bool containsObject(const Ref* object) const { return indexOf(object) != npos; }

    using const_iterator = std::vector<RefPtr<Ref>>::const_iterator;
    const_iterator begin() const { return objects_.begin(); }
    const_iterator end() const { return objects_.end(); }

private:
    Array() = default;
    std::vector<RefPtr<Ref>> objects_;
};

// A string-keyed dictionary of reference-counted objects. Keys keep the order
// in which they were first set, so whatever walks it (the JSON converter, a
// save file) produces the same output every time. Replacing a value keeps
// the key's place; removing a key and setting it again puts it last.
class Dictionary final : public Ref {
public:
    struct Entry {
        std::string key;
        RefPtr<Ref> value;
    };

    static Dictionary* create();

    std::size_t count() const { return entries_.size(); }

    // Setting null removes the key: a dictionary never holds null, so what a
    // reader finds for such a key is the same as for a key never set.
    void setObject(Ref* object, const std::string& key);
    // Null when the key is absent.
    Ref* objectForKey(std::string_view key) const;
    // Null when the key is absent or holds another kind of object.
    template <typename T>
    T* objectForKey(std::string_view key) const {
        return dynamic_cast<T*>(objectForKey(key));
    }
    void removeObjectForKey(std::string_view key);
    void removeAllObjects();

    // Keys in iteration order.
    std::vector<std::string> allKeys() const;

    using const_iterator = std::vector<Entry>::const_iterator;
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    Dictionary() = default;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
};

} // namespace zx
