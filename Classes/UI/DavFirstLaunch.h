#pragma once

// The first-launch pages: three full-screen pages that play one after the
// other without input, each a scene of its own, and then the map, which
// starts the current level by itself. game::_firstLaunchCnt names the page
// the next Layer() builds; it only grows, so the pages play once per process.
// Main thread only.

#include "RIdezLayer.h"

class DavFirstLaunch : public RIdezLayer
{
  public:
    static constexpr const char* kPageFiles[] = {"davFirstLaunch.scenova", "davFirstLaunch2.scenova",
                                                 "davFirstLaunch3.scenova"};
    static constexpr int kPages = 3;
    static constexpr const char* kInKey = "xxx111";

    static DavFirstLaunch* create();
    // The page the counter names (the first page for a counter outside 1 to
    // kPages), the counter raised by 1; a bare page (logged) when its file
    // cannot be read, which moves on at once.
    static DavFirstLaunch* Layer();
    // The file of the page the counter names.
    static const char* fileFor(int counter);

    // Plays "in", then the next step.
    void onEnter() override;
    // The next page while the counter is below 4, else the map with its
    // automatic level start: replaces the running scene.
    void nextStep();

  protected:
    DavFirstLaunch() = default;
};

class DavFirstLaunchLoader : public scenova::LayerLoader
{
  public:
    SCENOVA_NODELOADER_CREATE(DavFirstLaunchLoader)

    fenmo2d::Node* createNode(fenmo2d::Node* parent, scenova::SNVReader* reader) override;

  protected:
    DavFirstLaunchLoader() = default;
};
