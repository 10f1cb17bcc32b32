#pragma once

#include <memory>
#include <vector>

namespace zx {

class KeypadDelegate;

// Delivers the back (and menu) key to every registered delegate in the order
// they registered, which for layers is the order they entered the scene.
// Delegates added during a delivery hear the next key, not this one; one
// removed during a delivery is not called again in it.
class KeypadDispatcher final {
public:
    KeypadDispatcher() = default;
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    // Adding a registered delegate again changes nothing.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;
    std::size_t getDelegateCount() const { return delegates_.size(); }

    // False when nobody was registered to hear it.
    bool dispatchKeyBack();
    bool dispatchKeyMenu();

private:
    struct Entry {
        KeypadDelegate* delegate = nullptr; // null once removed
    };
    bool dispatch(bool back);

    std::vector<std::shared_ptr<Entry>> delegates_;
};

} // namespace zx
