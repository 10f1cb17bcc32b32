#pragma once

namespace zx {

class KeypadDispatcher;

// What a back-key handler implements (layers do, through setKeypadEnabled).
// A delegate leaves its dispatcher when it is destroyed.
class KeypadDelegate {
public:
    KeypadDelegate(const KeypadDelegate&) = delete;
    KeypadDelegate& operator=(const KeypadDelegate&) = delete;

    // The platform's back key (Escape, Backspace or AC Back on the desktop).
    virtual void keyBackClicked();
    virtual void keyMenuClicked();

protected:
    KeypadDelegate() = default;
    virtual ~KeypadDelegate();

private:
    friend class KeypadDispatcher;
    KeypadDispatcher* keypadDispatcher_ = nullptr;
};

} // namespace zx
