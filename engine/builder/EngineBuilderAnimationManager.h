#pragma once

// The timeline player of one legacy layout: its sequences, the per-node
// property tracks and base values (filled by BuilderReader), and the playing
// of a sequence as engine actions. Every property track and the sequence's
// completion timer run inside a speed action tagged kTrackSpeedTag, so that
// updateSpeed retimes them while they run; callback and sound keyframes run
// unwrapped, at their nominal times. The layout's root carries the manager as
// its user object.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "2d/SpriteFrame.h"
#include "base/RefVector.h"
#include "builder/BuilderCallbacks.h"
#include "builder/LayoutFile.h"

namespace fenmo2d {
class Action;
class ActionInterval;
} // namespace fenmo2d

namespace fenmobuilder {

// One property's keyframes in one sequence, with the sprite frames of
// "displayFrame" keyframes resolved (parallel to the keyframes; retained by the manager).
struct BuilderTrack
{
    std::string property;
    ValueType type = ValueType::Float;
    std::vector<LayoutKeyframe> keyframes;
    std::vector<fenmo2d::SpriteFrame*> frames;
};

// A node's tracks: by sequence id, then by property name.
using BuilderNodeTracks = std::map<int, std::map<std::string, BuilderTrack>>;
using BuilderNodeSequences = std::map<fenmo2d::Node*, BuilderNodeTracks>;

class EngineBuilderAnimationManager : public fenmo2d::Ref
{
  public:
    // The tag of the speed action around every track and the completion timer.
    static constexpr int kTrackSpeedTag = 101;
    // The tag of the callback and sound channels.
    static constexpr int kChannelTag = 102;

    static EngineBuilderAnimationManager* create();
    ~EngineBuilderAnimationManager() override;

    virtual bool init() { return true; }
    virtual float getAnimationSpeed() const { return _animationSpeed; }
    // Tracks started afterwards run at this speed; running ones keep theirs.
    virtual void setAnimationSpeed(float speed) { _animationSpeed = speed; }

    // Stores the speed and gives it to every tagged speed action under the root (sub-layouts too).
    void updateSpeed(float speed);
    // The worker of updateSpeed for one node and its subtree.
    void updateSpeed(float speed, fenmo2d::Node* node);

    void setCCBFileName(std::string name) { _fileName = std::move(name); }
    std::string getCCBFileName() const { return _fileName; }
    BuilderNodeSequences& getNodeSequences() { return _nodeSequences; }

    // ---- Filled by the reader ----

    // The manager of a node that carries one as its user object, else null.
    static EngineBuilderAnimationManager* fromNode(fenmo2d::Node* node);
    void setSequences(std::vector<LayoutSequence> sequences) { _sequences = std::move(sequences); }
    const std::vector<LayoutSequence>& getSequences() const { return _sequences; }
    void setAutoPlaySequenceId(int id) { _autoPlaySequenceId = id; }
    int getAutoPlaySequenceId() const { return _autoPlaySequenceId; }
    // Not retained: the root owns the manager.
    void setRootNode(fenmo2d::Node* root);
    fenmo2d::Node* getRootNode() const { return _rootNode; }
    void setRootContainerSize(const fenmo2d::Size& size) { _rootContainerSize = size; }
    // A node's tracks; the node is retained while the manager keeps them.
    void addNodeTracks(fenmo2d::Node* node, BuilderNodeTracks tracks);
    // The value a node had when read, for a property some sequence animates.
    void setBaseValue(fenmo2d::Node* node, const std::string& property, const LayoutValue& value,
                      fenmo2d::SpriteFrame* frame);
    // Keeps a resolved frame alive for the manager's life.
    void keepFrame(fenmo2d::SpriteFrame* frame);
    // The call a callback keyframe (selector on a target) makes.
    void setKeyframeCallback(Target target, const std::string& selector, std::function<void()> call);

    // ---- Playing ----

    // Stops the running sequence, puts every animated node on the sequence's
    // first frame (base values for what it does not animate) and starts its
    // tracks and channels. An id that names no sequence (logged) runs nothing.
    void runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration);
    void runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tweenDuration);
    void runAnimationsForSequenceNamed(const std::string& name);
    // The id of the first sequence of that name, else -1.
    int getSequenceId(const std::string& name) const;
    // The running sequence's name, or null.
    const char* getRunningSequenceName() const;
    bool isRunning() const { return _running != nullptr; }

    BuilderAnimationManagerDelegate* getDelegate() const { return _delegate; }
    void setDelegate(BuilderAnimationManagerDelegate* delegate) { _delegate = delegate; }

    // The action from one keyframe to the next (earlier may be null); null
    // (logged) for a property the player does not animate.
    fenmo2d::ActionInterval* getAction(const LayoutKeyframe* earlier, const LayoutKeyframe& later,
                                       fenmo2d::SpriteFrame* laterFrame, const std::string& property,
                                       fenmo2d::Node* node);
    // Applies a value at once.
    void setAnimatedProperty(const std::string& property, fenmo2d::Node* node, const LayoutValue& value,
                             fenmo2d::SpriteFrame* frame);

  protected:
    EngineBuilderAnimationManager() = default;

  private:
    const LayoutSequence* findSequence(int id) const;
    fenmo2d::Vec2 absolutePosition(fenmo2d::Node* node, const LayoutValue& value) const;
    void runTrack(fenmo2d::Node* node, const BuilderTrack& track, float tweenDuration);
    void runRootAction(fenmo2d::Action* action, int tag);
    void stopRunning();
    void sequenceCompleted();
    void channelCallback(Target target, const std::string& selector);

    float _animationSpeed = 1.f;
    std::string _fileName;
    std::vector<LayoutSequence> _sequences;
    int _autoPlaySequenceId = -1;
    fenmo2d::Node* _rootNode = nullptr;
    fenmo2d::Size _rootContainerSize;
    BuilderNodeSequences _nodeSequences;
    std::map<fenmo2d::Node*, std::map<std::string, std::pair<LayoutValue, fenmo2d::SpriteFrame*>>> _baseValues;
    // Nodes other than the root that the manager refers to, and the frames it keeps.
    fenmo2d::Vector<fenmo2d::Node*> _keptNodes;
    fenmo2d::Vector<fenmo2d::SpriteFrame*> _keptFrames;
    std::map<std::pair<Target, std::string>, std::function<void()>> _callbacks;
    fenmo2d::Vector<fenmo2d::Action*> _rootActions;
    const LayoutSequence* _running = nullptr;
    BuilderAnimationManagerDelegate* _delegate = nullptr;
    // Cleared when the manager goes; its pending actions check it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace fenmobuilder
