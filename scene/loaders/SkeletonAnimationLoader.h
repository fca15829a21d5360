#pragma once

#include "NodeLoader.h"

namespace scenova {

// Loader of "SkeletonAnimation": an empty skeletal animation node; "dataFile"
// and "atlasFile" name its files (it loads once both are set). A "frame" is
// not applied here: timelines apply frames; the node's tracks are emptied.
class SkeletonAnimationLoader : public NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(SkeletonAnimationLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeSpineSkel(fenmo2d::Node* node, fenmo2d::Node* parent,
                                   const std::string& propertyName, const std::string& skelFile,
                                   SNVReader* reader) override;
    void onHandlePropTypeSpineAtlas(fenmo2d::Node* node, fenmo2d::Node* parent,
                                    const std::string& propertyName, const std::string& atlasFile,
                                    SNVReader* reader) override;
    void onHandlePropTypeSkelFrame(fenmo2d::Node* node, fenmo2d::Node* parent,
                                   const std::string& propertyName, const spine::SkeletonFrame& frame,
                                   SNVReader* reader) override;
    // "autoPlay", "debugBones", "debugSlots", "debugBoundingRect" are taken and ignored.
    void onHandlePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                               bool check, SNVReader* reader) override;

  protected:
    SkeletonAnimationLoader() = default;
};

} // namespace scenova
