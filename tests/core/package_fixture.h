#pragma once

// The package as the start-up leaves it for the screens: the launch up to its
// sprite sheets, and scene files read with the game's node classes standing
// in as toolkit layers (the classes themselves are not needed to check the
// files' members, timelines and layout).

#include "startup_fixture.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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

    // What a scene file must hold: named members, particle systems among them, and timelines each at least
    // as long as given (and finite).
    struct SceneFile
    {
        std::string file;
        std::vector<std::string> members;
        std::vector<std::pair<std::string, float>> timelines;
        std::vector<std::string> particles = {};
    };
    // Reads the file with the classes and checks it, and that every picture it names is in a loaded sheet.
    void expectSceneFile(const SceneFile& c, std::initializer_list<const char*> classes)
    {
        SCOPED_TRACE(c.file);
        clear();
        RIdezLayer* layer = readWithClasses(c.file, classes);
        ASSERT_NE(layer, nullptr);
        layer->retain();
        for (const std::string& name : c.members)
            EXPECT_NE(layer->getByName(name), nullptr) << name;
        for (const std::string& name : c.particles)
            EXPECT_NE(layer->getParticle(name), nullptr) << name;
        for (const auto& [name, shortest] : c.timelines) {
            const float length = layer->iAnimTime(name);
            EXPECT_GT(length, 0.f) << name;
            EXPECT_GE(length, shortest) << name;
            EXPECT_LT(length, 10.f) << name;
        }
        EXPECT_EQ(count("TextureCache: picture"), 0) << joined();
        EXPECT_EQ(count("no corresponding node loader"), 0) << joined();
        layer->release();
    }
};

} // namespace package_test
