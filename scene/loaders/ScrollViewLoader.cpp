/*
 * Creates a scroll view and translates property names into its setters, with NodeLoader as the
 * fallback for unknown names and for nodes of other types. Two common-looking names are diverted:
 * a size called "contentSize" becomes the view size, and a float called "scale" goes to the view
 * directly. An embedded file's root node can take the place of the scrolled container.
 */
#include "ScrollViewLoader.h"

#include "extension/ScrollView.h"

using fenmo2d::Node;
using fenmo2d::extension::ScrollView;

namespace scenova {

Node* ScrollViewLoader::createNode(Node*, SNVReader*)
{
    return ScrollView::create();
}

void ScrollViewLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent,
                                                      const std::string& propertyName, int value,
                                                      SNVReader* reader)
{
    auto* view = dynamic_cast<ScrollView*>(node);
    // The number is cast straight to the enum, so the values in the data must match the numbering
    // of ScrollView::Direction.
    if (view && propertyName == "direction")
        view->setDirection(static_cast<ScrollView::Direction>(value));
    else
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, value, reader);
}

void ScrollViewLoader::onHandlePropTypeSize(Node* node, Node* parent, const std::string& propertyName,
                                            const fenmo2d::Size& size, SNVReader* reader)
{
    auto* view = dynamic_cast<ScrollView*>(node);
    // A "contentSize" of 300 x 200 makes the visible window 300 x 200; NodeLoader does not get the
    // value for a scroll view.
    if (view && propertyName == "contentSize")
        view->setViewSize(size);
    else
        NodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
}

void ScrollViewLoader::onHandlePropTypeCheck(Node* node, Node* parent, const std::string& propertyName,
                                             bool check, SNVReader* reader)
{
    auto* view = dynamic_cast<ScrollView*>(node);
    if (view && propertyName == "clipsToBounds")
        view->setClippingToBounds(check);
    else if (view && propertyName == "bounces")
        view->setBounceable(check);
    else
        NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
}

void ScrollViewLoader::onHandlePropTypeSNVFile(Node* node, Node* parent, const std::string& propertyName,
                                               Node* fileNode, SNVReader* reader)
{
    auto* view = dynamic_cast<ScrollView*>(node);
    // The fallback comes first here, so everything below can rely on a scroll view and the name
    // "container".
    if (!view || propertyName != "container") {
        NodeLoader::onHandlePropTypeSNVFile(node, parent, propertyName, fileNode, reader);
        return;
    }
    // The reader has logged a sub-file it could not read.
    if (!fileNode) return;
    // The container goes in before updateInset, so the inset update works with the new content and
    // not the one it replaced.
    view->setContainer(fileNode);
    view->updateInset();
}

void ScrollViewLoader::onHandlePropTypeFloat(Node* node, Node* parent, const std::string& propertyName,
                                             float value, SNVReader* reader)
{
    auto* view = dynamic_cast<ScrollView*>(node);
    // One float scales both axes alike through setScale.
    if (view && propertyName == "scale")
        view->setScale(value);
    else
        NodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
}

} // namespace scenova
