/*
 * Implements the reference-counted values and the two containers that hold them. The create
 * functions return autoreleased objects, so a caller that wants to keep one must hold a reference.
 * Dictionary stores its entries in a vector, for the order, beside a hash index from key to vector
 * position, and every change has to leave the two in step. Removed objects are released last,
 * since a release may run a destructor that reads the container.
 */
#include "engine/base/Value.h"

#include <climits>
#include <cmath>

#include "engine/base/Log.h"

namespace zx {

Number* Number::create(int intValue, double doubleValue) {
    return autoreleased(new Number(intValue, doubleValue));
}

Number* Number::createWithInt(int value) {
    return create(value, value);
}

Number* Number::createWithDouble(double value) {
    return create(truncate(value), value);
}

int Number::truncate(double value) {
    if (std::isnan(value))
        return 0;
    // The limits are tested before the cast because converting a double that does not fit into an
    // int is undefined behaviour.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

String* String::create(std::string value) {
    return autoreleased(new String(std::move(value)));
}

Bool* Bool::create(bool value) {
    return autoreleased(new Bool(value));
}

Array* Array::create() {
    return autoreleased(new Array());
}

Ref* Array::objectAt(std::size_t index) const {
    return index < objects_.size() ? objects_[index].get() : nullptr;
}

void Array::addObject(Ref* object) {
    if (!object) {
        ZX_LOGW("Array::addObject: null refused");
        return;
    }
    objects_.emplace_back(object);
}

void Array::insertObject(Ref* object, std::size_t index) {
    if (!object) {
        ZX_LOGW("Array::insertObject: null refused");
        return;
    }
    if (index > objects_.size()) {
        ZX_LOGW("Array::insertObject: index %zu past the end (%zu)", index, objects_.size());
        return;
    }
    objects_.emplace(objects_.begin() + static_cast<std::ptrdiff_t>(index), object);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= objects_.size()) {
        ZX_LOGW("Array::removeObjectAtIndex: index %zu out of range (%zu)", index, objects_.size());
        return;
    }
    // Keep the object alive until it is out of the vector: its destructor may
    // look at this array.
    RefPtr<Ref> keep = objects_[index];
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Array::removeObject(const Ref* object) {
    const std::size_t index = indexOf(object);
    if (index != npos)
        removeObjectAtIndex(index);
}

void Array::removeAllObjects() {
    // The array is already empty when the objects are released, at the end of the function.
    std::vector<RefPtr<Ref>> old;
    old.swap(objects_);
}

// Compares addresses, not contents: two equal Strings are different objects here.
std::size_t Array::indexOf(const Ref* object) const {
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].get() == object)
            return i;
    return npos;
}

Dictionary* Dictionary::create() {
    return autoreleased(new Dictionary());
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    if (auto it = index_.find(key); it != index_.end()) {
        // Holds the previous object until the return, so setting the same object again cannot drop
        // its last reference halfway.
        RefPtr<Ref> old = std::move(entries_[it->second].value);
        entries_[it->second].value = object;
        return;
    }
    // The size before the push is the position the new entry is about to take.
    index_.emplace(key, entries_.size());
    entries_.push_back({key, object});
}

Ref* Dictionary::objectForKey(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].value.get();
}

void Dictionary::removeObjectForKey(std::string_view key) {
    auto it = index_.find(key);
    if (it == index_.end())
        return;
    // Copied out first, as erasing the index entry invalidates the iterator.
    const std::size_t pos = it->second;
    index_.erase(it);
    RefPtr<Ref> keep = std::move(entries_[pos].value);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    // Entries behind the gap have moved down by one: removing b from a, b, c takes c from position
    // 2 to 1. A removal therefore costs time in proportion to the entries after it.
    for (std::size_t i = pos; i < entries_.size(); ++i)
        index_[entries_[i].key] = i;
}

void Dictionary::removeAllObjects() {
    std::vector<Entry> old;
    // Both the entries and the index are empty before the old objects go.
    old.swap(entries_);
    index_.clear();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const Entry& e : entries_)
        keys.push_back(e.key);
    return keys;
}

} // namespace zx
