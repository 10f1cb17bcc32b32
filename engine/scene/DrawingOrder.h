#pragma once

#include <functional>

namespace zx {

class Node;

// Calls fn for root and every node under it in the order Node::visit draws
// them: a node's children with z < 0, then the node, then its other children,
// each child in its parent's order of (z, arrival). Invisible nodes are walked
// too (callers decide what counts). fn may change the tree: the walk reads a
// copy of each child list and skips a child that is no longer there. What is drawn later covers
// what was drawn earlier: the last node a point falls on is the one a player sees there.
void forEachInDrawingOrder(Node* root, const std::function<void(Node*)>& fn);

} // namespace zx
