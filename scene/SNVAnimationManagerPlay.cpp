// The playing half of SNVAnimationManager: sequences turned into engine
// actions, the first-frame reset, completion, chaining and speed.

#include <cmath>
#include <new>
#include <vector>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/ActionManager.h"
#include "2d/ParticleSystem.h"
#include "2d/QRTCCParticleSystem.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/VXFrameActionSprite.h"
#include "NodeLoader.h"
#include "SNVActions.h"
#include "SNVAnimationManager.h"
#include "SNVCallbacks.h"
#include "SNVEasing.h"
#include "SNVReader.h"
#include "SkeletonFrame.h"
#include "SpineActionInstant.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/Log.h"
#include "loaders/AbsolutePosition.h"
#include "spine/SkeletonAnimation.h"

using fenmo2d::Action;
using fenmo2d::ActionInterval;
using fenmo2d::FiniteTimeAction;
using fenmo2d::Node;
using fenmo2d::Ref;
using fenmo2d::Value;
using fenmo2d::ValueMap;
using fenmo2d::Vec2;

namespace scenova {

namespace {

// The event a callback keyframe of target type 3 dispatches; its user data
// points to a std::string holding the keyframe's name, valid during the dispatch.
constexpr const char* kCallbackChannelEvent = "SNVAnimationManager_ActionForCallbackChannel_OrvWiseEvent";
// The chained id of a sequence that nothing follows.
constexpr int kNoSequence = -1;
// Stops in a row before a run gives up on stop listeners that keep starting sequences.
constexpr int kMaxStopPasses = 4;

spine::SkeletonFrame skeletonFrameOf(const SNVValue& value)
{
    spine::SkeletonFrame frame;
    // Without an engine value, or for a missing key, the frame keeps its default fields, so
    // incomplete data still gives a usable frame.
    if (const Value* kept = value.engineValue()) {
        const ValueMap& map = kept->asValueMap();
        if (auto it = map.find("animation"); it != map.end()) frame.animation = it->second.asString();
        if (auto it = map.find("loop"); it != map.end()) frame.loop = it->second.asBool();
    }
    frame.progress = 0.f;
    return frame;
}

bool isInstantTrack(const std::string& name)
{
    // Keyframes of these tracks trigger something at their time instead of blending toward a
    // value. That is why runAction also plays their first keyframe and accepts a track with just
    // one.
    return name == "animation" || name == "frame";
}

ActionInterval* particleTween(const std::string& name, float duration, const Vec2& end)
{
    // Each tween gets the whole pair as its end value. An unknown name gives null, which lets
    // getAction log it.
    if (name == "posVar") return SNVParticlePosVarTo::create(duration, end);
    if (name == "gravity") return SNVGravityTo::create(duration, end);
    if (name == "speed") return SNVParticleSpeedTo::create(duration, end);
    if (name == "life") return SNVParticleLifeTo::create(duration, end);
    if (name == "startSize") return SNVParticleStartSizeTo::create(duration, end);
    if (name == "startSpin") return SNVParticleStartSpinTo::create(duration, end);
    if (name == "endSpin") return SNVParticleEndSpinTo::create(duration, end);
    if (name == "endSize") return SNVParticleEndSizeTo::create(duration, end);
    if (name == "angle") return SNVParticleAngleTo::create(duration, end);
    if (name == "tangentialAccel") return SNVParticleTangentialAccelTo::create(duration, end);
    if (name == "startRadius") return SNVParticleStartRadiusTo::create(duration, end);
    if (name == "radialAccel") return SNVParticleRadialAccelTo::create(duration, end);
    if (name == "endRadius") return SNVParticleEndRadiusTo::create(duration, end);
    if (name == "rotatePerSecond") return SNVParticleRotatePerSecondTo::create(duration, end);
    return nullptr;
}

// Keeps a callback target retained for as long as the action calling it lives.
std::shared_ptr<Ref> retainedTarget(Ref* target)
{
    target->retain();
    // Copies of the callback share this one reference, and the deleter releases the target when
    // the last copy is destroyed.
    return std::shared_ptr<Ref>(target, [](Ref* r) { r->release(); });
}

FiniteTimeAction* delayThen(float delay, FiniteTimeAction* action)
{
    // A null action stays null instead of becoming a bare delay, and runRootAction then ignores
    // it.
    if (!action) return nullptr;
    return fenmo2d::Sequence::create(fenmo2d::DelayTime::create(delay), action);
}

} // namespace

// ---- Delegate and state ----

void SNVAnimationManager::setDelegate(SNVAnimationManagerDelegate* delegate)
{
    if (delegate == _delegate) return;
    // A delegate that is not reference-counted gives null here. It is then stored without being
    // retained, and whoever set it must unset it before it dies.
    Ref* ref = dynamic_cast<Ref*>(delegate);
    // The new delegate is retained before the old one is released, as the old one may hold the
    // last other reference to it.
    FENMO_SAFE_RETAIN(ref);
    FENMO_SAFE_RELEASE(_delegateRef);
    _delegateRef = ref;
    _delegate = delegate;
}

const char* SNVAnimationManager::getRunningSequenceName() const
{
    return _runningSequence ? _runningSequence->getName() : nullptr;
}

Vec2 SNVAnimationManager::trackPosition(Node* node, const SNVValue& value) const
{
    // A keyframe carries just the two coordinates. How to read them comes from elements 2 to 4 of
    // the node's "position" base value, measured against the parent's size, or against the root
    // container for a node without a parent.
    const SNVValue& base = findBaseValue(node, "position");
    return getAbsolutePosition(1.f, value.pair(), base.elementInt(2), base.elementInt(3), base.elementInt(4),
                               getContainerSize(node->getParent()));
}

void SNVAnimationManager::runRootAction(Action* action)
{
    if (!action || !_rootNode) return;
    action->setTag(kRootActionTag);
    _rootNode->runAction(action);
    // Filed under the node it was started on, so a later change of root does not keep stopRunning
    // from finding it. The list also retains the action, which keeps the pointer valid after the
    // action has finished.
    _rootActions[_rootNode].pushBack(action);
}

// ---- Running ----

void SNVAnimationManager::runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration,
                                                                  const AnimationCompleteCallback& callback)
{
    // Copied: the callback may belong to an action that the stop below releases.
    const AnimationCompleteCallback completion = callback;
    // Stopping and resetting come before the new root actions start. If the root itself has
    // tracks, the reset stops all of its actions and would take a completion action started
    // earlier with it.
    stopSettled();
    resetAllChildrenAnimtion(sequenceId, tweenDuration, true);

    SNVSequence* sequence = getSequence(sequenceId);
    // Checked after the reset on purpose: an unknown id finds no tracks, so the animated nodes
    // have gone back to their base values by now.
    if (!sequence) {
        fenmo2d::logWarning("SNVAnimationManager: no sequence %d in '%s'; nothing runs", sequenceId,
                            _fileName.c_str());
        return;
    }
    if (!_rootNode)
        fenmo2d::logWarning("SNVAnimationManager: '%s' has no root node to run on", _fileName.c_str());

    // The action must not retain the manager: the root holds the manager, which holds its recorded
    // actions, so a strong reference would close a cycle and none of them would be freed.
    std::weak_ptr<char> alive = _alive;
    auto* done = fenmo2d::CallFunc::create([this, alive, completion]() {
        if (alive.expired()) return;
        // sequenceCompleted takes the callback by reference and may start another run, which
        // releases this action together with what the lambda captured. The local copy outlives
        // that.
        const AnimationCompleteCallback copy = completion;
        sequenceCompleted(copy);
    });
    // The tracks wait for the tween before they start, so the end moves by the same amount: a
    // tween of 0.2 and a duration of 1.5 complete after 1.7 seconds.
    runRootAction(delayThen(tweenDuration + sequence->getDuration(), done));
    // Channel times count from the start of the run, without the tween: a callback keyframe at 0.5
    // is due after 0.5 seconds.
    if (SNVSequenceProperty* channel = sequence->getCallbackChannel())
        runRootAction(actionForCallbackChannel(channel));
    if (SNVSequenceProperty* channel = sequence->getSoundChannel())
        runRootAction(actionForSoundChannel(channel));

    // These two belong together and are set once the actions are queued. A null _runningSequence
    // means that nothing runs, and then both a completion and a stop report nothing.
    _runningSequence = sequence;
    _completeCallback = completion;
}

