#pragma once

#include "2d/Node.h"
#include "renderer/CustomCommand.h"
#include "renderer/GroupCommand.h"

namespace fenmo2d {

class GLProgramState;

// Clips its children to the pixels the stencil node draws (or, inverted, to
// the pixels it does not). The stencil is drawn into one bit of the stencil
// buffer per nesting level; nested clipping nodes narrow the area further.
// With an alpha threshold below 1 only stencil pixels whose alpha is above it
// count (the stencil's program is replaced by the alpha-test program).
class ClippingNode : public Node
{
  public:
    // Nesting levels; one stencil bit each.
    static constexpr int MAX_STENCIL_LAYERS = 8;

    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    virtual bool init(Node* stencil);
    ~ClippingNode() override;

    // The stencil is retained; it is not a child, but enters and exits with this node.
    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float alphaThreshold) { _alphaThreshold = alphaThreshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }
    // True when there are children to clip.
    virtual bool hasContent() const { return !_children.empty(); }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    std::string getDescription() const override;

  protected:
    ClippingNode() = default;
    void onBeforeVisit();
    void onAfterDrawStencil();
    void onAfterVisit();
    void applyAlphaTestProgram(Node* node);

    Node* _stencil = nullptr; // retained
    float _alphaThreshold = 1.f;
    bool _inverted = false;
    GLProgramState* _alphaTestState = nullptr; // retained, made on first need

    // Stencil state saved at render time and restored after the children.
    struct SavedStencil
    {
        bool enabled = false;
        int writeMask = 0, func = 0, ref = 0, valueMask = 0, fail = 0, passDepthFail = 0, passDepthPass = 0;
    };
    SavedStencil _saved;
    int _layer = -1;
    bool _clipping = false;

    GroupCommand _groupCommand;
    CustomCommand _beforeVisitCmd;
    CustomCommand _afterDrawStencilCmd;
    CustomCommand _afterVisitCmd;
};

} // namespace fenmo2d
