#pragma once

#include "2d/Node.h"
#include "renderer/CustomCommand.h"
#include "renderer/GroupCommand.h"

namespace fenmo2d {

// Clips its children to a rectangle of its own space with the GL scissor
// test. The scissor is the rectangle's bounds in design space (rotation is
// not followed); inside an enclosing scissor the two are intersected and the
// outer one is restored afterwards. Children stay together in one render
// group whatever their global z.
class ClippingRectangleNode : public Node
{
  public:
    static ClippingRectangleNode* create();
    // Clipping to `clippingRegion` (node space, points), enabled.
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    const Rect& getClippingRegion() const { return _clippingRegion; }
    void setClippingRegion(const Rect& clippingRegion) { _clippingRegion = clippingRegion; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    std::string getDescription() const override;

  protected:
    ClippingRectangleNode() = default;
    void onBeforeVisitScissor();
    void onAfterVisitScissor();

    Rect _clippingRegion;
    bool _clippingEnabled = true;
    // Set at visit, used at render time.
    Rect _scissorInDesign;
    bool _hadScissor = false;
    Rect _previousScissor;
    GroupCommand _groupCommand;
    CustomCommand _beforeVisitCmdScissor;
    CustomCommand _afterVisitCmdScissor;
};

} // namespace fenmo2d