void SNVAnimationManager::runAnimationsForSequenceNamedTweenDuration(
    const std::string& name, float tweenDuration, const AnimationCompleteCallback& callback)
{
    // The first sequence of that name wins. Returning right after the run matters, because
    // listeners told during it may change the list being walked here.
    for (SNVSequence* sequence : _sequences) {
        if (name != sequence->getName()) continue;
        runAnimationsForSequenceIdTweenDuration(sequence->getSequenceId(), tweenDuration, callback);
        return;
    }
}

void SNVAnimationManager::runAnimations(int sequenceId, float tweenDuration)
{
    // The null becomes an empty std::function, which is tested wherever the callback is called.
    runAnimationsForSequenceIdTweenDuration(sequenceId, tweenDuration, nullptr);
}

void SNVAnimationManager::runAnimations(const std::string& name, float tweenDuration)
{
    runAnimationsForSequenceNamedTweenDuration(name, tweenDuration, nullptr);
}

void SNVAnimationManager::runAnimations(const std::string& name)
{
    runAnimationsForSequenceNamedTweenDuration(name, 0.f, nullptr);
}

void SNVAnimationManager::runAnimationsForSequenceNamed(const std::string& name)
{
    runAnimationsForSequenceNamedTweenDuration(name, 0.f, nullptr);
}

