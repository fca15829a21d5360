#pragma once

#include "2d/Node.h"
#include "NodeLoader.h"

namespace scenova {

// The placeholder node of an embedded scene file (node type "SNVFile"). The
// reader replaces it by the embedded file's root once its properties are read.
class SNVFile : public fenmo2d::Node
{
  public:
    static SNVFile* create();
    ~SNVFile() override;

    // The embedded file's root (retained), or null.
    fenmo2d::Node* getSNVFileNode() const { return _fileNode; }
    void setSNVFileNode(fenmo2d::Node* node);

  protected:
    SNVFile() = default;

  private:
    fenmo2d::Node* _fileNode = nullptr;
};

// Loader of "SNVFile": stores the embedded root of the "orvFile" property.
class SNVFileLoader : public NodeLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(SNVFileLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, SNVReader* reader) override;
    void onHandlePropTypeSNVFile(fenmo2d::Node* node, fenmo2d::Node* parent, const std::string& propertyName,
                                 fenmo2d::Node* fileNode, SNVReader* reader) override;

  protected:
    SNVFileLoader() = default;
};

} // namespace scenova
