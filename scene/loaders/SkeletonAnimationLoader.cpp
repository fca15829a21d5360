/*
 * Creates an empty skeletal animation node and hands it the names of its skeleton and atlas files,
 * which arrive as separate properties of different kinds. A frame property resets the node's
 * animation tracks instead of being applied, and four check properties are dropped. Remaining
 * names go to NodeLoader, as do the file and frame properties when the node is not a
 * SkeletonAnimation.
 */
#include "SkeletonAnimationLoader.h"

#include "spine/SkeletonAnimation.h"

using fenmo2d::Node;
using spine::SkeletonAnimation;

namespace scenova {

Node* SkeletonAnimationLoader::createNode(Node*, SNVReader*)
{
    return SkeletonAnimation::create();
}

void SkeletonAnimationLoader::onHandlePropTypeSpineSkel(Node* node, Node* parent,
                                                        const std::string& propertyName,
                                                        const std::string& skelFile, SNVReader* reader)
{
    auto* skeleton = dynamic_cast<SkeletonAnimation*>(node);
    if (skeleton && propertyName == "dataFile") {
        // An empty name is taken but not set, so it cannot overwrite a file name given earlier;
        // the atlas handler below follows the same rule.
        if (!skelFile.empty()) skeleton->setSkeletonDataFile(skelFile);
    } else {
        NodeLoader::onHandlePropTypeSpineSkel(node, parent, propertyName, skelFile, reader);
    }
}

void SkeletonAnimationLoader::onHandlePropTypeSpineAtlas(Node* node, Node* parent,
                                                         const std::string& propertyName,
                                                         const std::string& atlasFile, SNVReader* reader)
{
    auto* skeleton = dynamic_cast<SkeletonAnimation*>(node);
    if (skeleton && propertyName == "atlasFile") {
        if (!atlasFile.empty()) skeleton->setAtlasFile(atlasFile);
    } else {
        NodeLoader::onHandlePropTypeSpineAtlas(node, parent, propertyName, atlasFile, reader);
    }
}

void SkeletonAnimationLoader::onHandlePropTypeSkelFrame(Node* node, Node* parent,
                                                        const std::string& propertyName,
                                                        const spine::SkeletonFrame& frame, SNVReader* reader)
{
    auto* skeleton = dynamic_cast<SkeletonAnimation*>(node);
    if (skeleton && propertyName == "frame") {
        // The zero is the mix time, so running animations are replaced by empty ones with no
        // fade-out. The frame argument itself is not read.
        skeleton->setEmptyAnimations(0.f);
        // A zero step advances no time but lets the emptied tracks take effect now rather than at
        // the next scheduled update.
        skeleton->update(0.f);
    } else {
        NodeLoader::onHandlePropTypeSkelFrame(node, parent, propertyName, frame, reader);
    }
}

void SkeletonAnimationLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& propertyName,
                                                    bool check, SNVReader* reader)
{
    // Tested without casting the node, so these names never reach NodeLoader from here, for any
    // node type.
    if (propertyName == "autoPlay" || propertyName == "debugBones" || propertyName == "debugSlots" ||
        propertyName == "debugBoundingRect")
        return;
    NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

} // namespace scenova
