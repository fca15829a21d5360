#include "SNVAnimationManager.h"

#include <new>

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

void SNVAnimationManager::addNode(fenmo2d::Node* node, const SNVSequenceTracks& tracks)
{
    _nodeSequences[node] = tracks;
}

const SNVSequenceTracks* SNVAnimationManager::getNodeTracks(fenmo2d::Node* node) const
{
    auto it = _nodeSequences.find(node);
    return it == _nodeSequences.end() ? nullptr : &it->second;
}

void SNVAnimationManager::setBaseValue(const fenmo2d::Value& value, fenmo2d::Node* node,
                                       const std::string& propertyName)
{
    _baseValues[node][propertyName] = value;
}

const fenmo2d::Value& SNVAnimationManager::getBaseValue(fenmo2d::Node* node, const std::string& propertyName)
{
    return _baseValues[node][propertyName];
}

void SNVAnimationManager::setObject(fenmo2d::Ref* object, fenmo2d::Node* node,
                                    const std::string& propertyName)
{
    fenmo2d::Map<std::string, fenmo2d::Ref*>& objects = _objects[node];
    if (object)
        objects.insert(propertyName, object);
    else
        objects.erase(propertyName);
}

fenmo2d::Ref* SNVAnimationManager::getObject(fenmo2d::Node* node, const std::string& propertyName) const
{
    auto it = _objects.find(node);
    return it == _objects.end() ? nullptr : it->second.at(propertyName);
}

namespace {

template <class M> void moveEntry(M& map, fenmo2d::Node* fromNode, fenmo2d::Node* toNode)
{
    auto it = map.find(fromNode);
    if (it == map.end()) return;
    auto moved = it->second;
    map.erase(it);
    map[toNode] = std::move(moved);
}

} // namespace

void SNVAnimationManager::moveAnimationsFromNode(fenmo2d::Node* fromNode, fenmo2d::Node* toNode)
{
    if (fromNode == toNode) return;
    moveEntry(_baseValues, fromNode, toNode);
    moveEntry(_objects, fromNode, toNode);
    moveEntry(_nodeSequences, fromNode, toNode);
}

} // namespace scenova
