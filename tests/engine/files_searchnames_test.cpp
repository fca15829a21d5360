#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// A search path limited to a set of names serves only those; any other name
// is looked up in the search paths after it.
TEST(FilesSearchPathNames, ALimitedSearchPathServesOnlyItsNames)
{
    const std::string out = std::string(PLUMORA_TEST_OUT) + "/files_searchnames/";
    fs::remove_all(out);
    for (const char* folder : {"ad/", "game/"}) {
        fs::create_directories(out + folder);
        for (const char* name : {"bg.png", "laser.fsh", "own.ccbi"})
            std::ofstream(out + folder + name) << folder << name;
    }
    fenmo2d::FileUtils* files = fenmo2d::FileUtils::getInstance();
    const std::vector<std::string> saved = files->getSearchPaths();
    files->addSearchPath(out + "game", true);
    files->addSearchPath(out + "ad", true);
    files->setSearchPathNames(out + "ad", {"bg.png", "own.ccbi"});

    struct Case
    {
        const char* name;
        const char* folder;
    };
    for (const Case& c : std::vector<Case>{{"bg.png", "ad/"}, {"own.ccbi", "ad/"}, {"laser.fsh", "game/"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->fullPathForFilename(c.name), out + c.folder + c.name);
    }
    // Lifting the limit makes the folder serve every name again.
    files->clearSearchPathNames(out + "ad");
    EXPECT_EQ(files->fullPathForFilename("laser.fsh"), out + "ad/laser.fsh");
    files->setSearchPaths(saved);
    fenmo2d::FileUtils::destroyInstance();
}

} // namespace