void SNVAnimationManager::stopRootNodeActionSelf()
{
    stopRunning(true);
}

void SNVAnimationManager::stopSettled()
{
    // A stop listener may start another sequence; the run or reset that
    // stopped it wins, so that one is stopped too (told, as a chained run tells it).
    stopRunning(true);
    // With the stop above this makes at most four passes that tell the listeners.
    for (int pass = 1; pass < kMaxStopPasses && _runningSequence; ++pass)
        stopRunning(true);
    if (_runningSequence) {
        fenmo2d::logWarning(
            "SNVAnimationManager: stop listeners of '%s' keep starting sequences; the last is dropped",
            _fileName.c_str());
        // Nobody is told this time, so no listener can start another sequence and nothing is left
        // running on return.
        stopRunning(false);
    }
}

void SNVAnimationManager::stopRunning(bool notify)
{
    // The state is cleared and the root actions stopped before anyone is told,
    // so that a listener that starts a sequence keeps it running.
    SNVSequence* stopped = _runningSequence;
    // Moved out so that a listener can install a new callback without destroying the one being
    // called. A moved-from std::function has no guaranteed state, hence the explicit null two
    // lines down.
    const AnimationCompleteCallback callback = std::move(_completeCallback);
    _runningSequence = nullptr;
    _completeCallback = nullptr;

    std::map<Node*, fenmo2d::Vector<Action*>> actions;
    // Swapped into a local, so actions that a listener starts below are filed in a fresh map and
    // are not among those stopped here.
    actions.swap(_rootActions);
    for (auto& [node, list] : actions)
        for (Action* action : list)
            node->stopAction(action);

    // The root actions are stopped in any case; a notification needs a sequence that was really
    // running.
    if (!stopped || !notify) return;
    // Copied, as a listener may drop the sequence that owns the name.
    const std::string name = stopped->getName();
    if (callback) callback(_rootNode, AnimationCompleteType::ANIMATION_COMPLETE_TYPE_STOPPED);
    // The delegate is read after the callback has returned, since the callback may have replaced
    // or removed it.
    if (_delegate) _delegate->stopAnimationSequenceNamed(name.c_str());
}

void SNVAnimationManager::sequenceCompleted(const AnimationCompleteCallback& callback)
{
    // Nothing is reported when the sequence has already been stopped or completed.
    if (!_runningSequence) return;
    const std::string name = _runningSequence->getName();
    const int chainedId = _runningSequence->getChainedSequenceId();
    // Cleared before the listeners are told, so one that starts a sequence from here does not see
    // it wiped afterwards. The recorded root actions are left alone: a channel longer than the
    // sequence plays on until the next stop.
    _runningSequence = nullptr;
    _completeCallback = nullptr;

    if (chainedId != kNoSequence) {
        if (callback) callback(_rootNode, AnimationCompleteType::ANIMATION_COMPLETE_TYPE_CHAINED);
        if (_delegate) _delegate->completedAnimationAndPlayNextSequenceNamed(name.c_str());
        // Tested again because the call before it may have unset the delegate.
        if (_delegate) _delegate->completedAnimationSequenceNamed(name.c_str());
        // The callback travels along the chain. With A chained to B and B to nothing, it hears
        // CHAINED after A and END after B; a sequence chained to itself repeats until stopped. A
        // sequence that a listener started above is stopped by this run.
        runAnimationsForSequenceIdTweenDuration(chainedId, 0.f, callback);
        return;
    }
    if (callback) callback(_rootNode, AnimationCompleteType::ANIMATION_COMPLETE_TYPE_END);
    if (_delegate) _delegate->completedAnimationSequenceNamed(name.c_str());
}

