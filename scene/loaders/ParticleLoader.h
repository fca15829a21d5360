/*
 * Routes the properties of a particle system to the shared particle rules. parseProperties casts
 * the node once and keeps the result in two members while the base class works through the
 * properties; each handler then gets the typed system from asSystem and offers the value to the
 * rule for its type. When the node is not of type System, or the rule returns false, the value
 * goes to the same handler of NodeLoader. The cached pair is valid only during a parse and is put
 * back afterwards.
 */
#pragma once

#include "NodeLoader.h"
#include "ParticleLoaderRules.h"

namespace scenova {

// The property handling shared by the loaders of both particle systems: each
// handler applies the particle rule for its type and passes any other name to
// the base loader. `frameProperty` names the sprite-frame property ("texture"
// or "displayFrame").
template <class System> class ParticleLoader : public NodeLoader
{
  public:
    // The node's type is looked up once for all of its properties.
    void parseProperties(fenmo2d::Node* node, fenmo2d::Node* parent, SNVReader* reader,
                         const ScenovaInfo::Node& nodeMessage) override
    {
        // The previous pair is kept on the stack because one loader may be entered again before an
        // outer parse has ended. If node B is parsed during the parse of node A, A's pair returns
        // afterwards and its remaining properties use the right cast.
        fenmo2d::Node* const outerNode = _castNode;
        System* const outerSystem = _castSystem;
        _castNode = node;
        // May be null when the node is of another type. That result is cached as well, so the
        // handlers go to the base loader without casting again.
        _castSystem = dynamic_cast<System*>(node);
        // The cache must be set before this call, since the handlers run under it.
        NodeLoader::parseProperties(node, parent, reader, nodeMessage);
        // After the outermost parse both members are null again, so no pointer to a finished node
        // stays behind to match a later node at the same address.
        _castNode = outerNode;
        _castSystem = outerSystem;
    }

    void onHandlePropTypePoint(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& name,
                               const fenmo2d::Vec2& point, SNVReader* reader) override
    {
        System* system = asSystem(node);
        // The rule both applies the value and reports whether it knew the name. The null test
        // comes first, so a rule is never called without a system.
        if (!system || !particle_rules::point(system, name, point))
            NodeLoader::onHandlePropTypePoint(node, parent, name, point, reader);
    }
    void onHandlePropTypeFloat(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& name,
                               float value, SNVReader* reader) override
    {
        System* system = asSystem(node);
        if (!system || !particle_rules::floatValue(system, name, value))
            NodeLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
    }
    void onHandlePropTypeInteger(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& name,
                                 int value, SNVReader* reader) override
    {
        System* system = asSystem(node);
        // Plain integers and labelled integers have separate rules, so a name known to one is not
        // thereby known to the other.
        if (!system || !particle_rules::integer(system, name, value))
            NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
    }
    void onHandlePropTypeIntegerLabeled(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& name,
                                        int value, SNVReader* reader) override
    {
        System* system = asSystem(node);
        if (!system || !particle_rules::integerLabeled(system, name, value))
            NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
    }
    void onHandlePropTypeFloatVar(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& name,
                                  const fenmo2d::Vec2& floatVar, SNVReader* reader) override
    {
        System* system = asSystem(node);
        // The two floats of the property travel together in one Vec2.
        if (!system || !particle_rules::floatVar(system, name, floatVar))
            NodeLoader::onHandlePropTypeFloatVar(node, parent, name, floatVar, reader);
    }
    void onHandlePropTypeCheck(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& name,
                               bool check, SNVReader* reader) override
    {
        System* system = asSystem(node);
        if (!system || !particle_rules::check(system, name, check))
            NodeLoader::onHandlePropTypeCheck(node, parent, name, check, reader);
    }
    void onHandlePropTypeSpriteFrame(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& name,
                                     fenmo2d::SpriteFrame* spriteFrame, SNVReader* reader) override
    {
        System* system = asSystem(node);
        // The only rule that also receives _frameProperty, since the name of the frame property
        // differs between the two particle systems.
        if (!system || !particle_rules::spriteFrame(system, name, _frameProperty, spriteFrame))
            NodeLoader::onHandlePropTypeSpriteFrame(node, parent, name, spriteFrame, reader);
    }
    void onHandlePropTypeTexture(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& name,
                                 fenmo2d::Texture2D* texture, SNVReader* reader) override
    {
        System* system = asSystem(node);
        // A texture object arrives here, while a sprite frame comes through the handler above,
        // even where its property is named "texture".
        if (!system || !particle_rules::texture(system, name, texture))
            NodeLoader::onHandlePropTypeTexture(node, parent, name, texture, reader);
    }
    void onHandlePropTypeColor4FVar(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& name,
                                    const ColorVariance& colorVar, SNVReader* reader) override
    {
        System* system = asSystem(node);
        if (!system || !particle_rules::color4FVar(system, name, colorVar))
            NodeLoader::onHandlePropTypeColor4FVar(node, parent, name, colorVar, reader);
    }
    void onHandlePropTypeBlendFunc(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& name,
                                   const fenmo2d::BlendFunc& blendFunc, SNVReader* reader) override
    {
        System* system = asSystem(node);
        if (!system || !particle_rules::blendFunc(system, name, blendFunc))
            NodeLoader::onHandlePropTypeBlendFunc(node, parent, name, blendFunc, reader);
    }

  protected:
    // Only the pointer is stored, so the text must outlive the loader; a string literal does.
    explicit ParticleLoader(const char* frameProperty) : _frameProperty(frameProperty) {}

  private:
    // Gives the node as a System, or null if it is something else. The cached cast serves the node
    // being parsed; a handler called for another node, or outside a parse, falls back to its own
    // dynamic_cast. A null node outside a parse equals the null _castNode and yields the null
    // _castSystem.
    System* asSystem(fenmo2d::Node* node) const
    {
        return node == _castNode ? _castSystem : dynamic_cast<System*>(node);
    }

    // Set once by the constructor and not changed by this class.
    const char* _frameProperty;
    // The node whose properties are being parsed, and its cast.
    fenmo2d::Node* _castNode = nullptr;
    // Always written together with _castNode; changing one alone would make asSystem return the
    // cast of a different node.
    System* _castSystem = nullptr;
};

} // namespace scenova
