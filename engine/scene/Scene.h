#pragma once

#include "engine/scene/Node.h"

namespace zx {

// The root of what is on screen. Has the design size; its position is its
// bottom-left corner (the anchor is ignored for positioning).
class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene();
};

} // namespace zx