void SNVAnimationManager::updateSpeed(float speed)
{
    _animationSpeed = speed;
    if (!_rootNode) return;
    std::vector<Action*> tagged;
    // An explicit stack walks the whole subtree without recursion. Nodes of nested files are
    // reached too: their running tracks take this speed, while their own managers keep the speed
    // they have stored.
    std::vector<Node*> pending{_rootNode};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        tagged.clear();
        if (fenmo2d::ActionManager* actions = node->getActionManager())
            actions->getActionsByTag(kTrackSpeedTag, node, tagged);
        // Another kind of action may carry the same tag, so its type is checked before it is
        // touched.
        for (Action* action : tagged)
            if (auto* speedAction = dynamic_cast<fenmo2d::Speed*>(action))
                speedAction->setSpeed(_animationSpeed);
        const auto& children = node->getChildren();
        // Pushed in reverse, so the first child is popped first. The loop form also copes with an
        // empty list, where counting an unsigned index down to zero would wrap.
        for (size_t i = children.size(); i-- > 0;)
            pending.push_back(children.at(i));
    }
}

// ---- First frames ----

void SNVAnimationManager::resetAllChildrenAnimtion(int sequenceId, float tweenDuration, bool runActions)
{
    // A snapshot: sub-file managers reached through "animation" values may call
    // out to listeners while the nodes are walked. The nodes are retained by
    // this manager (the root by being alive).
    const std::vector<Node*> nodes = nodesByAddress(true);

    std::vector<std::string> animated;
    for (Node* node : nodes) {
        const AnimatedNode* found = findRecord(node);
        if (!found || !found->hasTracks) continue;
        // Tracks of the previous sequence and first-frame tweens still under way end here. Without
        // this they would compete with the actions started below for the same properties.
        node->stopAllActions();
        // Looked up again: entries may move when what the manager keeps changes.
        found = findRecord(node);
        if (!found || !found->hasTracks) continue;

        animated.clear();
        if (const SNVTrackMap* tracks = found->tracks.find(sequenceId)) {
            const SNVTrackMap byName = *tracks; // retains the tracks while they are applied
            for (SNVSequenceProperty* track : byName) {
                // Noted before the check below, so a refused "animation" track still counts as
                // animated and its base value is not applied either.
                animated.emplace_back(track->getName());
                if (isOwnFileAnimation(animated.back(), node)) continue;
                setFirstFrame(node, track, tweenDuration);
                // Started after the first frame is set: setFirstFrame shows it at once or begins
                // the tween toward it, and the track waits out that same tween before its own
                // steps.
                if (runActions) runAction(node, track, tweenDuration);
            }
        }
        auto isAnimated = [&animated](const std::string& name) {
            for (const std::string& known : animated)
                if (known == name) return true;
            return false;
        };

        // Looked up again: the calls above may have changed what the manager keeps.
        found = findRecord(node);
        if (!found) continue;
        // Copied, because applying an "animation" value can reach listeners that change this entry
        // during the loop.
        const auto values = found->baseValues;
        for (const auto& [name, value] : values)
            if (!isAnimated(name)) setAnimatedProperty(name, node, value, nullptr, tweenDuration);
        found = findRecord(node);
        if (!found) continue;
        const fenmo2d::Map<std::string, Ref*> objects =
            found->objects ? *found->objects : fenmo2d::Map<std::string, Ref*>();
        // Objects follow the same rule and are passed with an empty value. For "displayFrame" this
        // puts the stored sprite frame back.
        for (const auto& [name, object] : objects)
            if (!isAnimated(name)) setAnimatedProperty(name, node, SNVValue(), object, tweenDuration);
    }
}

bool SNVAnimationManager::isOwnFileAnimation(const std::string& propertyName, Node* node) const
{
    // The node counts as the file's own when it is the root or carries this very manager. An
    // "animation" track on the root of a nested file has a different manager and is allowed.
    if (propertyName != "animation" || (node != _rootNode && fromNode(node) != this)) return false;
    fenmo2d::log("SNVAnimationManager: an \"animation\" track on the root of '%s' would run the file "
                 "itself; refused",
                 _fileName.c_str());
    return true;
}

void SNVAnimationManager::refreshStatusOnFirstFream(int sequenceId, float tweenDuration)
{
    stopSettled();
    // Nothing is started apart from tweens toward the first frame, and those come with a positive
    // tweenDuration.
    resetAllChildrenAnimtion(sequenceId, tweenDuration, false);
}

