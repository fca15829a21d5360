#pragma once

// The timeline player of one scene file: its sequences, the per-node property
// tracks, the base values of animated properties and the sprite-frame objects
// (filled by the reader), and the playing of sequences as engine actions
// (SNVAnimationManagerPlay.cpp). The root node of the file carries it as user object.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "2d/Action.h"
#include "2d/Node.h"
#include "SNVSequence.h"
#include "SNVSmallVector.h"
#include "SNVValue.h"
#include "base/RefMap.h"
#include "base/RefVector.h"
#include "base/Value.h"

namespace fenmo2d {
class ActionInterval;
class Sequence;
class Spawn;
} // namespace fenmo2d

namespace scenova {

enum class AnimationCompleteType
{
    ANIMATION_COMPLETE_TYPE_CHAINED = 0,
    ANIMATION_COMPLETE_TYPE_END = 1,
    ANIMATION_COMPLETE_TYPE_STOPPED = 2,
};

// Called with the file's root node when a run ends.
using AnimationCompleteCallback = std::function<void(fenmo2d::Node* root, AnimationCompleteType type)>;

// Told when a sequence of a manager ends or is stopped; names are the
// sequences' names. A delegate that is also a fenmo2d::Ref is retained while set.
class SNVAnimationManagerDelegate
{
  public:
    virtual ~SNVAnimationManagerDelegate() = default;
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
    // Before completedAnimationSequenceNamed when a chained sequence follows.
    virtual void completedAnimationAndPlayNextSequenceNamed(const char* /*name*/) {}
    virtual void stopAnimationSequenceNamed(const char* /*name*/) {}
};

// Tracks of one node in one sequence, ordered by property name; retained.
class SNVTrackMap
{
  public:
    using const_iterator = SNVSequenceProperty* const*;

    SNVTrackMap() = default;
    SNVTrackMap(const SNVTrackMap& other);
    SNVTrackMap(SNVTrackMap&& other) noexcept : _tracks(std::move(other._tracks)) {}
    SNVTrackMap& operator=(SNVTrackMap other) noexcept;
    ~SNVTrackMap();

    // Files a track under its name, replacing one of the same name.
    void insert(SNVSequenceProperty* track);
    void reserve(size_t count) { _tracks.reserve(count); }
    // The track of that name, or null.
    SNVSequenceProperty* at(const std::string& name) const;
    size_t size() const { return _tracks.size(); }
    bool empty() const { return _tracks.empty(); }
    const_iterator begin() const { return _tracks.begin(); }
    const_iterator end() const { return _tracks.end(); }

  private:
    SNVSmallVector<SNVSequenceProperty*, 4> _tracks;
};

// Tracks of one node, by sequence id.
class SNVSequenceTracks
{
  public:
    // Files the tracks of a sequence, replacing those filed under the same id.
    void set(int sequenceId, SNVTrackMap tracks);
    // The tracks of a sequence, or null.
    const SNVTrackMap* find(int sequenceId) const;
    // The same tracks as new track objects (none shared with these).
    SNVSequenceTracks copy() const;
    bool empty() const { return _bySequence.empty(); }

  private:
    SNVSmallVector<std::pair<int, SNVTrackMap>, 1> _bySequence;
};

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
    void setRootNode(fenmo2d::Node* root);
    const fenmo2d::Size& getRootContainerSize() const { return _rootContainerSize; }
    void setRootContainerSize(const fenmo2d::Size& size) { _rootContainerSize = size; }
    // The object handed to the reader; not retained.
    fenmo2d::Ref* getOwner() const { return _owner; }
    void setOwner(fenmo2d::Ref* owner) { _owner = owner; }
    const std::string& getSNVFileName() const { return _fileName; }
    void setSNVFileName(const std::string& name) { _fileName = name; }

    // The node's content size, or the root container size for no node.
    fenmo2d::Size getContainerSize(fenmo2d::Node* node) const;

