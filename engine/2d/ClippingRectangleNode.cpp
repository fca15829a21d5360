/*
 * Limits the drawing of a node's subtree to a rectangle by wrapping it in two scissor callbacks.
 * visit() runs while the scene is walked and only computes the rectangle and queues commands; the
 * GL state changes later, when the renderer runs the callbacks. The callbacks share the scissor
 * members, and both capture this, so the node has to outlive the queued commands.
 */
#include "2d/ClippingRectangleNode.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <new>

#include "base/Director.h"
#include "platform/GLView.h"
#include "renderer/Renderer.h"

namespace fenmo2d {

ClippingRectangleNode* ClippingRectangleNode::create()
{
    auto* node = new (std::nothrow) ClippingRectangleNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion)
{
    ClippingRectangleNode* node = create();
    if (node) node->setClippingRegion(clippingRegion);
    return node;
}

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible || !renderer) return;
    if (!_clippingEnabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    Mat4 modelView = parentTransform * getNodeToParentTransform();
    // The region is turned into design space here, while the parent transform is at hand; the
    // callbacks receive no transform.
    _scissorInDesign = RectApplyTransform(_clippingRegion, modelView);

    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    // Commands added from here until popGroup() go to this group's queue, so both scissor
    // callbacks and the subtree stay together.
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    _beforeVisitCmdScissor.init(_globalZOrder);
    _beforeVisitCmdScissor.func = [this] { onBeforeVisitScissor(); };
    renderer->addCommand(&_beforeVisitCmdScissor);

    Node::visit(renderer, parentTransform, parentFlags);

    _afterVisitCmdScissor.init(_globalZOrder);
    _afterVisitCmdScissor.func = [this] { onAfterVisitScissor(); };
    renderer->addCommand(&_afterVisitCmdScissor);

    renderer->popGroup();
}

void ClippingRectangleNode::onBeforeVisitScissor()
{
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    _hadScissor = view->isScissorEnabled();
    Rect r = _scissorInDesign;
    if (_hadScissor) {
        _previousScissor = view->getScissorRect();
        // A nested node can only narrow the outer scissor: x from 50 to 150 inside 0 to 100 leaves
        // 50 to 100.
        r = r.intersection(_previousScissor);
    }
    glEnable(GL_SCISSOR_TEST);
    view->setScissorInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
}

void ClippingRectangleNode::onAfterVisitScissor()
{
    GLView* view = Director::getInstance()->getOpenGLView();
    if (_hadScissor && view) {
        view->setScissorInPoints(_previousScissor.origin.x, _previousScissor.origin.y,
                                 _previousScissor.size.width, _previousScissor.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

std::string ClippingRectangleNode::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<ClippingRectangleNode | Tag = %d>", _tag);
    return buf;
}

} // namespace fenmo2d