void SNVAnimationManager::setFirstFrame(Node* node, SNVSequenceProperty* track, float tweenDuration)
{
    if (!node || !track) return;
    const std::string name = track->getName();
    const auto& keyframes = track->getKeyframes();
    // A track without keyframes falls back to the stored base value and object, so the property
    // does not stay where the last run left it.
    if (!keyframes.empty()) {
        const SNVKeyframe& first = keyframes.front();
        setAnimatedProperty(name, node, first.getValue(), first.getObject(), tweenDuration);
        return;
    }
    // A copy rather than a reference, as applying the value may change what the manager keeps.
    const SNVValue base = findBaseValue(node, name);
    setAnimatedProperty(name, node, base, getObject(node, name), tweenDuration);
}

void SNVAnimationManager::setAnimatedProperty(const std::string& name, Node* node, const SNVValue& value,
                                              Ref* object, float tweenDuration)
{
    if (!node) return;
    if (tweenDuration > 0.f) {
        SNVKeyframe keyframe;
        keyframe.setValue(value);
        keyframe.setObject(object);
        // getAction without an earlier keyframe takes the later one's time as the duration, so a
        // tween of 0.3 becomes an action of 0.3 seconds. This keyframe dies on return, so an
        // action must not hold a pointer to it.
        keyframe.setTime(tweenDuration);
        keyframe.setEasingType(SNVKeyframe::EasingType::LINEAR);
        if (ActionInterval* action = getAction(nullptr, &keyframe, name, node)) node->runAction(action);
        return;
    }

    if (name == "position") {
        node->setPosition(trackPosition(node, value));
    } else if (name == "scale") {
        const Vec2 scale = value.pair();
        // The third element of the base value says how the scale is to be read, as keyframes hold
        // just the two factors.
        setRelativeScale(node, scale.x, scale.y, findBaseValue(node, name).elementInt(2), name);
    } else if (name == "skew") {
        const Vec2 skew = value.pair();
        node->setSkewX(skew.x);
        node->setSkewY(skew.y);
    } else if (name == "rotation") {
        node->setRotation(value.asFloat());
    } else if (name == "rotationX") {
        node->setRotationSkewX(value.asFloat());
    } else if (name == "rotationY") {
        node->setRotationSkewY(value.asFloat());
    } else if (name == "opacity") {
        node->setOpacity(value.asByte());
    } else if (name == "color") {
        node->setColor(value.color());
    } else if (name == "visible") {
        node->setVisible(value.asBool());
    } else if (name == "displayFrame") {
        auto* sprite = dynamic_cast<fenmo2d::Sprite*>(node);
        auto* frame = dynamic_cast<fenmo2d::SpriteFrame*>(object);
        // When the node is no sprite or the object no sprite frame, the picture stays as it is.
        if (sprite && frame) sprite->setSpriteFrame(frame);
    } else if (name == "frameIndex") {
        if (auto* sprite = dynamic_cast<fenmo2d::VXFrameActionSprite*>(node))
            sprite->setFrameIndex(value.asByte());
    } else if (name == "animation") {
        // The value addresses the manager of a nested file placed at this node; a node without one
        // ignores it.
        SNVAnimationManager* manager = fromNode(node);
        if (!manager) return;
        if (manager == this) {
            fenmo2d::logWarning(
                "SNVAnimationManager: an \"animation\" value on the root of '%s' itself is ignored",
                _fileName.c_str());
            return;
        }
        int sequenceId = value.asInt();
        // The auto-play ids stand for whatever the nested file plays by itself, so they are
        // resolved with its own manager, not with this one.
        if (sequenceId == SNVAnimation::kAutoPlayId || sequenceId == SNVAnimation::kAutoPlayIdAlt)
            sequenceId = manager->getAutoPlaySequenceId();
        // This shows the nested sequence's first frame without running it, and stops what the
        // nested manager was running.
        manager->refreshStatusOnFirstFream(sequenceId, 0.f);
    } else if (name == "frame") {
        auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(node);
        if (!skeleton) return;
        const spine::SkeletonFrame frame = skeletonFrameOf(value);
        if (frame.isNone()) {
            // With no animation to show, the tracks are emptied without a mix time, and the zero
            // update applies that right away instead of on the next frame.
            skeleton->setEmptyAnimations(0.f);
            skeleton->update(0.f);
        } else {
            // The animation is set just to pose the skeleton: the zero update applies its first
            // frame, and clearing the track afterwards leaves that pose without playing on.
            skeleton->clearTrack(0);
            skeleton->setAnimation(0, frame.animation, false);
            skeleton->update(0.f);
            skeleton->clearTrack(0);
        }
    } else if (fenmo2d::isParticlePairProperty(name)) {
        // The two particle classes are tried in turn; a node of neither kind ignores the value.
        if (auto* copy = dynamic_cast<fenmo2d::QRTCCParticleSystem*>(node))
            fenmo2d::setParticlePair(copy, name, value.pair());
        else if (auto* system = dynamic_cast<fenmo2d::ParticleSystem*>(node))
            fenmo2d::setParticlePair(system, name, value.pair());
    } else {
        fenmo2d::log("unsupported property name is %s", name.c_str());
    }
}