    // The node's tracks become the given ones. Every node the manager keeps
    // something of (tracks, base values, objects) is retained, the root
    // excepted, so that a node removed from the tree stays valid for the runs
    // that reset it; the manager lets go of them when it goes.
    void addNode(fenmo2d::Node* node, SNVSequenceTracks tracks);
    // The node's tracks, or null.
    const SNVSequenceTracks* getNodeTracks(fenmo2d::Node* node) const;
    // Stores a base value, replacing the one of the same name.
    void setBaseValue(const SNVValue& value, fenmo2d::Node* node, const std::string& propertyName);
    void setBaseValue(const fenmo2d::Value& value, fenmo2d::Node* node, const std::string& propertyName);
    // The stored base value in its engine form; an empty value when there is none.
    fenmo2d::Value getBaseValue(fenmo2d::Node* node, const std::string& propertyName) const;
    // Stores an object (retained, replacing and releasing the previous one); null is stored as none.
    void setObject(fenmo2d::Ref* object, fenmo2d::Node* node, const std::string& propertyName);
    fenmo2d::Ref* getObject(fenmo2d::Node* node, const std::string& propertyName) const;
    // Copies of `from`'s sequences appended to these, and its auto-play id.
    void copySequencesFrom(const SNVAnimationManager& from);
    // Keeps for `toNode` what `from` keeps of `fromNode`: copies of its tracks, its base values
    // and its objects (nothing when `from` keeps nothing of it).
    void copyNodeAnimations(const SNVAnimationManager& from, fenmo2d::Node* fromNode, fenmo2d::Node* toNode);
    // Hands base values, objects and tracks of one node to another (sub-file placeholders).
    void moveAnimationsFromNode(fenmo2d::Node* fromNode, fenmo2d::Node* toNode);

    // ---- Playing ----

    // The tag of the speed action around every property track.
    static constexpr int kTrackSpeedTag = 101;
    // The tag of a sequence's completion action and its channel actions.
    static constexpr int kRootActionTag = 0x63636269;

