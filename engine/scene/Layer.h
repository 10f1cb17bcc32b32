#pragma once

#include "engine/scene/Node.h"

namespace zx {

// A full-screen node that groups what a scene shows and takes input. Has the
// design size; its position is its bottom-left corner.
class Layer : public Node {
public:
    static Layer* create();

protected:
    Layer();
};

} // namespace zx
