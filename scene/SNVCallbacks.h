#pragma once

// The interfaces through which a scene read hands named nodes, callbacks and
// custom properties to the program, and the resolved callback values.

#include <string>

#include "2d/Node.h"
#include "base/Value.h"
#include "extension/Control.h"

namespace scenova {

class NodeLoader;

// A menu-item callback: a member function of the target taking the sender.
using SEL_MenuHandler = void (fenmo2d::Ref::*)(fenmo2d::Ref* sender);
// A call-func callback: a member function of the target taking a node.
using SEL_CallFuncN = void (fenmo2d::Ref::*)(fenmo2d::Node* node);
// A control callback: a member function of the target taking the sender and the event.
using SEL_ControlHandler = fenmo2d::extension::Control::Handler;
// The control events (bit set) a control callback fires on.
using ControlEventMask = fenmo2d::extension::Control::EventType;

// Casts a member function of a derived class to the callback types above.
#define snv_menu_selector(SELECTOR) static_cast<::scenova::SEL_MenuHandler>(&SELECTOR)
#define snv_callfuncN_selector(SELECTOR) static_cast<::scenova::SEL_CallFuncN>(&SELECTOR)
#define snv_control_selector(SELECTOR) static_cast<::scenova::SEL_ControlHandler>(&SELECTOR)

class SNVSelectorResolver
{
  public:
    virtual ~SNVSelectorResolver() = default;
    // The menu-item callback of the target with that name, or null.
    virtual SEL_MenuHandler onResolveSNVCCMenuItemSelector(fenmo2d::Ref* target,
                                                           const std::string& selectorName) = 0;
    // The call-func callback of the target with that name, or null (timeline callbacks).
    virtual SEL_CallFuncN onResolveSNVCCCallFuncSelector(fenmo2d::Ref* /*target*/,
                                                         const std::string& /*selectorName*/)
    {
        return nullptr;
    }
    // The control callback of the target with that name, or null.
    virtual SEL_ControlHandler onResolveSNVCCControlSelector(fenmo2d::Ref* target,
                                                             const std::string& selectorName) = 0;
};

class SNVMemberVariableAssigner
{
  public:
    virtual ~SNVMemberVariableAssigner() = default;
    // Offers a named node of the file to the target; true when taken.
    virtual bool onAssignSNVMemberVariable(fenmo2d::Ref* target, const std::string& memberName,
                                           fenmo2d::Node* node) = 0;
    // The same offer with the node's type key; always made after the one above.
    virtual void onAssignSNVMemberVariableWithClass(fenmo2d::Ref* /*target*/,
                                                    const std::string& /*memberName*/,
                                                    fenmo2d::Node* /*node*/, const std::string& /*className*/)
    {
    }
    // Offers a custom property of the target node; true when taken.
    virtual bool onAssignSNVCustomProperty(fenmo2d::Ref* /*target*/, const std::string& /*propertyName*/,
                                           const fenmo2d::Value& /*value*/)
    {
        return false;
    }
};

class NodeLoaderListener
{
  public:
    virtual ~NodeLoaderListener() = default;
    // The node and all its children have been read.
    virtual void onNodeLoaded(fenmo2d::Node* node, NodeLoader* nodeLoader) = 0;
};

// A resolved menu-item callback. The target is not retained: it is the
// document root or the reader's owner, both alive for the read.
struct BlockData
{
    SEL_MenuHandler selMenuHandler = nullptr;
    fenmo2d::Ref* target = nullptr;
};

// A resolved control callback and the events it fires on.
struct BlockControlData
{
    SEL_ControlHandler selControlHandler = nullptr;
    fenmo2d::Ref* target = nullptr;
    ControlEventMask controlEvents = static_cast<ControlEventMask>(0);
};

} // namespace scenova