    // Stops the running sequence, puts every animated node on the sequence's
    // first frame and starts its tracks and channels; the callback (may be
    // empty) hears how the run ends. An id naming no sequence (logged) only
    // stops and resets to base values.
    void runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration,
                                                 const AnimationCompleteCallback& callback);
    // The same by name; nothing happens for a name that is no sequence.
    void runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tweenDuration,
                                                    const AnimationCompleteCallback& callback);
    void runAnimations(int sequenceId, float tweenDuration);
    void runAnimations(const std::string& name, float tweenDuration);
    void runAnimations(const std::string& name);
    void runAnimationsForSequenceNamed(const std::string& name);

    SNVAnimationManagerDelegate* getDelegate() const { return _delegate; }
    void setDelegate(SNVAnimationManagerDelegate* delegate);
    // The running sequence's name, or null when nothing runs.
    const char* getRunningSequenceName() const;

    // Stores the speed and retunes the running tracks under the root (their speed actions).
    void updateSpeed(float speed);
    // Stops the running sequence (stop notification) and its root actions.
    void stopRootNodeActionSelf();
    // Stops every animated node's actions and puts it on the first frame of
    // the sequence (base values for what it does not animate), starting the
    // tracks when `runActions` is set.
    void resetAllChildrenAnimtion(int sequenceId, float tweenDuration, bool runActions);
    // Stops the running sequence and shows the first frame of another; -1 shows the base values.
    void refreshStatusOnFirstFream(int sequenceId, float tweenDuration);
    // The unstarted spawn of one node's tracks of a named sequence with its
    // positions moved by `offset`; null when there is nothing to play.
    fenmo2d::Spawn* getNodeAniByName(const std::string& name, fenmo2d::Node* node,
                                     const fenmo2d::Vec2& offset);

    // Building blocks of the operations above.
    void setFirstFrame(fenmo2d::Node* node, SNVSequenceProperty* track, float tweenDuration);
    // Applies a value at once, or tweens to it linearly over a positive tween.
    void setAnimatedProperty(const std::string& propertyName, fenmo2d::Node* node, const SNVValue& value,
                             fenmo2d::Ref* object, float tweenDuration);
    // Runs a track's chain of keyframe actions under a speed action tagged kTrackSpeedTag.
    void runAction(fenmo2d::Node* node, SNVSequenceProperty* track, float tweenDuration);
    // The action from one keyframe to the next (earlier may be null); null (logged) for unknown properties.
    fenmo2d::ActionInterval* getAction(const SNVKeyframe* earlier, const SNVKeyframe* later,
                                       const std::string& propertyName, fenmo2d::Node* node);
    fenmo2d::ActionInterval* getEaseAction(fenmo2d::ActionInterval* action, int easingType,
                                           const float* options) const;
    // Null when no keyframe yields an action.
    fenmo2d::Sequence* actionForCallbackChannel(SNVSequenceProperty* channel);
    fenmo2d::Sequence* actionForSoundChannel(SNVSequenceProperty* channel);
    // Called by the completion action when the running sequence reaches its end.
    void sequenceCompleted(const AnimationCompleteCallback& callback);

  protected:
    SNVAnimationManager() = default;

  private:
    // All the manager keeps of one node.
    struct AnimatedNode
    {
        fenmo2d::Node* node = nullptr;
        // Retained unless it is the root.
        bool retained = false;
        bool hasTracks = false;
        SNVSequenceTracks tracks;
        // Ordered by name.
        SNVSmallVector<std::pair<std::string, SNVValue>, 4> baseValues;
        // Made when the node gets its first object.
        std::unique_ptr<fenmo2d::Map<std::string, fenmo2d::Ref*>> objects;
    };
    static constexpr size_t kNoEntry = ~size_t(0);

    // Entries that stay put while others are added (in chunks of kChunk entries);
    // removing one moves the last into its place.
    class NodeEntries
    {
      public:
        size_t size() const { return _count; }
        AnimatedNode& operator[](size_t index) { return *locate(index); }
        const AnimatedNode& operator[](size_t index) const { return *locate(index); }
        // A default entry at the end.
        AnimatedNode& emplace_back();
        // The last entry goes (reset for reuse).
        void pop_back();
        void swap(NodeEntries& other) noexcept
        {
            _chunks.swap(other._chunks);
            std::swap(_count, other._count);
        }

      private:
        // Small blocks: most files keep a few nodes, and large blocks freed together
        // let the allocator hand the heap's top back to the system.
        static constexpr size_t kChunk = 8;
        AnimatedNode* locate(size_t index) const;

        std::vector<std::unique_ptr<AnimatedNode[]>> _chunks;
        size_t _count = 0;
    };

    fenmo2d::Ref* _owner = nullptr;
    float _animationSpeed = 1.f;
    fenmo2d::Vector<SNVSequence*> _sequences;
    // One entry per kept node, in no particular order; walks that must be
    // ordered sort the nodes by address.
    NodeEntries _nodes;
    // Open-addressed index of _nodes by node (linear probing): entry index + 1, 0 for a free slot.
    std::vector<uint32_t> _slots;
    // The entry recorded or found last, or kNoEntry.
    mutable size_t _lastRecord = kNoEntry;
    int _autoPlaySequenceId = 0;
    fenmo2d::Node* _rootNode = nullptr;
    fenmo2d::Size _rootContainerSize;
    std::string _fileName;

    AnimatedNode& record(fenmo2d::Node* node);
    // The node's entry, or null; valid until an entry is added or removed.
    AnimatedNode* findRecord(fenmo2d::Node* node);
    const AnimatedNode* findRecord(fenmo2d::Node* node) const;
    // The index slot holding the node, or the free slot where it would go.
    size_t slotOf(const fenmo2d::Node* node) const;
    void rebuildSlots(size_t slotCount);
    void eraseRecord(fenmo2d::Node* node);
    // The kept nodes (those with tracks only when set), ordered by address.
    std::vector<fenmo2d::Node*> nodesByAddress(bool withTracksOnly) const;
    // Retains a kept node that is not the root (and lets go of the root).
    void keep(fenmo2d::Node* node, AnimatedNode& entry);
    const SNVValue& findBaseValue(fenmo2d::Node* node, const std::string& propertyName) const;
    fenmo2d::Vec2 trackPosition(fenmo2d::Node* node, const SNVValue& value) const;
    void runRootAction(fenmo2d::Action* action);
    // True (logged) for an "animation" track on the file's own root: it would
    // run this manager's sequences from inside its own run on every frame.
    bool isOwnFileAnimation(const std::string& propertyName, fenmo2d::Node* node) const;
    // Stops the running sequence, telling its listeners when `notify` is set.
    void stopRunning(bool notify);
    // Stops until no sequence runs (listeners may start one while being told).
    void stopSettled();

    SNVAnimationManagerDelegate* _delegate = nullptr;
    // The delegate when it is a reference-counted object (retained), else null.
    fenmo2d::Ref* _delegateRef = nullptr;
    SNVSequence* _runningSequence = nullptr;
    AnimationCompleteCallback _completeCallback;
    std::map<fenmo2d::Node*, fenmo2d::Vector<fenmo2d::Action*>> _rootActions;
    // Actions that call back into the manager hold this weakly and do nothing once it is gone.
    std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

} // namespace scenova
