#include "SNVAnimationManager.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "base/Log.h"

namespace scenova {

SNVAnimationManager* SNVAnimationManager::create()
{
    SNVAnimationManager* manager = new (std::nothrow) SNVAnimationManager();
    if (manager && manager->init()) {
        manager->autorelease();
        return manager;
    }
    delete manager;
    return nullptr;
}

SNVAnimationManager::~SNVAnimationManager()
{
    // The root is not touched: it may already be gone when a holder other than
    // the root releases the manager last. The actions that call back into the
    // manager (completion, callback channel) hold it only weakly and do nothing
    // once it is gone.
    _rootNode = nullptr;
    setDelegate(nullptr);
    std::map<fenmo2d::Node*, AnimatedNode> nodes;
    _lastRecord = nullptr;
    nodes.swap(_nodes);
    for (auto& [node, entry] : nodes) {
        if (!entry.retained) continue;
        // A node taken out of the tree would otherwise be kept by the actions
        // the runs started on it, paused as it is not running.
        if (!node->getParent()) node->stopAllActions();
        node->release();
    }
}

SNVAnimationManager* SNVAnimationManager::fromNode(fenmo2d::Node* node)
{
    return node ? dynamic_cast<SNVAnimationManager*>(node->getUserObject()) : nullptr;
}

SNVSequence* SNVAnimationManager::getSequence(int sequenceId) const
{
    for (SNVSequence* sequence : _sequences)
        if (sequence->getSequenceId() == sequenceId) return sequence;
    return nullptr;
}

int SNVAnimationManager::getSequenceId(const std::string& name) const
{
    for (SNVSequence* sequence : _sequences)
        if (name == sequence->getName()) return sequence->getSequenceId();
    return -1;
}

float SNVAnimationManager::getSequenceDuration(const std::string& name) const
{
    for (SNVSequence* sequence : _sequences)
        if (name == sequence->getName()) return sequence->getDuration();
    return 0.f;
}

fenmo2d::Size SNVAnimationManager::getContainerSize(fenmo2d::Node* node) const
{
    return node ? node->getContentSize() : _rootContainerSize;
}

// ---- Tracks ----

SNVTrackMap::SNVTrackMap(const SNVTrackMap& other) : _tracks(other._tracks)
{
    for (SNVSequenceProperty* track : _tracks)
        track->retain();
}

SNVTrackMap& SNVTrackMap::operator=(SNVTrackMap other) noexcept
{
    _tracks.swap(other._tracks);
    return *this;
}

SNVTrackMap::~SNVTrackMap()
{
    for (SNVSequenceProperty* track : _tracks)
        track->release();
}

void SNVTrackMap::insert(SNVSequenceProperty* track)
{
    if (!track) return;
    track->retain();
    const std::string_view name = track->getName();
    auto it =
        std::lower_bound(_tracks.begin(), _tracks.end(), name,
                         [](const SNVSequenceProperty* t, std::string_view n) { return t->getName() < n; });
    if (it != _tracks.end() && (*it)->getName() == name) {
        (*it)->release();
        *it = track;
    } else {
        _tracks.insert(it, track);
    }
}

SNVSequenceProperty* SNVTrackMap::at(const std::string& name) const
{
    auto it =
        std::lower_bound(_tracks.begin(), _tracks.end(), name,
                         [](const SNVSequenceProperty* t, const std::string& n) { return t->getName() < n; });
    return it != _tracks.end() && (*it)->getName() == name ? *it : nullptr;
}

void SNVSequenceTracks::set(int sequenceId, SNVTrackMap tracks)
{
    for (auto& entry : _bySequence)
        if (entry.first == sequenceId) {
            entry.second = std::move(tracks);
            return;
        }
    _bySequence.emplace_back(sequenceId, std::move(tracks));
}

const SNVTrackMap* SNVSequenceTracks::find(int sequenceId) const
{
    for (const auto& entry : _bySequence)
        if (entry.first == sequenceId) return &entry.second;
    return nullptr;
}

SNVSequenceTracks SNVSequenceTracks::copy() const
{
    SNVSequenceTracks copied;
    copied._bySequence.reserve(_bySequence.size());
    for (const auto& [sequenceId, tracks] : _bySequence) {
        SNVTrackMap byName;
        byName.reserve(tracks.size());
        for (const SNVSequenceProperty* track : tracks)
            if (SNVSequenceProperty* copiedTrack = track->copy()) byName.insert(copiedTrack);
        copied._bySequence.emplace_back(sequenceId, std::move(byName));
    }
    return copied;
}

// ---- What the manager keeps of its nodes ----

void SNVAnimationManager::setRootNode(fenmo2d::Node* root)
{
    fenmo2d::Node* previous = _rootNode;
    _rootNode = root;
    // The root is not retained (it holds the manager); a former root now is.
    if (auto it = _nodes.find(root); it != _nodes.end()) keep(root, it->second);
    if (auto it = _nodes.find(previous); it != _nodes.end()) keep(previous, it->second);
}

void SNVAnimationManager::keep(fenmo2d::Node* node, AnimatedNode& entry)
{
    const bool retain = node != _rootNode;
    if (retain == entry.retained) return;
    if (retain)
        node->retain();
    else
        node->release();
    entry.retained = retain;
}

SNVAnimationManager::AnimatedNode& SNVAnimationManager::record(fenmo2d::Node* node)
{
    // A file's read records a node and then its base values one after another.
    if (_lastRecord && _lastRecord->first == node) return _lastRecord->second;
    auto [it, added] = _nodes.try_emplace(node);
    _lastRecord = &*it;
    if (added) keep(node, it->second);
    return it->second;
}

const SNVAnimationManager::AnimatedNode* SNVAnimationManager::findRecord(fenmo2d::Node* node) const
{
    if (_lastRecord && _lastRecord->first == node) return &_lastRecord->second;
    auto it = _nodes.find(node);
    return it == _nodes.end() ? nullptr : &it->second;
}

void SNVAnimationManager::addNode(fenmo2d::Node* node, SNVSequenceTracks tracks)
{
    if (!node) return;
    AnimatedNode& entry = record(node);
    entry.tracks = std::move(tracks);
    entry.hasTracks = true;
}

const SNVSequenceTracks* SNVAnimationManager::getNodeTracks(fenmo2d::Node* node) const
{
    const AnimatedNode* entry = findRecord(node);
    return entry && entry->hasTracks ? &entry->tracks : nullptr;
}

void SNVAnimationManager::setBaseValue(const SNVValue& value, fenmo2d::Node* node,
                                       const std::string& propertyName)
{
    if (!node) return;
    auto& values = record(node).baseValues;
    auto it = std::lower_bound(values.begin(), values.end(), propertyName,
                               [](const auto& entry, const std::string& name) { return entry.first < name; });
    if (it != values.end() && it->first == propertyName)
        it->second = value;
    else
        values.emplace(it, propertyName, value);
}

void SNVAnimationManager::setBaseValue(const fenmo2d::Value& value, fenmo2d::Node* node,
                                       const std::string& propertyName)
{
    setBaseValue(SNVValue::fromValue(value), node, propertyName);
}

const SNVValue& SNVAnimationManager::findBaseValue(fenmo2d::Node* node, const std::string& propertyName) const
{
    static const SNVValue kNone;
    const AnimatedNode* entry = findRecord(node);
    if (!entry) return kNone;
    const auto& values = entry->baseValues;
    auto it = std::lower_bound(values.begin(), values.end(), propertyName,
                               [](const auto& e, const std::string& name) { return e.first < name; });
    return it != values.end() && it->first == propertyName ? it->second : kNone;
}

fenmo2d::Value SNVAnimationManager::getBaseValue(fenmo2d::Node* node, const std::string& propertyName) const
{
    return findBaseValue(node, propertyName).toValue();
}

void SNVAnimationManager::setObject(fenmo2d::Ref* object, fenmo2d::Node* node,
                                    const std::string& propertyName)
{
    if (!node) return;
    fenmo2d::Map<std::string, fenmo2d::Ref*>& objects = record(node).objects;
    if (object)
        objects.insert(propertyName, object);
    else
        objects.erase(propertyName);
}

fenmo2d::Ref* SNVAnimationManager::getObject(fenmo2d::Node* node, const std::string& propertyName) const
{
    const AnimatedNode* entry = findRecord(node);
    return entry ? entry->objects.at(propertyName) : nullptr;
}

void SNVAnimationManager::copySequencesFrom(const SNVAnimationManager& from)
{
    for (const SNVSequence* sequence : from._sequences)
        if (SNVSequence* copied = sequence->copy()) _sequences.pushBack(copied);
    _autoPlaySequenceId = from._autoPlaySequenceId;
}

void SNVAnimationManager::copyNodeAnimations(const SNVAnimationManager& from, fenmo2d::Node* fromNode,
                                             fenmo2d::Node* toNode)
{
    const AnimatedNode* source = from.findRecord(fromNode);
    if (!source || !toNode) return;
    AnimatedNode& entry = record(toNode);
    entry.tracks = source->tracks.copy();
    entry.hasTracks = source->hasTracks;
    entry.baseValues = source->baseValues;
    entry.objects = source->objects;
}

void SNVAnimationManager::moveAnimationsFromNode(fenmo2d::Node* fromNode, fenmo2d::Node* toNode)
{
    if (fromNode == toNode || !toNode) return;
    auto it = _nodes.find(fromNode);
    if (it == _nodes.end()) return;
    AnimatedNode moved = std::move(it->second);
    const bool wasRetained = moved.retained;
    _lastRecord = nullptr;
    _nodes.erase(it);
    // Base values, objects and tracks, each only when the first node has some.
    AnimatedNode& target = record(toNode);
    if (!moved.baseValues.empty()) target.baseValues = std::move(moved.baseValues);
    if (!moved.objects.empty()) target.objects = moved.objects;
    if (moved.hasTracks) {
        target.tracks = std::move(moved.tracks);
        target.hasTracks = true;
    }
    if (wasRetained) fromNode->release();
}

} // namespace scenova
