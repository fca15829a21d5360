// Plays levels of the game's level set headless and prints each turn's board
// and how each level ended, so that a level designer can watch a level play;
// after several levels, the share won per range of 100 levels.
//   levelplay [--type T] [--seed S] [--rule largest|random|hint|goals] [--taps N] [--eager]
//             [--no-gifts] [--quiet] [--package DIR] LEVEL|FIRST-LAST ...
// Each level is played as the first play of a player who has reached it: a
// store of its own, new for each level, holds that level as the highest, so
// levels past 16 bring the gift bag (opened once full unless --no-gifts) and
// the player's own store is never touched.
// The package is the folder holding assets/: --package, else $PLUMORA_RESOURCES,
// else the one the build assembled. The exit code is 1 when a level got stuck,
// broke an invariant or could not be read.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopPlatform.h"
#include "CtlLifeCD.h"
#include "CtlPlayerSkill.h"
#include "LevelPlayer.h"
#include "PlayerData.h"
#include "ToolArgs.h"
#include "base/Director.h"
#include "base/UserDefault.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

using namespace fenmo2d;

namespace {

// A new private folder for the stores, or empty when none can be made.
std::string makeStoreFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "levelplay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern + "/";
}

// Forgets the last level's store and starts one whose highest level is `level`.
void startStoreAt(const std::string& folder, int level)
{
    CtlLifeCD::destroyInstance();
    CtlPlayerSkill::destroyInstance();
    PlayerData::destroyInstance();
    UserDefault::destroyInstance();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    UserDefault::getInstance()->setIntegerForKey("STORAGE_KEY_MAXLEVEL", level);
}

int usage()
{
    std::fprintf(stderr,
                 "usage: levelplay [--type T] [--seed S] [--rule largest|random|hint|goals] [--taps N] [--eager] "
                 "[--no-gifts] [--quiet] [--package DIR] LEVEL|FIRST-LAST ...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    levelplay::Options options;
    std::string package;
    std::string rule = "largest";
    bool quiet = false;
    if (const char* env = std::getenv("PLUMORA_RESOURCES"); env && *env) package = env;
#ifdef PLUMORA_RESOURCES_DIR
    if (package.empty()) package = PLUMORA_RESOURCES_DIR;
#endif
    std::vector<std::pair<int, int>> ranges;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long number = 0;
        if (std::strcmp(arg, "--type") == 0 || std::strcmp(arg, "--seed") == 0 ||
            std::strcmp(arg, "--taps") == 0) {
            const long long max = std::strcmp(arg, "--seed") == 0 ? 0xFFFFFFFFll : 0x7FFFFFFFll;
            if (!toolargs::parseNumber(value, max, &number)) return usage();
            if (arg[2] == 't' && arg[3] == 'y')
                options.levelType = static_cast<int>(number);
            else if (arg[2] == 's')
                options.seed = static_cast<unsigned int>(number);
            else
                options.maxTaps = static_cast<int>(number);
            ++i;
        } else if (std::strcmp(arg, "--rule") == 0) {
            if (!value || (std::strcmp(value, "largest") != 0 && std::strcmp(value, "random") != 0 &&
                           std::strcmp(value, "hint") != 0 && std::strcmp(value, "goals") != 0))
                return usage();
            rule = value;
            ++i;
        } else if (std::strcmp(arg, "--eager") == 0) {
            options.eager = true;
        } else if (std::strcmp(arg, "--no-gifts") == 0) {
            options.openGifts = false;
        } else if (std::strcmp(arg, "--quiet") == 0) {
            quiet = true;
        } else if (std::strcmp(arg, "--package") == 0) {
            if (!value) return usage();
            package = value;
            ++i;
        } else {
            int first = 0, last = 0;
            if (!toolargs::parseLevelRange(arg, 0x1FFF, &first, &last)) return usage();
            ranges.emplace_back(first, last);
        }
    }
    if (ranges.empty()) return usage();

    const std::string storeFolder = makeStoreFolder();
    if (storeFolder.empty()) {
        std::fprintf(stderr, "levelplay: no private folder for the player's store\n");
        return 1;
    }
    FileUtils::getInstance()->setWritablePath(storeFolder);
    DesktopPlatform::install();
    GLView* view = GLView::createHeadless("levelplay", Size(640.f, 1136.f));
    if (!view) {
        std::fprintf(stderr, "levelplay: no view\n");
        return 1;
    }
    Director::getInstance()->setOpenGLView(view);
    view->setDesignResolutionSize(640.f, 1136.f, ResolutionPolicy::EXACT_FIT);
    if (!levelplay::LevelPlayer::prepare(package)) {
        std::fprintf(stderr, "levelplay: the package at %s could not be prepared\n", package.c_str());
        return 1;
    }
    options.out = &std::cout;
    levelplay::WinTally tally;
    int played = 0;
    int failed = 0;
    for (const auto& [first, last] : ranges) {
        for (int level = first; level <= last; ++level) {
            levelplay::Options one = options;
            one.level = level;
            startStoreAt(storeFolder, one.level);
            if (quiet) one.out = nullptr;
            auto strategy = rule == "random" ? levelplay::randomGroup(one.seed)
                            : rule == "hint"  ? levelplay::idleHint()
                            : rule == "goals" ? levelplay::goalAware()
                                             : levelplay::largestGroup();
            levelplay::LevelPlayer player(one, std::move(strategy));
            const levelplay::Result r = player.play();
            tally.add(r.level, r.end);
            ++played;
            if (quiet)
                std::printf(
                    "level %d: %s, taps %d, moves left %d, score %d, stars %d, reshuffles %d, hints %d, "
                    "gifts %d, win popup %d, lose popup %d\n",
                    r.level, levelplay::endStateName(r.end), r.taps, r.movesLeft, r.score, r.stars,
                    r.reshuffles, r.hints, r.gifts, r.winPopupStars, r.losePopup);
            for (const std::string& v : r.violations)
                std::printf("level %d: %s\n", r.level, v.c_str());
            if (r.end == levelplay::EndState::Stuck || r.end == levelplay::EndState::NotLoaded ||
                !r.violations.empty())
                ++failed;
        }
    }
    if (played > 1) {
        std::cout.flush();
        std::ostringstream shares;
        tally.print(shares);
        std::printf("share of levels won, by range of 100 levels:\n%s", shares.str().c_str());
    }
    Director::destroyInstance();
    UserDefault::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(storeFolder, ec);
    return failed ? 1 : 0;
}
