/*
 * Keeps what one scene file's player knows: its sequences and, for a node with animation data, one
 * entry of tracks, base values and objects. Setters reach an entry through record, which makes a
 * missing one, while getters use findRecord and get null instead. Entries sit in a chunked array,
 * _slots maps a node's address to its entry, and _lastRecord remembers the latest hit, so adding
 * or removing an entry has to keep these three in step. The retain on a node belongs to its entry:
 * keep takes it, and the destructor, a root change or a move to another node gives it back.
 */
#include "SNVAnimationManager.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <string_view>
#include <utility>

#include "base/Log.h"

namespace scenova {

SNVAnimationManager* SNVAnimationManager::create()
{
    // A failed allocation gives null here instead of throwing, and deleting null below does
    // nothing. The result is autoreleased, so a caller that wants to keep it must retain it.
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
    NodeEntries nodes;
    // The entries move to a local first, so anything that runs while the nodes are released below
    // finds the manager already empty. Their tracks and objects go when the local does, after the
    // nodes.
    nodes.swap(_nodes);
    _slots.clear();
    _lastRecord = kNoEntry;
    // Let go of in address order.
    std::vector<fenmo2d::Node*> retained;
    retained.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].retained) retained.push_back(nodes[i].node);
    // std::less orders pointers to unrelated objects reliably, which the plain operator does not
    // promise.
    std::sort(retained.begin(), retained.end(), std::less<fenmo2d::Node*>());
    for (fenmo2d::Node* node : retained) {
        // A node taken out of the tree would otherwise be kept by the actions
        // the runs started on it, paused as it is not running.
        if (!node->getParent()) node->stopAllActions();
        node->release();
    }
}

SNVAnimationManager* SNVAnimationManager::fromNode(fenmo2d::Node* node)
{
    // A node without a user object ends up as null too, since dynamic_cast passes null through.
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
    // A node without a parent is measured against the root container, because callers pass
    // getParent() straight in.
    return node ? node->getContentSize() : _rootContainerSize;
}

// ---- Tracks ----

SNVTrackMap::SNVTrackMap(const SNVTrackMap& other) : _tracks(other._tracks)
{
    // The copied array holds bare pointers, and the destructor of either map releases them, so the
    // copy needs references of its own.
    for (SNVSequenceProperty* track : _tracks)
        track->retain();
}

SNVTrackMap& SNVTrackMap::operator=(SNVTrackMap other) noexcept
{
    // The parameter is taken by value, so the caller has already copied or moved into it. That
    // also makes assigning a map to itself harmless.
    std::swap(_tracks, other._tracks); // the former tracks are released with `other`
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
    // Retained before anything is released: if this very track is already filed, the release below
    // would otherwise drop a reference it may still need, and the name with it.
    track->retain();
    const std::string& name = track->getNameString();
    // The array stays sorted by name, which the binary search in at() relies on. With "color" and
    // "scale" filed, "position" goes in at index 1.
    auto it = std::lower_bound(
        _tracks.begin(), _tracks.end(), name,
        [](const SNVSequenceProperty* t, const std::string& n) { return t->getNameString() < n; });
    if (it != _tracks.end() && (*it)->getNameString() == name) {
        (*it)->release();
        *it = track;
    } else {
        _tracks.emplace(it, track);
    }
}

SNVSequenceProperty* SNVTrackMap::at(const std::string& name) const
{
    auto it = std::lower_bound(
        _tracks.begin(), _tracks.end(), name,
        [](const SNVSequenceProperty* t, const std::string& n) { return t->getNameString() < n; });
    return it != _tracks.end() && (*it)->getNameString() == name ? *it : nullptr;
}

void SNVSequenceTracks::set(int sequenceId, SNVTrackMap tracks)
{
    // A linear search is enough here, and the order of filing is kept.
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
        // A track whose copy comes back null is left out; the others are retained by insert.
        for (const SNVSequenceProperty* track : tracks)
            if (SNVSequenceProperty* copiedTrack = track->copy()) byName.insert(copiedTrack);
        copied._bySequence.emplace_back(sequenceId, std::move(byName));
    }
    return copied;
}

// ---- What the manager keeps of its nodes ----

