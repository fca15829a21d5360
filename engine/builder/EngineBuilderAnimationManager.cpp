/*
 * Plays a layout's timelines by turning stored keyframes into engine actions. Starting a sequence
 * stops the previous one, then gives each node with tracks its first values and one action chain
 * per property, and finally starts a completion timer and the callback and sound channels on the
 * root. The timer leads to sequenceCompleted, which tells the delegate and then follows the
 * chained sequence unless the delegate started another. Tracks and timer share a tag, by which
 * they are found again for stopping and for speed changes. Root and sequences must be set before
 * anything is run.
 */
#include "builder/EngineBuilderAnimationManager.h"

#include <algorithm>
#include <memory>
#include <new>
#include <set>

#include "2d/ActionEase.h"
#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/ActionManager.h"
#include "2d/ActionTimelineTween.h"
#include "2d/ParticleSystem.h"
#include "2d/QRTCCParticleSystem.h"
#include "2d/Sprite.h"
#include "2d/VXFrameActionSprite.h"
#include "audio/AudioEngine.h"
#include "base/FenmoConfig.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/RefValues.h"
#include "builder/BuilderNodeLoader.h"
#include "builder/CCBActions.h"

using fenmo2d::Action;
using fenmo2d::ActionInterval;
using fenmo2d::FiniteTimeAction;
using fenmo2d::Node;
using fenmo2d::Vec2;

