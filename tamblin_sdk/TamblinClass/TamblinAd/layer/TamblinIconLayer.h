#pragma once

#include <string>

#include "2d/Node.h"
#include "HouseAdLayoutOwner.h"

// One house ad's animated icon: the root of its package's icon layout
// ("<folder>_adIcon.ccbi", whose root node type is the file's base name),
// fitted into a host node. It binds no members, resolves no callbacks and
// ignores timeline ends.
class TamblinIconLayer : public fenmo2d::Node,
                         public HouseAdLayoutOwner
{
  public:
    static constexpr const char* kOpenTimeline = "open";

    static TamblinIconLayer* create();
    // The icon layer of the layout at that path, or null (missing, unreadable, another root type).
    static TamblinIconLayer* Layer(const std::string& path);

    // Clips the icon to the host, scales it to the host's width, centres it and runs "open".
    void toParentLayer(fenmo2d::Node* parent);
    // Runs "open" once more.
    void onEnter() override;


  private:
    TamblinIconLayer() = default;
    void runOpen();
};