void SNVAnimationManager::setRootNode(fenmo2d::Node* root)
{
    // The member changes before keep is called, because keep compares against it. Going from root
    // A to root B, B's entry gives up its retain and A's entry takes one; setting the same root
    // again changes nothing.
    fenmo2d::Node* previous = _rootNode;
    _rootNode = root;
    // The root is not retained (it holds the manager); a former root now is.
    if (AnimatedNode* entry = findRecord(root)) keep(root, *entry);
    if (AnimatedNode* entry = findRecord(previous)) keep(previous, *entry);
}

void SNVAnimationManager::keep(fenmo2d::Node* node, AnimatedNode& entry)
{
    // The retained flag makes this repeatable: a retain or release happens when the wanted state
    // differs from the stored one, so the count never drifts.
    const bool retain = node != _rootNode;
    if (retain == entry.retained) return;
    if (retain)
        node->retain();
    else
        node->release();
    entry.retained = retain;
}

namespace {

// Home slot of a node in an index of mask + 1 slots (a power of two).
size_t homeSlot(const fenmo2d::Node* node, size_t mask)
{
    // Node addresses are aligned, so their low bits are alike and masking them directly would
    // crowd a few slots. The multiplication spreads the differences into the upper half, from
    // which the slot is taken.
    const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(node)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 32) & mask;
}

} // namespace

SNVAnimationManager::AnimatedNode* SNVAnimationManager::NodeEntries::locate(size_t index) const
{
    // With chunks of 8, index 19 is place 3 of chunk 2.
    return &_chunks[index / kChunk][index % kChunk];
}

SNVAnimationManager::AnimatedNode& SNVAnimationManager::NodeEntries::emplace_back()
{
    // A chunk is added when the existing ones are full, for example for the ninth entry. Growing
    // _chunks moves the pointers to the chunks, not the entries, so references to entries stay
    // valid.
    if (_count == _chunks.size() * kChunk) _chunks.push_back(std::make_unique<AnimatedNode[]>(kChunk));
    return *locate(_count++);
}

void SNVAnimationManager::NodeEntries::pop_back()
{
    *locate(--_count) = AnimatedNode();
}

// The index must not be empty, since a size of 0 would make the mask wrap around; record and
// findRecord see to that before calling.
size_t SNVAnimationManager::slotOf(const fenmo2d::Node* node) const
{
    // The index is never more than half full, so a free slot ends every probe.
    const size_t mask = _slots.size() - 1;
    for (size_t slot = homeSlot(node, mask);; slot = (slot + 1) & mask) {
        const uint32_t held = _slots[slot];
        if (held == 0 || _nodes[held - 1].node == node) return slot;
    }
}

// The slot count must be a power of two, for the mask in slotOf, and at least twice the entry
// count. Starting at 16 and doubling keeps both true.
void SNVAnimationManager::rebuildSlots(size_t slotCount)
{
    _slots.assign(slotCount, 0);
    for (size_t i = 0; i < _nodes.size(); ++i)
        _slots[slotOf(_nodes[i].node)] = static_cast<uint32_t>(i + 1);
}

SNVAnimationManager::AnimatedNode& SNVAnimationManager::record(fenmo2d::Node* node)
{
    if (AnimatedNode* found = findRecord(node)) return *found;
    // Grown before the slot is looked up, because a rebuild moves the slots. With 16 slots, the
    // ninth entry gives 18 > 16 and the index grows to 32.
    if ((_nodes.size() + 1) * 2 > _slots.size()) rebuildSlots(std::max<size_t>(16, _slots.size() * 2));
    const size_t slot = slotOf(node);
    AnimatedNode& entry = _nodes.emplace_back();
    entry.node = node;
    // The size after adding equals the new entry's index plus one, the form the slots use.
    _slots[slot] = static_cast<uint32_t>(_nodes.size());
    _lastRecord = _nodes.size() - 1;
    keep(node, entry);
    return entry;
}

SNVAnimationManager::AnimatedNode* SNVAnimationManager::findRecord(fenmo2d::Node* node)
{
    return const_cast<AnimatedNode*>(std::as_const(*this).findRecord(node));
}

const SNVAnimationManager::AnimatedNode* SNVAnimationManager::findRecord(fenmo2d::Node* node) const
{
    // A file's read records a node and then its base values one after another.
    if (_lastRecord != kNoEntry && _nodes[_lastRecord].node == node) return &_nodes[_lastRecord];
    if (_slots.empty() || !node) return nullptr;
    const uint32_t held = _slots[slotOf(node)];
    if (held == 0) return nullptr;
    // Even a const lookup writes this, and eraseRecord reads it to learn the index of the entry it
    // just found.
    _lastRecord = held - 1;
    return &_nodes[held - 1];
}

