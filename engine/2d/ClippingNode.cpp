/*
 * Clips children by drawing a stencil node into one bit of the stencil buffer and then testing the
 * children against it. visit() only queues work: a group holding the before callback, the
 * stencil's commands, the after-stencil callback, the node's own content and the closing callback.
 * The GL calls happen later, when the renderer runs those callbacks in that order. currentLayer is
 * shared by all clipping nodes and counts the nesting at that time, so each layer taken must be
 * given back.
 */
#include "2d/ClippingNode.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <new>

#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"

namespace fenmo2d {

namespace {

// The stencil layer in use while rendering (render time, main thread); -1 outside any clipping node.
int currentLayer = -1;

} // namespace

ClippingNode* ClippingNode::create()
{
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    auto* node = new (std::nothrow) ClippingNode();
    if (node && node->init(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool ClippingNode::init()
{
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil)
{
    if (!Node::init()) return false;
    setStencil(stencil);
    _alphaThreshold = 1.f;
    _inverted = false;
    return true;
}

ClippingNode::~ClippingNode()
{
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    FENMO_SAFE_RELEASE(_stencil);
    FENMO_SAFE_RELEASE(_alphaTestState);
}

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == _stencil) return;
    // The stencil is not a child, so this node has to take the old one through its exit calls
    // itself.
    if (_stencil && _stencil->isRunning()) {
        _stencil->onExitTransitionDidStart();
        _stencil->onExit();
    }
    // Retained before the old one is released, in case the old stencil holds the last reference to
    // the new one.
    FENMO_SAFE_RETAIN(stencil);
    FENMO_SAFE_RELEASE(_stencil);
    _stencil = stencil;
    // A stencil set while this node is already running has missed the enter calls, so they are
    // made up for here.
    if (_stencil && isRunning()) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart()
{
    // Leaving goes in the reverse order of entering: the stencil first, then this node and its
    // children.
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit()
{
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::applyAlphaTestProgram(Node* node)
{
    if (!_alphaTestState) {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(
            GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MVP);
        if (!program) {
            logWarning("ClippingNode: alpha-test program missing; the threshold is ignored");
            return;
        }
        _alphaTestState = GLProgramState::create(program);
        FENMO_SAFE_RETAIN(_alphaTestState);
        if (!_alphaTestState) return;
    }
    // Set on each visit that uses the program, since the threshold may have changed; the whole
    // stencil subtree shares this one state.
    _alphaTestState->setUniformFloat(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE, _alphaThreshold);
    node->setGLProgramState(_alphaTestState);
    for (Node* child : node->getChildren())
        applyAlphaTestProgram(child);
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible || !renderer || !hasContent()) return;
    if (!_stencil || !_stencil->isVisible()) {
        // Nothing is inside an absent stencil; everything is outside it.
        if (_inverted) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }

    // The group keeps the callbacks and draws together in a queue of their own, so other nodes'
    // commands don't run between them under this node's stencil state.
    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());

    _beforeVisitCmd.init(_globalZOrder);
    _beforeVisitCmd.func = [this] { onBeforeVisit(); };
    renderer->addCommand(&_beforeVisitCmd);

    if (_alphaThreshold < 1.f) applyAlphaTestProgram(_stencil);
    // The stencil has no parent to supply its transform, so it is placed in this node's space by
    // hand, as a child would be. The dirty flag makes it recompute even when the parent did not
    // move.
    Mat4 modelView = parentTransform * getNodeToParentTransform();
    _stencil->visit(renderer, modelView, parentFlags | FLAGS_TRANSFORM_DIRTY);

    _afterDrawStencilCmd.init(_globalZOrder);
    _afterDrawStencilCmd.func = [this] { onAfterDrawStencil(); };
    renderer->addCommand(&_afterDrawStencilCmd);

    Node::visit(renderer, parentTransform, parentFlags);

    _afterVisitCmd.init(_globalZOrder);
    _afterVisitCmd.func = [this] { onAfterVisit(); };
    renderer->addCommand(&_afterVisitCmd);

    renderer->popGroup();
}

void ClippingNode::onBeforeVisit()
{
    // Queried once, at the first render, and kept for all clipping nodes.
    static int stencilBits = -1;
    if (stencilBits < 0) {
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        stencilBits = bits;
        if (bits < 1) logWarning("ClippingNode: the framebuffer has no stencil bits; nothing is clipped");
    }
    // Layers count from 0: with 8 stencil bits and currentLayer at 7, the next would be 8, so a
    // ninth nested node does not clip. The result is stored so that the two later callbacks take
    // the matching branch.
    _clipping = currentLayer + 1 < MAX_STENCIL_LAYERS && currentLayer + 1 < stencilBits;
    if (!_clipping) {
        if (stencilBits > 0)
            logWarning("ClippingNode: more than %d nested clipping nodes; this one does not clip",
                       MAX_STENCIL_LAYERS);
        // The stencil must stay invisible all the same.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        return;
    }
    _layer = ++currentLayer;

    // Saved so that a nested node can hand the enclosing node's test back to it for the children
    // still to be drawn.
    _saved.enabled = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &_saved.writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &_saved.func);
    glGetIntegerv(GL_STENCIL_REF, &_saved.ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &_saved.valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &_saved.fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &_saved.passDepthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &_saved.passDepthPass);

    const GLuint maskLayer = 1u << _layer;
    glEnable(GL_STENCIL_TEST);
    // Start this layer's bit as "outside": 0, or 1 when inverted.
    glStencilMask(maskLayer);
    // The write mask limits the clear to this layer's bit, so 0xFF sets that bit alone and the
    // enclosing layers' bits survive.
    glClearStencil(_inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    // Every stencil fragment fails the test, so it writes the bit and no colour.
    glStencilFunc(GL_NEVER, GLint(maskLayer), maskLayer);
    // REPLACE writes the reference value through the mask and so sets the bit; inverted, ZERO
    // clears it where the stencil draws. On layer 2 the bit is 4.
    glStencilOp(_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterDrawStencil()
{
    if (!_clipping) {
        // Children draw unclipped.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    // Draw where this layer's bit and every enclosing layer's bit are set.
    const GLuint maskLayer = 1u << _layer;
    // All bits up to this layer: on layer 2, 4 | 3 = 7, so a pixel passes only if layers 0, 1 and
    // 2 all admit it.
    const GLuint maskLayerLe = maskLayer | (maskLayer - 1);
    glStencilFunc(GL_EQUAL, GLint(maskLayerLe), maskLayerLe);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ClippingNode::onAfterVisit()
{
    // A node that did not clip took no layer and saved no state, so there is nothing to restore.
    if (!_clipping) return;
    glStencilFunc(GLenum(_saved.func), _saved.ref, GLuint(_saved.valueMask));
    glStencilOp(GLenum(_saved.fail), GLenum(_saved.passDepthFail), GLenum(_saved.passDepthPass));
    glStencilMask(GLuint(_saved.writeMask));
    if (!_saved.enabled) glDisable(GL_STENCIL_TEST);
    // Frees the bit for the next sibling, which clears it before use.
    --currentLayer;
    _layer = -1;
}

std::string ClippingNode::getDescription() const
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "<ClippingNode | Tag = %d>", _tag);
    return buf;
}

} // namespace fenmo2d