namespace fenmobuilder {

namespace {

// Floor for positive elastic options: 0.0002 is raised to 0.001, while zero or less takes the
// default period in eased instead.
constexpr float kMinElasticPeriod = 0.001f;

// The notification a sound keyframe posts when the switch board asks for it.
constexpr const char* kSoundNotification = "CCB_PLAY_SOUND";

// Both components of a keyframe travel in one vector, whether they form a pair of values or a true
// vector such as gravity. An unlisted name gives null, which runTrack answers with a plain delay.
ActionInterval* particleTween(const std::string& name, float duration, const Vec2& end)
{
    if (name == "posVar") return CCBParticlePosVarTo::create(duration, end);
    if (name == "gravity") return CCBGravityTo::create(duration, end);
    if (name == "speed") return CCBParticleSpeedTo::create(duration, end);
    if (name == "life") return CCBParticleLifeTo::create(duration, end);
    if (name == "startSize") return CCBParticleStartSizeTo::create(duration, end);
    if (name == "endSize") return CCBParticleEndSizeTo::create(duration, end);
    if (name == "startSpin") return CCBParticleStartSpinTo::create(duration, end);
    if (name == "endSpin") return CCBParticleEndSpinTo::create(duration, end);
    if (name == "angle") return CCBParticleAngleTo::create(duration, end);
    if (name == "tangentialAccel") return CCBParticleTangentialAccelTo::create(duration, end);
    if (name == "radialAccel") return CCBParticleRadialAccelTo::create(duration, end);
    if (name == "startRadius") return CCBParticleStartRadiusTo::create(duration, end);
    if (name == "endRadius") return CCBParticleEndRadiusTo::create(duration, end);
    if (name == "rotatePerSecond") return CCBParticleRotatePerSecondTo::create(duration, end);
    return nullptr;
}

// Wraps a step in its easing curve. The single option serves as rate for the In, Out and InOut
// curves and as period for the elastic ones; bounce and back curves ignore it. An option of 0
// gives rate 2 and period 0.3, while 0.5 is used as it is for both.
ActionInterval* eased(ActionInterval* action, Easing easing, float option)
{
    if (!action) return nullptr;
    const float rate = option > 0.f ? option : 2.f;
    // A period far below a frame makes the elastic curve overflow.
    const float period = option > 0.f ? std::max(option, kMinElasticPeriod) : 0.3f;
    switch (easing) {
    case Easing::Instant:
        return fenmo2d::EaseInstant::create(action);
    case Easing::Linear:
        return action;
    case Easing::In:
        return fenmo2d::EaseIn::create(action, rate);
    case Easing::Out:
        return fenmo2d::EaseOut::create(action, rate);
    case Easing::InOut:
        return fenmo2d::EaseInOut::create(action, rate);
    case Easing::ElasticIn:
        return fenmo2d::EaseElasticIn::create(action, period);
    case Easing::ElasticOut:
        return fenmo2d::EaseElasticOut::create(action, period);
    case Easing::ElasticInOut:
        return fenmo2d::EaseElasticInOut::create(action, period);
    case Easing::BounceIn:
        return fenmo2d::EaseBounceIn::create(action);
    case Easing::BounceOut:
        return fenmo2d::EaseBounceOut::create(action);
    case Easing::BounceInOut:
        return fenmo2d::EaseBounceInOut::create(action);
    case Easing::BackIn:
        return fenmo2d::EaseBackIn::create(action);
    case Easing::BackOut:
        return fenmo2d::EaseBackOut::create(action);
    case Easing::BackInOut:
        return fenmo2d::EaseBackInOut::create(action);
    }
    // Reached only by a value outside the listed easings, which then plays without a curve.
    return action;
}

// The action starts once the delay is over, so a chain of these takes gaps between keyframes, not
// absolute times.
FiniteTimeAction* delayThen(float delay, FiniteTimeAction* action)
{
    return fenmo2d::Sequence::create(fenmo2d::DelayTime::create(delay), action);
}

// Keeps an object alive for a scope: a callback may drop the last reference to it.
class Held
{
  public:
    // Accepts null, as the root may be unset. Copying is disabled because each copy would release
    // a reference it never took.
    explicit Held(fenmo2d::Ref* ref) : _ref(ref) { FENMO_SAFE_RETAIN(_ref); }
    ~Held() { FENMO_SAFE_RELEASE(_ref); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

  private:
    fenmo2d::Ref* _ref;
};

// Collects the actions first and stops them afterwards, so the action manager's own list is not
// changed while it is being searched.
void stopTaggedActions(Node* node, int tag)
{
    fenmo2d::ActionManager* actions = node->getActionManager();
    if (!actions) return;
    std::vector<Action*> tagged;
    actions->getActionsByTag(tag, node, tagged);
    for (Action* action : tagged)
        node->stopAction(action);
}

} // namespace

// The result is autoreleased, so a caller that wants to keep it must retain it, for instance by
// making it a node's user object.
EngineBuilderAnimationManager* EngineBuilderAnimationManager::create()
{
    auto* manager = new (std::nothrow) EngineBuilderAnimationManager();
    if (manager && manager->init()) {
        manager->autorelease();
        return manager;
    }
    delete manager;
    return nullptr;
}

EngineBuilderAnimationManager::~EngineBuilderAnimationManager()
{
    *_alive = false;
}

// The cast gives null for a node whose user object is of another type, so any node may be asked.
EngineBuilderAnimationManager* EngineBuilderAnimationManager::fromNode(Node* node)
{
    return node ? dynamic_cast<EngineBuilderAnimationManager*>(node->getUserObject()) : nullptr;
}

// Tracks may be added before the root is known, in which case the node was retained like any
// other; that reference is given back here. The caller must hold its own reference to the root.
void EngineBuilderAnimationManager::setRootNode(Node* root)
{
    // The root owns the manager: keeping it would make a cycle.
    if (root && _keptNodes.contains(root)) _keptNodes.eraseObject(root);
    _rootNode = root;
}

// A second call for the same node replaces its tracks rather than merging them. The frames inside
// the tracks are plain pointers and are not retained here, so whoever fills them must also pass
// them to keepFrame.
void EngineBuilderAnimationManager::addNodeTracks(Node* node, BuilderNodeTracks tracks)
{
    if (!node) return;
    if (node != _rootNode && !_keptNodes.contains(node)) _keptNodes.pushBack(node);
    _nodeSequences[node] = std::move(tracks);
}

// One value is held per node and property, and a later call overwrites it. The frame is stored as
// a plain pointer, which stays valid because keepFrame holds a reference.
void EngineBuilderAnimationManager::setBaseValue(Node* node, const std::string& property, const LayoutValue& value,
                                                 fenmo2d::SpriteFrame* frame)
{
    if (!node) return;
    if (node != _rootNode && !_keptNodes.contains(node)) _keptNodes.pushBack(node);
    keepFrame(frame);
    _baseValues[node][property] = {value, frame};
}

void EngineBuilderAnimationManager::keepFrame(fenmo2d::SpriteFrame* frame)
{
    if (frame && !_keptFrames.contains(frame)) _keptFrames.pushBack(frame);
}

// One call is held per target and selector, so a repeated pair replaces the earlier one. The
// function must not be empty, since channelCallback invokes it without a test.
void EngineBuilderAnimationManager::setKeyframeCallback(Target target, const std::string& selector,
                                                        std::function<void()> call)
{
    _callbacks[{target, selector}] = std::move(call);
}

// ---- speed ----

void EngineBuilderAnimationManager::updateSpeed(float speed)
{
    _animationSpeed = speed;
    if (_rootNode) updateSpeed(speed, _rootNode);
}

// Applies the stored speed, so updateSpeed(float) has to store the new value before it descends.
// Children are visited even when a node has no tagged action, which is how nested nodes are
// reached.
void EngineBuilderAnimationManager::updateSpeed(float, Node* node)
{
    if (!node || !_rootNode) return;
    if (fenmo2d::ActionManager* actions = _rootNode->getActionManager()) {
        std::vector<Action*> tagged;
        actions->getActionsByTag(kTrackSpeedTag, node, tagged);
        for (Action* action : tagged)
            if (auto* speedAction = dynamic_cast<fenmo2d::Speed*>(action)) speedAction->setSpeed(_animationSpeed);
    }
    const fenmo2d::Vector<Node*> children = node->getChildren();
    for (Node* child : children)
        updateSpeed(_animationSpeed, child);
}

// ---- sequences ----

const LayoutSequence* EngineBuilderAnimationManager::findSequence(int id) const
{
    for (const LayoutSequence& s : _sequences)
        if (s.id == id) return &s;
    return nullptr;
}

// Since -1 means not found, a sequence with that id could not be started by name.
int EngineBuilderAnimationManager::getSequenceId(const std::string& name) const
{
    for (const LayoutSequence& s : _sequences)
        if (s.name == name) return s.id;
    return -1;
}

// The text belongs to the running sequence, so copy it if it is needed after the sequences are
// replaced.
const char* EngineBuilderAnimationManager::getRunningSequenceName() const
{
    return _running ? _running->name.c_str() : nullptr;
}

void EngineBuilderAnimationManager::runAnimationsForSequenceNamed(const std::string& name)
{
    runAnimationsForSequenceNamedTweenDuration(name, 0.f);
}

void EngineBuilderAnimationManager::runAnimationsForSequenceNamedTweenDuration(const std::string& name,
                                                                               float tweenDuration)
{
    const int id = getSequenceId(name);
    if (id == -1) {
        fenmo2d::log("EngineBuilderAnimationManager: %s has no timeline \"%s\"", _fileName.c_str(), name.c_str());
        return;
    }
    runAnimationsForSequenceIdTweenDuration(id, tweenDuration);
}

// Both checks come before stopRunning, so a bad id or an unset root leaves the current sequence
// playing.
void EngineBuilderAnimationManager::runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration)
{
    const LayoutSequence* sequence = findSequence(sequenceId);
    if (!sequence) {
        fenmo2d::log("EngineBuilderAnimationManager: %s has no timeline %d", _fileName.c_str(), sequenceId);
        return;
    }
    if (!_rootNode) {
        fenmo2d::log("EngineBuilderAnimationManager: %s has no root to run on", _fileName.c_str());
        return;
    }
    stopRunning();
    for (auto& [node, bySequence] : _nodeSequences) {
        // Tracks are not in _rootActions, so stopRunning does not reach them and they are stopped
        // here by tag. The root may be among these nodes, and the completion timer carries the
        // same tag, so the timer must be started after this loop.
        stopTaggedActions(node, kTrackSpeedTag);
        std::set<std::string> animated;
        if (auto found = bySequence.find(sequenceId); found != bySequence.end()) {
            for (const auto& [name, track] : found->second) {
                animated.insert(name);
                runTrack(node, track, tweenDuration);
            }
        }
        // Undoes what an earlier sequence left behind. If one sequence moved the node and this one
        // only fades it, the position returns to its base value. This happens at once, even when a
        // tween duration is given.
        if (auto base = _baseValues.find(node); base != _baseValues.end())
            for (const auto& [name, value] : base->second)
                if (!animated.count(name)) setAnimatedProperty(name, node, value.first, value.second);
    }

    // The actions can outlive the manager, because the action manager holds them. The weak pointer
    // lets a late call see that the manager is gone before it touches this.
    std::weak_ptr<bool> alive = _alive;
    auto* done = fenmo2d::CallFunc::create([this, alive] {
        if (alive.lock() && *alive.lock()) sequenceCompleted();
    });
    // The tween into the first keyframe lengthens each track, so the timer grows by the same
    // amount: a 2 second sequence with a 0.5 second tween ends after 2.5 seconds, or 1.25 at speed
    // 2.
    auto* timer = fenmo2d::Sequence::create(fenmo2d::DelayTime::create(sequence->duration + tweenDuration), done);
    if (auto* speed = timer ? fenmo2d::Speed::create(timer, _animationSpeed) : nullptr) runRootAction(speed, kTrackSpeedTag);

    // Callback and sound keyframes keep their nominal times.
    fenmo2d::Vector<FiniteTimeAction*> calls;
    fenmo2d::Vector<FiniteTimeAction*> sounds;
    float callsAt = 0.f;
    for (const LayoutCallback& c : sequence->callbacks) {
        const Target target = c.target;
        const std::string selector = c.selector;
        // Each delay runs from the previous callback: times 0.5, 0.8 and 2.0 give delays of 0.5,
        // 0.3 and 1.2. The stored callbacks therefore have to be in ascending order of time.
        calls.pushBack(delayThen(c.time - callsAt, fenmo2d::CallFunc::create([this, alive, target, selector] {
            if (alive.lock() && *alive.lock()) channelCallback(target, selector);
        })));
        callsAt = c.time;
    }
    float soundsAt = 0.f;
    for (const LayoutSound& k : sequence->sounds) {
        const std::string file = k.file;
        // Captures only the file name, so it needs no check that the manager is alive. The audio
        // switch is read when the keyframe is reached, so changing it affects sequences already
        // playing.
        sounds.pushBack(delayThen(k.time - soundsAt, fenmo2d::CallFunc::create([file] {
            if (!fenmo2d::FenmoConfig::getCCBAudioEnable()) return;
            const int id = fenmo2d::AudioEngine::play2d(fenmo2d::FenmoConfig::getCcbEfxPrefix() + file, false, 1.0f);
            if (fenmo2d::FenmoConfig::pushNotificationWhenCCBSoundPlayed())
                fenmo2d::NotificationCenter::getInstance()->postNotification(kSoundNotification,
                                                                            fenmo2d::RefInteger::create(id));
        })));
        soundsAt = k.time;
    }
    if (!calls.empty()) runRootAction(fenmo2d::Sequence::create(calls), kChannelTag);
    if (!sounds.empty()) runRootAction(fenmo2d::Sequence::create(sounds), kChannelTag);
    // Set last, because stopRunning cleared it above. It points into _sequences, so that vector
    // must not be replaced while a sequence runs.
    _running = sequence;
}

// Keeps a reference to the action as well as running it, so that stopRunning can stop exactly what
// this manager started and leave other actions on the root alone.
void EngineBuilderAnimationManager::runRootAction(Action* action, int tag)
{
    if (!action || !_rootNode) return;
    action->setTag(tag);
    _rootNode->runAction(action);
    _rootActions.pushBack(action);
}

// Stopping the timer means the interrupted sequence never reports completion and its chained
// sequence is not started. The list is swapped out first, so it is already empty while the actions
// are being stopped.
void EngineBuilderAnimationManager::stopRunning()
{
    _running = nullptr;
    fenmo2d::Vector<Action*> actions;
    actions.swap(_rootActions);
    if (_rootNode)
        for (Action* action : actions)
            _rootNode->stopAction(action);
}

// Name and chained id are copied before _running is cleared, and it is cleared before the delegate
// is called. The delegate thus sees no running sequence, and a non-null _running afterwards can
// only mean that it started one. The root is released before the manager, which stays alive until
// the end even if the root held its last other reference.
void EngineBuilderAnimationManager::sequenceCompleted()
{
    if (!_running) return;
    Held self(this);
    Held root(_rootNode);
    const std::string name = _running->name;
    const int chained = _running->chainedId;
    _running = nullptr;
    _rootActions.clear();
    if (_delegate) _delegate->completedAnimationSequenceNamed(name.c_str());
    // The delegate may have started another timeline; that one wins over the chain.
    if (chained != -1 && !_running) runAnimationsForSequenceIdTweenDuration(chained, 0.f);
}

// A keyframe with no registered call does nothing. The function is copied out of the map because
// the call itself may replace its entry or release the manager.
void EngineBuilderAnimationManager::channelCallback(Target target, const std::string& selector)
{
    auto found = _callbacks.find({target, selector});
    if (found == _callbacks.end()) return;
    Held self(this);
    const std::function<void()> call = found->second;
    call();
}

// ---- tracks ----

void EngineBuilderAnimationManager::runTrack(Node* node, const BuilderTrack& track, float tweenDuration)
{
    const std::vector<LayoutKeyframe>& keys = track.keyframes;
    if (keys.empty()) return;
    fenmo2d::Vector<FiniteTimeAction*> actions;
    if (tweenDuration > 0.f) {
        // Tweened to the first keyframe instead of set at once.
        LayoutKeyframe first = keys.front();
        // With no earlier keyframe getAction takes the keyframe's time as the duration, so the
        // copy's time is overwritten with the tween's length.
        first.time = tweenDuration;
        if (ActionInterval* tween = getAction(nullptr, first, track.frames.front(), track.property, node))
            actions.pushBack(tween);
        else
            setAnimatedProperty(track.property, node, keys.front().value, track.frames.front());
    } else {
        setAnimatedProperty(track.property, node, keys.front().value, track.frames.front());
    }
    // The first value is held until its own keyframe time, since it was applied ahead of it.
    if (keys.front().time > 0.f) actions.pushBack(fenmo2d::DelayTime::create(keys.front().time));
    for (size_t i = 1; i < keys.size(); ++i) {
        ActionInterval* step = getAction(&keys[i - 1], keys[i], track.frames[i], track.property, node);
        // The easing of the earlier keyframe shapes the step that leaves it, so the last
        // keyframe's easing is not used. A step without an action becomes a delay of equal length,
        // which keeps later steps on time.
        if (step)
            actions.pushBack(eased(step, keys[i - 1].easing, keys[i - 1].easingOption));
        else
            actions.pushBack(fenmo2d::DelayTime::create(keys[i].time - keys[i - 1].time));
    }
    if (actions.empty()) return;
    fenmo2d::Sequence* chain = fenmo2d::Sequence::create(actions);
    fenmo2d::Speed* speed = chain ? fenmo2d::Speed::create(chain, _animationSpeed) : nullptr;
    if (!speed) return;
    speed->setTag(kTrackSpeedTag);
    node->runAction(speed);
}

// Measures against the parent's size at the moment of the call, so a running move keeps its target
// if the parent is resized. A node without a parent uses the container size. The namespace
// qualifier is needed because this method hides the function of the same name.
Vec2 EngineBuilderAnimationManager::absolutePosition(Node* node, const LayoutValue& value) const
{
    Node* parent = node->getParent();
    return fenmobuilder::absolutePosition(value, parent ? parent->getContentSize() : _rootContainerSize);
}

// Without an earlier keyframe the duration is the later one's time. Properties that cannot be
// blended, visible and displayFrame, wait out the duration and then switch, so the change falls on
// the later keyframe.
ActionInterval* EngineBuilderAnimationManager::getAction(const LayoutKeyframe* earlier, const LayoutKeyframe& later,
                                                         fenmo2d::SpriteFrame* laterFrame, const std::string& name,
                                                         Node* node)
{
    if (!node) return nullptr;
    const float duration = earlier ? later.time - earlier->time : later.time;
    const LayoutValue& v = later.value;
    if (name == "position") return fenmo2d::MoveTo::create(duration, absolutePosition(node, v));
    if (name == "scale") return fenmo2d::ScaleTo::create(duration, v.x, v.y);
    if (name == "skew") return fenmo2d::SkewTo::create(duration, v.x, v.y);
    if (name == "rotation") {
        // Keyframe to keyframe turns by the difference, so whole turns are kept.
        if (earlier) return fenmo2d::RotateBy::create(duration, v.x - earlier->value.x);
        return fenmo2d::RotateTo::create(duration, v.x);
    }
    // The cast keeps the low eight bits, so values should lie within 0 to 255; 256 would become 0.
    if (name == "opacity") return fenmo2d::FadeTo::create(duration, static_cast<uint8_t>(v.integer));
    if (name == "color") return fenmo2d::TintTo::create(duration, fenmo2d::Color3B(v.r, v.g, v.b));
    if (name == "visible") {
        FiniteTimeAction* toggle = v.integer ? static_cast<FiniteTimeAction*>(fenmo2d::Show::create())
                                             : static_cast<FiniteTimeAction*>(fenmo2d::Hide::create());
        return fenmo2d::Sequence::create(fenmo2d::DelayTime::create(duration), toggle);
    }
    if (name == "displayFrame") {
        fenmo2d::SpriteFrame* frame = laterFrame;
        FENMO_SAFE_RETAIN(frame);
        // Copies of the lambda share this one reference, which is released when the last copy
        // goes. The deleter also runs for a null frame, hence the null-checking release.
        auto held = std::shared_ptr<fenmo2d::SpriteFrame>(frame, [](fenmo2d::SpriteFrame* f) { FENMO_SAFE_RELEASE(f); });
        return fenmo2d::Sequence::create(fenmo2d::DelayTime::create(duration), fenmo2d::CallFunc::create([node, held] {
                                             auto* sprite = dynamic_cast<fenmo2d::Sprite*>(node);
                                             if (sprite && held) sprite->setSpriteFrame(held.get());
                                         }));
    }
    if (name == "frameIndex") {
        // Without a first keyframe the index holds at the later one.
        const auto last = static_cast<uint8_t>(v.integer);
        const auto first = earlier ? static_cast<uint8_t>(earlier->value.integer) : last;
        return CCBFrameIndexTo::create(duration, first, last);
    }
    if (fenmo2d::isParticlePairProperty(name)) return particleTween(name, duration, Vec2(v.x, v.y));
    fenmo2d::log("EngineBuilderAnimationManager: %s: property \"%s\" cannot be animated", _fileName.c_str(),
                 name.c_str());
    return nullptr;
}

// The immediate counterpart of getAction, used for base values and first keyframes. A property
// name has to be handled in both, or its track would lack either its starting value or its
// movement.
void EngineBuilderAnimationManager::setAnimatedProperty(const std::string& name, Node* node, const LayoutValue& v,
                                                        fenmo2d::SpriteFrame* frame)
{
    if (!node) return;
    if (name == "position") {
        node->setPosition(absolutePosition(node, v));
    } else if (name == "scale") {
        node->setScaleX(v.x);
        node->setScaleY(v.y);
    } else if (name == "skew") {
        node->setSkewX(v.x);
        node->setSkewY(v.y);
    } else if (name == "rotation") {
        node->setRotation(v.x);
    } else if (name == "opacity") {
        node->setOpacity(static_cast<uint8_t>(v.integer));
    } else if (name == "color") {
        node->setColor(fenmo2d::Color3B(v.r, v.g, v.b));
    } else if (name == "visible") {
        node->setVisible(v.integer != 0);
    } else if (name == "displayFrame") {
        // A node that is not a sprite, or a frame that was not resolved, leaves the node unchanged
        // without a log entry.
        auto* sprite = dynamic_cast<fenmo2d::Sprite*>(node);
        if (sprite && frame) sprite->setSpriteFrame(frame);
    } else if (name == "frameIndex") {
        if (auto* sprite = dynamic_cast<fenmo2d::VXFrameActionSprite*>(node))
            sprite->setFrameIndex(static_cast<uint8_t>(v.integer));
    } else if (fenmo2d::isParticlePairProperty(name)) {
        // Two separate particle classes are supported, and the second cast is tried only when the
        // first fails. Other nodes are left as they are.
        if (auto* system = dynamic_cast<fenmo2d::ParticleSystem*>(node))
            fenmo2d::setParticlePair(system, name, Vec2(v.x, v.y));
        else if (auto* copy = dynamic_cast<fenmo2d::QRTCCParticleSystem*>(node))
            fenmo2d::setParticlePair(copy, name, Vec2(v.x, v.y));
    } else {
        fenmo2d::log("EngineBuilderAnimationManager: %s: property \"%s\" cannot be set", _fileName.c_str(),
                     name.c_str());
    }
}

} // namespace fenmobuilder
