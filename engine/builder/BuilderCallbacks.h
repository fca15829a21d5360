#pragma once

// The interfaces through which a legacy layout read hands named nodes,
// callbacks, custom properties and timeline ends to the program.

#include <string>

#include "2d/Node.h"
#include "base/Value.h"
#include "extension/Control.h"

namespace fenmobuilder {

class BuilderNodeLoader;

// A timeline callback: a member function of the target taking the root node.
using SEL_CallFuncN = void (fenmo2d::Ref::*)(fenmo2d::Node* node);
// A menu-item callback: a member function of the target taking the sender.
using SEL_MenuHandler = void (fenmo2d::Ref::*)(fenmo2d::Ref* sender);
// A control callback: a member function of the target taking the sender and the event.
using SEL_ControlHandler = fenmo2d::extension::Control::Handler;

#define ccb_callfuncN_selector(SELECTOR) static_cast<::fenmobuilder::SEL_CallFuncN>(&SELECTOR)
#define ccb_menu_selector(SELECTOR) static_cast<::fenmobuilder::SEL_MenuHandler>(&SELECTOR)
#define ccb_control_selector(SELECTOR) static_cast<::fenmobuilder::SEL_ControlHandler>(&SELECTOR)

class BuilderSelectorResolver
{
  public:
    virtual ~BuilderSelectorResolver() = default;
    virtual SEL_MenuHandler onResolveCCBCCMenuItemSelector(fenmo2d::Ref* target, const std::string& selectorName) = 0;
    virtual SEL_ControlHandler onResolveCCBCCControlSelector(fenmo2d::Ref* target,
                                                             const std::string& selectorName) = 0;
    virtual SEL_CallFuncN onResolveCCBCCCallFuncSelector(fenmo2d::Ref* /*target*/,
                                                         const std::string& /*selectorName*/)
    {
        return nullptr;
    }
};

class BuilderMemberVariableAssigner
{
  public:
    virtual ~BuilderMemberVariableAssigner() = default;
    // Offers a named node of the layout to the target; true when taken.
    virtual bool onAssignCCBMemberVariable(fenmo2d::Ref* target, const std::string& memberName,
                                           fenmo2d::Node* node) = 0;
    // Offers a custom property of the target node; true when taken.
    virtual bool onAssignCCBCustomProperty(fenmo2d::Ref* /*target*/, const std::string& /*propertyName*/,
                                           const fenmo2d::Value& /*value*/)
    {
        return false;
    }
};

class BuilderNodeLoaderListener
{
  public:
    virtual ~BuilderNodeLoaderListener() = default;
    // The node and all its children have been read.
    virtual void onNodeLoaded(fenmo2d::Node* node, BuilderNodeLoader* nodeLoader) = 0;
};

// Told when a timeline of a manager ends. Not retained by the manager: a
// delegate detaches itself before it goes.
class BuilderAnimationManagerDelegate
{
  public:
    virtual ~BuilderAnimationManagerDelegate() = default;
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
};

} // namespace fenmobuilder
