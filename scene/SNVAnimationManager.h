#pragma once

// The timeline store of one scene file: its sequences, the per-node property
// tracks, the base values of animated properties and the sprite-frame objects.
// The reader fills it; the root node of the file carries it as user object.

#include <functional>
#include <map>
#include <string>

#include "2d/Node.h"
#include "base/RefMap.h"
#include "base/RefVector.h"
#include "base/Value.h"
#include "SNVSequence.h"

namespace scenova {

enum class AnimationCompleteType
{
    ANIMATION_COMPLETE_TYPE_CHAINED = 0,
    ANIMATION_COMPLETE_TYPE_END = 1,
    ANIMATION_COMPLETE_TYPE_STOPPED = 2,
};

// Called with the file's root node when a run ends.
using AnimationCompleteCallback = std::function<void(fenmo2d::Node* root, AnimationCompleteType type)>;

// Tracks of one node in one sequence, by property name (retained).
using SNVTrackMap = fenmo2d::Map<std::string, SNVSequenceProperty*>;
// Tracks of one node, by sequence id.
using SNVSequenceTracks = std::map<int, SNVTrackMap>;

class SNVAnimationManager : public fenmo2d::Ref
{
  public:
    static SNVAnimationManager* create();
    ~SNVAnimationManager() override;

    virtual bool init() { return true; }
    virtual float getAnimationSpeed() const { return _animationSpeed; }
    // Stores the speed for tracks started later.
    virtual void setAnimationSpeed(float speed) { _animationSpeed = speed; }

    // The node's user object when it is a manager, else null.
    static SNVAnimationManager* fromNode(fenmo2d::Node* node);

    // The sequences in file order (retained); the reader appends.
    fenmo2d::Vector<SNVSequence*>& getSequences() { return _sequences; }
    const fenmo2d::Vector<SNVSequence*>& getSequences() const { return _sequences; }
    void setSequences(const fenmo2d::Vector<SNVSequence*>& sequences) { _sequences = sequences; }
    // The first sequence with that id, else null.
    SNVSequence* getSequence(int sequenceId) const;
    // The id of the first sequence of exactly that name, else -1.
    int getSequenceId(const std::string& name) const;
    // That sequence's duration in seconds, 0 when there is none.
    float getSequenceDuration(const std::string& name) const;

    // -1 for none.
    int getAutoPlaySequenceId() const { return _autoPlaySequenceId; }
    void setAutoPlaySequenceId(int sequenceId) { _autoPlaySequenceId = sequenceId; }
    // The file's first node; not retained (a manager must not outlive its root).
    fenmo2d::Node* getRootNode() const { return _rootNode; }
    void setRootNode(fenmo2d::Node* root) { _rootNode = root; }
    const fenmo2d::Size& getRootContainerSize() const { return _rootContainerSize; }
    void setRootContainerSize(const fenmo2d::Size& size) { _rootContainerSize = size; }
    // The object handed to the reader; not retained.
    fenmo2d::Ref* getOwner() const { return _owner; }
    void setOwner(fenmo2d::Ref* owner) { _owner = owner; }
    const std::string& getSNVFileName() const { return _fileName; }
    void setSNVFileName(const std::string& name) { _fileName = name; }

    // The node's content size, or the root container size for no node.
    fenmo2d::Size getContainerSize(fenmo2d::Node* node) const;

    // The node's tracks become a copy of the given ones.
    void addNode(fenmo2d::Node* node, const SNVSequenceTracks& tracks);
    // The node's tracks, or null.
    const SNVSequenceTracks* getNodeTracks(fenmo2d::Node* node) const;
    void setBaseValue(const fenmo2d::Value& value, fenmo2d::Node* node, const std::string& propertyName);
    // The stored base value; an empty value is created when there is none.
    const fenmo2d::Value& getBaseValue(fenmo2d::Node* node, const std::string& propertyName);
    // Stores an object (retained, replacing and releasing the previous one); null is stored as none.
    void setObject(fenmo2d::Ref* object, fenmo2d::Node* node, const std::string& propertyName);
    fenmo2d::Ref* getObject(fenmo2d::Node* node, const std::string& propertyName) const;
    // Hands base values, objects and tracks of one node to another (sub-file placeholders).
    void moveAnimationsFromNode(fenmo2d::Node* fromNode, fenmo2d::Node* toNode);

    // Runs a sequence by id. Only the lookup lands here so far: an id that
    // names no sequence of the file is logged and runs nothing.
    void runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration,
                                                 const AnimationCompleteCallback& callback);

  protected:
    SNVAnimationManager() = default;

  private:
    fenmo2d::Ref* _owner = nullptr;
    float _animationSpeed = 1.f;
    fenmo2d::Vector<SNVSequence*> _sequences;
    std::map<fenmo2d::Node*, SNVSequenceTracks> _nodeSequences;
    std::map<fenmo2d::Node*, fenmo2d::ValueMap> _baseValues;
    std::map<fenmo2d::Node*, fenmo2d::Map<std::string, fenmo2d::Ref*>> _objects;
    int _autoPlaySequenceId = 0;
    fenmo2d::Node* _rootNode = nullptr;
    fenmo2d::Size _rootContainerSize;
    std::string _fileName;
};

} // namespace scenova
