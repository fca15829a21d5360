#pragma once

#include <new>
#include <string>

#include "2d/Node.h"
#include "builder/LayoutFile.h"

namespace fenmobuilder {

class BuilderReader;

// Makes the node of one node type of legacy layouts and applies its
// properties. A loader takes the property names of its own type and hands the
// others to its base; the plain node's loader ("CCNode") takes the names every
// node has and logs any other.
class BuilderNodeLoader : public fenmo2d::Ref
{
  public:
    static BuilderNodeLoader* create();

    virtual fenmo2d::Node* createNode(fenmo2d::Node* parent, BuilderReader* reader);
    virtual void onHandleProperty(fenmo2d::Node* node, fenmo2d::Node* parent, const LayoutProperty& property,
                                  BuilderReader* reader);

  protected:
    BuilderNodeLoader() = default;
};

// A loader of class T (made by T::create()) with the property names of Base.
template <class T, class Base = BuilderNodeLoader> class BuilderClassLoader : public Base
{
  public:
    static BuilderClassLoader* create()
    {
        auto* loader = new (std::nothrow) BuilderClassLoader();
        if (loader) loader->autorelease();
        return loader;
    }
    fenmo2d::Node* createNode(fenmo2d::Node*, BuilderReader*) override { return T::create(); }

  protected:
    BuilderClassLoader() = default;
};

// The property names of position and size values relative to the parent.
fenmo2d::Vec2 absolutePosition(const LayoutValue& value, const fenmo2d::Size& parentSize);
fenmo2d::Size absoluteSize(const LayoutValue& value, const fenmo2d::Size& parentSize);

} // namespace fenmobuilder
