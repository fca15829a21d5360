/*
 * Carries the root of an embedded scene file on a placeholder node: the loader stores it when the
 * property arrives, and the placeholder keeps one reference to it until another node or null is
 * set or the placeholder is destroyed.
 */
#include "SNVFile.h"

#include <new>

namespace scenova {

SNVFile* SNVFile::create()
{
    SNVFile* node = new (std::nothrow) SNVFile();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SNVFile::~SNVFile()
{
    FENMO_SAFE_RELEASE(_fileNode);
}

void SNVFile::setSNVFileNode(fenmo2d::Node* node)
{
    if (node == _fileNode) return;
    // Retained before the old node is released, so a new node kept alive only by the old one
    // survives the swap.
    FENMO_SAFE_RETAIN(node);
    FENMO_SAFE_RELEASE(_fileNode);
    _fileNode = node;
}

fenmo2d::Node* SNVFileLoader::createNode(fenmo2d::Node*, SNVReader*)
{
    return SNVFile::create();
}

void SNVFileLoader::onHandlePropTypeSNVFile(fenmo2d::Node* node, fenmo2d::Node* parent,
                                            const std::string& propertyName, fenmo2d::Node* fileNode,
                                            SNVReader* reader)
{
    auto* placeholder = dynamic_cast<SNVFile*>(node);
    if (placeholder && propertyName == "orvFile")
        placeholder->setSNVFileNode(fileNode);
    else
        NodeLoader::onHandlePropTypeSNVFile(node, parent, propertyName, fileNode, reader);
}

} // namespace scenova
