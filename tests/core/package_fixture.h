#pragma once

// The package as the start-up leaves it for the screens: the launch up to its
// sprite sheets, and scene files read with the game's node classes standing
// in as toolkit layers (the classes themselves are not needed to check the
// files' members, timelines and layout).

#include "startup_fixture.h"

#include <initializer_list>
#include <string>

#include "NodeLoaderLibrary.h"
#include "RIdezBtn.h"
#include "RIdezLayer.h"
#include "SNVReader.h"

namespace package_test {

inline const std::string kAssets = std::string(PLUMORA_PACKAGE_DIR) + "/assets/";

class PackageTest : public startup_test::StartupTest
{
  protected:
    // Switches, default picture, store, search paths and the fourteen sheets.
    void launchToSheets()
    {
        GameApplication app;
        for (int step : {1, 2, 3, 13, 15, 17})
            runStep(app, step);
    }

    // Reads a scene file with "RIdezLayer", "RIdezBtn" and the given class names
    // registered (each made as a toolkit layer); the root with its timelines, or null.
    static RIdezLayer* readWithClasses(const std::string& file, std::initializer_list<const char*> classes)
    {
        scenova::NodeLoaderLibrary* library = scenova::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        library->registerNodeLoader("RIdezLayer", RIdezLayerLoader::create());
        library->registerNodeLoader("RIdezBtn", RIdezBtnLoader::create());
        for (const char* name : classes)
            library->registerNodeLoader(name, RIdezLayerLoader::create());
        auto* reader = new scenova::SNVReader(library);
        reader->autorelease();
        auto* root = dynamic_cast<RIdezLayer*>(reader->readNodeGraphFromFile(file.c_str()));
        if (root) root->setAnimManager(reader->getAnimationManagers());
        return root;
    }
};

} // namespace package_test