// ---- Tracks to actions ----

void SNVAnimationManager::runAction(Node* node, SNVSequenceProperty* track, float tweenDuration)
{
    if (!node || !track) return;
    const auto& keyframes = track->getKeyframes();
    const size_t count = keyframes.size();
    if (count == 0) return;
    const std::string name = track->getName();
    const bool instant = isInstantTrack(name);
    // A single keyframe of any other property was shown by the first frame.
    if (count == 1 && !instant) return;

    fenmo2d::Vector<FiniteTimeAction*> actions;
    const SNVKeyframe* first = &keyframes.front();
    // The chain waits for the first-frame tween and then for the first keyframe: a tween of 0.2
    // and a first key at 0.5 give a delay of 0.7.
    const float delay = tweenDuration + first->getTime();
    if (delay > 0.f) actions.pushBack(fenmo2d::DelayTime::create(delay));
    // Passing the same keyframe twice gives a duration of 0, so the first keyframe triggers as
    // soon as the delay is over.
    if (instant) actions.pushBack(getAction(first, first, name, node));
    // One action per pair of neighbours: keys at 0, 1 and 2.5 give durations of 1 and 1.5.
    for (size_t i = 0; i + 1 < count; ++i) {
        const SNVKeyframe* earlier = &keyframes[i];
        ActionInterval* action = getAction(earlier, &keyframes[i + 1], name, node);
        if (!action) continue;
        // Easing belongs to the keyframe a segment starts from, so the last keyframe's easing has
        // no effect.
        actions.pushBack(
            getEaseAction(action, static_cast<int>(earlier->getEasingType()), earlier->getEasingOpt()));
    }
    if (actions.empty()) return;

    fenmo2d::Sequence* chain = fenmo2d::Sequence::create(actions);
    // The whole chain, its delay included, sits inside the speed action, so updateSpeed can change
    // its pace while it runs. The tag is how updateSpeed finds it.
    fenmo2d::Speed* speed = chain ? fenmo2d::Speed::create(chain, _animationSpeed) : nullptr;
    if (!speed) return;
    speed->setTag(kTrackSpeedTag);
    node->runAction(speed);
}

