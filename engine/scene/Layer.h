#pragma once

#include "engine/input/KeypadDelegate.h"
#include "engine/input/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace zx {

// How a layer takes touches: all at once as a standard handler (sets of
// touches, ccTouches* hooks) or one by one as a targeted handler (ccTouch*
// hooks, claiming on began).
enum class TouchesMode { AllAtOnce, OneByOne };

// A full-screen node that groups what a scene shows and takes input. Has the
// design size; its position is its bottom-left corner.
//
// Input: with touches enabled the layer registers with the director's touch
// dispatcher when it enters the scene, before its children enter (so, among
// equal priorities, the children hear touches first), and unregisters when it
// exits. registerWithTouchDispatcher decides how; override it to register
// differently. With the keypad enabled it hears the back key, in the order the
// layers entered.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();

    // The classic two-step construction: a game layer's create() makes the
    // object and then calls its init(), which first initialises the engine
    // layer (this; it cannot fail here) and returns false when the layer
    // cannot be set up, so create() gives null.
    virtual bool init() { return true; }
    ~Layer() override;

    void onEnter() override;
    void onExit() override;

    // --- touches -----------------------------------------------------------------
    // Default: standard at the layer's priority, or targeted at it with the
    // layer's swallowing flag.
    virtual void registerWithTouchDispatcher();
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchEnabled(bool enabled);
    // Default all at once, priority 0, swallowing. Changing them while
    // registered registers again.
    TouchesMode getTouchMode() const { return touchMode_; }
    void setTouchMode(TouchesMode mode);
    int getTouchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    void setSwallowsTouches(bool swallows);

    // --- keys --------------------------------------------------------------------
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void setKeypadEnabled(bool enabled);

protected:
    Layer();

private:
    void reregisterTouches();
    void unregisterTouches();

    bool touchEnabled_ = false;
    TouchesMode touchMode_ = TouchesMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool keypadEnabled_ = false;
};

} // namespace zx