// The node's retain is not given back here; the caller has to read the flag first and release the
// node itself.
void SNVAnimationManager::eraseRecord(fenmo2d::Node* node)
{
    const AnimatedNode* found = findRecord(node);
    if (!found) return;
    // The last entry fills the erased one's place and the index is made again:
    // only sub-file placeholders are erased, once each.
    const size_t index = _lastRecord; // set by findRecord
    // With five entries, erasing index 1 moves entry 4 there. The test avoids moving the last
    // entry onto itself.
    if (index + 1 != _nodes.size()) _nodes[index] = std::move(_nodes[_nodes.size() - 1]);
    _nodes.pop_back();
    _lastRecord = kNoEntry;
    // Rebuilt rather than clearing one slot: probing stops at a free slot, so a gap could hide
    // nodes placed behind it, and the moved entry has a new index anyway.
    rebuildSlots(_slots.size());
}

std::vector<fenmo2d::Node*> SNVAnimationManager::nodesByAddress(bool withTracksOnly) const
{
    std::vector<fenmo2d::Node*> nodes;
    nodes.reserve(_nodes.size());
    for (size_t i = 0; i < _nodes.size(); ++i)
        if (_nodes[i].hasTracks || !withTracksOnly) nodes.push_back(_nodes[i].node);
    std::sort(nodes.begin(), nodes.end(), std::less<fenmo2d::Node*>());
    return nodes;
}

void SNVAnimationManager::addNode(fenmo2d::Node* node, SNVSequenceTracks tracks)
{
    if (!node) return;
    AnimatedNode& entry = record(node);
    entry.tracks = std::move(tracks);
    // Set even when the given tracks are empty, so the node still takes part in resets and returns
    // to its base values.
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
    // Kept sorted by name, as findBaseValue searches it the same way.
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
    // One shared empty value stands for "none", so a reference can be returned on a miss. A
    // reference to a found value lasts until the entry's values change, so code that calls out in
    // between should copy it.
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
    // The entry is made even for a null object, so the node is kept from here on.
    auto& objects = record(node).objects;
    if (object) {
        if (!objects) objects = std::make_unique<fenmo2d::Map<std::string, fenmo2d::Ref*>>();
        objects->insert(propertyName, object);
    } else if (objects) {
        objects->erase(propertyName);
    }
}

fenmo2d::Ref* SNVAnimationManager::getObject(fenmo2d::Node* node, const std::string& propertyName) const
{
    const AnimatedNode* entry = findRecord(node);
    return entry && entry->objects ? entry->objects->at(propertyName) : nullptr;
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
    // Copied before the target is filed (the source may be an entry of this manager).
    SNVSequenceTracks tracks = source->tracks.copy();
    const bool hasTracks = source->hasTracks;
    auto baseValues = source->baseValues;
    auto objects =
        source->objects ? std::make_unique<fenmo2d::Map<std::string, fenmo2d::Ref*>>(*source->objects) : nullptr;
    // The target's node and retained flag stay as record set them; they describe the target, not
    // the source. What it held before is replaced, even by empty data.
    AnimatedNode& entry = record(toNode);
    entry.tracks = std::move(tracks);
    entry.hasTracks = hasTracks;
    entry.baseValues = std::move(baseValues);
    entry.objects = std::move(objects);
}

void SNVAnimationManager::moveAnimationsFromNode(fenmo2d::Node* fromNode, fenmo2d::Node* toNode)
{
    if (fromNode == toNode || !toNode) return;
    AnimatedNode* found = findRecord(fromNode);
    if (!found) return;
    AnimatedNode moved = std::move(*found);
    const bool wasRetained = moved.retained;
    // Erased before the target is looked up, because erasing may move the last entry into the gap
    // and a reference to the target taken earlier could then point to the wrong node.
    eraseRecord(fromNode);
    // Base values, objects and tracks, each only when the first node has some.
    AnimatedNode& target = record(toNode);
    if (!moved.baseValues.empty()) target.baseValues = std::move(moved.baseValues);
    if (moved.objects && !moved.objects->empty()) target.objects = std::move(moved.objects);
    if (moved.hasTracks) {
        target.tracks = std::move(moved.tracks);
        target.hasTracks = true;
    }
    // Done last, since this may be the final reference to the node.
    if (wasRetained) fromNode->release();
}

} // namespace scenova