ActionInterval* SNVAnimationManager::getAction(const SNVKeyframe* earlier, const SNVKeyframe* later,
                                               const std::string& name, Node* node)
{
    if (!later || !node) return nullptr;
    // With keys at 1 and 2.5 the action lasts 1.5; without an earlier key, the later one's time is
    // the length.
    const float duration = earlier ? later->getTime() - earlier->getTime() : later->getTime();
    const SNVValue& value = later->getValue();

    if (name == "rotation") return SNVRotateTo::create(duration, value.asFloat());
    if (name == "rotationX") return SNVRotateXTo::create(duration, value.asFloat());
    if (name == "rotationY") return SNVRotateYTo::create(duration, value.asFloat());
    if (name == "opacity") return fenmo2d::FadeTo::create(duration, value.asByte());
    if (name == "color") return fenmo2d::TintTo::create(duration, value.color());
    if (name == "visible") {
        // There is nothing to blend, so the change comes after the full duration, exactly at the
        // later keyframe. "displayFrame", "animation" and "frame" use the same delay followed by
        // an instant action.
        FiniteTimeAction* toggle = value.asBool() ? static_cast<FiniteTimeAction*>(fenmo2d::Show::create())
                                                  : static_cast<FiniteTimeAction*>(fenmo2d::Hide::create());
        return fenmo2d::Sequence::create(fenmo2d::DelayTime::create(duration), toggle);
    }
    if (name == "displayFrame") {
        auto* frame = dynamic_cast<fenmo2d::SpriteFrame*>(later->getObject());
        return fenmo2d::Sequence::create(fenmo2d::DelayTime::create(duration),
                                         SNVSetSpriteFrame::create(frame));
    }
    if (name == "position") return fenmo2d::MoveTo::create(duration, trackPosition(node, value));
    if (name == "scale") {
        Vec2 scale = value.pair();
        // For this scale type the keyframes hold unscaled factors, so both axes are multiplied:
        // 0.5 at a resolution scale of 2 tweens to 1.
        if (findBaseValue(node, name).elementInt(2) == SNVReader::SCALE_TYPE_MULTIPLY_RESOLUTION) {
            scale.x *= SNVReader::getResolutionScale();
            scale.y *= SNVReader::getResolutionScale();
        }
        return fenmo2d::ScaleTo::create(duration, scale.x, scale.y);
    }
    if (name == "skew") {
        const Vec2 skew = value.pair();
        return fenmo2d::SkewTo::create(duration, skew.x, skew.y);
    }
    // The id is passed on as stored, auto-play ids included; they are not resolved here.
    if (name == "animation")
        return fenmo2d::Sequence::create(fenmo2d::DelayTime::create(duration),
                                         SNVAnimation::create(value.asInt()));
    if (name == "frame") {
        return fenmo2d::Sequence::create(fenmo2d::DelayTime::create(duration),
                                         spine::SpineActionInstant::create(skeletonFrameOf(value)));
    }
    if (name == "frameIndex") {
        // Without an earlier keyframe (a tween into the first frame) the sprite's current index is the start.
        int firstIndex = value.asByte();
        if (earlier)
            firstIndex = earlier->getValue().asByte();
        else if (auto* sprite = dynamic_cast<fenmo2d::VXFrameActionSprite*>(node))
            firstIndex = sprite->getFrameIndex();
        return SNVFrameIndexTo::create(duration, firstIndex, value.asByte());
    }
    // Tried last, as it returns null for names it does not know, and that null leads to the
    // warning below.
    if (ActionInterval* tween = particleTween(name, duration, value.pair())) return tween;

    fenmo2d::logWarning("SNVReader: Failed to create animation for property: %s", name.c_str());
    return nullptr;
}

ActionInterval* SNVAnimationManager::getEaseAction(ActionInterval* action, int easingType,
                                                   const float* options) const
{
    // The qualification picks the free function. Unqualified, the name would find this method and
    // recurse without end.
    return scenova::getEaseAction(action, easingType, options);
}

// ---- Channels ----

fenmo2d::Sequence* SNVAnimationManager::actionForCallbackChannel(SNVSequenceProperty* channel)
{
    if (!channel) return nullptr;
    fenmo2d::Vector<FiniteTimeAction*> actions;
    float previous = 0.f;
    std::weak_ptr<char> alive = _alive;
    for (const SNVKeyframe& keyframe : channel->getKeyframes()) {
        // Gaps are measured from the last keyframe that added a delay: keys at 0.5, 0.5 and 1.2
        // give delays of 0.5, none and 0.7. A key that lies earlier than its predecessor adds no
        // delay and fires right after it.
        const float gap = keyframe.getTime() - previous;
        if (gap > 0.f) {
            actions.pushBack(fenmo2d::DelayTime::create(gap));
            previous = keyframe.getTime();
        }
        const SNVValue& value = keyframe.getValue();
        // Element 0 of the value is the callback's name and element 1 the kind of target.
        const std::string callbackName = value.elementString(0);
        const int targetType = value.elementInt(1);

        if (targetType == SNVReader::TARGET_TYPE_DOCUMENT_ROOT ||
            targetType == SNVReader::TARGET_TYPE_OWNER) {
            Ref* target = targetType == SNVReader::TARGET_TYPE_DOCUMENT_ROOT ? _rootNode : _owner;
            auto* resolver = dynamic_cast<SNVSelectorResolver*>(target);
            // Skipped after its delay was queued, so later keyframes still fire at their own
            // times.
            if (!target || callbackName.empty() || !resolver) continue;
            // Resolved while the action is being built, so a name the target cannot resolve is
            // dropped now rather than at its time.
            SEL_CallFuncN selector = resolver->onResolveSNVCCCallFuncSelector(target, callbackName);
            if (!selector) continue;
            // The root runs the action and the action manager keeps it alive while the action is queued;
            // retaining it here as well would make a cycle root -> manager -> recorded action -> root.
            std::shared_ptr<Ref> keep = target == _rootNode ? std::shared_ptr<Ref>() : retainedTarget(target);
            // The sender is the node running the action, which is the root.
            actions.pushBack(fenmo2d::CallFuncN::create([keep, target, selector, alive](Node* sender) {
                // The action can still be queued on the root after the manager has gone, and then
                // the target is no longer called.
                if (alive.expired()) return;
                (target->*selector)(sender);
            }));
        } else if (targetType == SNVReader::TARGET_TYPE_CUSTOM_EVENT) {
            actions.pushBack(fenmo2d::CallFunc::create([callbackName, alive]() {
                if (alive.expired()) return;
                // Each dispatch gets its own copy, so a listener that changes the string through
                // the pointer does not alter the name for a repeated run.
                std::string name = callbackName;
                fenmo2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                    kCallbackChannelEvent, &name);
            }));
        }
    }
    // Null when nothing was queued; delays left by skipped keyframes count as queued.
    return actions.empty() ? nullptr : fenmo2d::Sequence::create(actions);
}

