#include "engine/scene/DrawingOrder.h"

#include <vector>

#include "engine/scene/Node.h"

namespace zx {

void forEachInDrawingOrder(Node* root, const std::function<void(Node*)>& fn) {
    if (!root)
        return;
    const RefPtr<Node> keep(root);
    const std::vector<RefPtr<Node>> children = root->getChildren();
    // A child that fn took off root meanwhile is no longer walked.
    auto walk = [&](Node* child) {
        if (child->getParent() == root)
            forEachInDrawingOrder(child, fn);
    };
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        walk(children[i].get());
    fn(root);
    for (; i < children.size(); ++i)
        walk(children[i].get());
}

} // namespace zx