fenmo2d::Sequence* SNVAnimationManager::actionForSoundChannel(SNVSequenceProperty* channel)
{
    if (!channel) return nullptr;
    fenmo2d::Vector<FiniteTimeAction*> actions;
    float previous = 0.f;
    for (const SNVKeyframe& keyframe : channel->getKeyframes()) {
        const float gap = keyframe.getTime() - previous;
        // Timed as in the callback channel, so sounds that share a time start together.
        if (gap > 0.f) {
            actions.pushBack(fenmo2d::DelayTime::create(gap));
            previous = keyframe.getTime();
        }
        const SNVValue& value = keyframe.getValue();
        // The file name is followed by three numbers, handed on in their stored order.
        actions.pushBack(SNVSoundEffect::actionWithSoundFile(value.elementString(0), value.elementFloat(1),
                                                             value.elementFloat(2), value.elementFloat(3)));
    }
    return actions.empty() ? nullptr : fenmo2d::Sequence::create(actions);
}

// ---- Node animation ----

fenmo2d::Spawn* SNVAnimationManager::getNodeAniByName(const std::string& name, Node* node, const Vec2& offset)
{
    // An unknown name gives -1, which normally has no tracks filed under it, so the result is
    // null.
    const int sequenceId = getSequenceId(name);
    const SNVSequenceTracks* nodeTracks = getNodeTracks(node);
    if (!nodeTracks) return nullptr;
    const SNVTrackMap* tracks = nodeTracks->find(sequenceId);
    if (!tracks) return nullptr;

    fenmo2d::Vector<FiniteTimeAction*> trackActions;
    for (SNVSequenceProperty* track : *tracks) {
        const std::string propertyName = track->getName();
        const auto& keyframes = track->getKeyframes();
        // There is no movement without two keyframes. Unlike runAction, this also leaves out an
        // "animation" or "frame" track with a single keyframe, and does not trigger the first
        // keyframe of a longer one.
        if (keyframes.size() < 2) continue;
        fenmo2d::Vector<FiniteTimeAction*> actions;
        // Tells a track with real steps from one that holds just its leading delay, which would
        // make the spawn last longer without showing anything.
        bool hasAction = false;
        if (keyframes.front().getTime() > 0.f)
            actions.pushBack(fenmo2d::DelayTime::create(keyframes.front().getTime()));
        for (size_t k = 1; k < keyframes.size(); ++k) {
            const SNVKeyframe* earlier = &keyframes[k - 1];
            const SNVKeyframe* later = &keyframes[k];
            ActionInterval* action = nullptr;
            if (propertyName == "position") {
                const int corner = findBaseValue(node, propertyName).elementInt(2);
                const Vec2 target = scenova::getAbsolutePosition(
                    later->getValue().pair(), corner, getContainerSize(node->getParent()), propertyName);
                // The offset is added to the target of every step: a target of (100, 50) with an
                // offset of (10, 0) moves to (110, 50). The first keyframe's position is not
                // applied, so the first step starts from wherever the node is.
                action = fenmo2d::MoveTo::create(later->getTime() - earlier->getTime(),
                                                 Vec2(target.x + offset.x, target.y + offset.y));
            } else {
                action = getAction(earlier, later, propertyName, node);
            }
            if (!action) continue;
            actions.pushBack(
                getEaseAction(action, static_cast<int>(earlier->getEasingType()), earlier->getEasingOpt()));
            hasAction = true;
        }
        // No speed action is wrapped around these tracks, so neither the stored speed nor
        // updateSpeed affects them.
        if (hasAction) trackActions.pushBack(fenmo2d::Sequence::create(actions));
    }
    // The tracks run side by side, and the spawn lasts as long as the longest one. The caller has
    // to run it or retain it.
    return trackActions.empty() ? nullptr : fenmo2d::Spawn::create(trackActions);
}

} // namespace scenova
