// decompile(compile(source)) gives the source back, and compiling that again
// gives the same bytes.

#include "scenefmt_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace scenefmt_test;

TEST(ScenefmtRoundTrip, DecompiledFixturesMatchTheirSources)
{
    const std::string dir = outDir("roundtrip");
    // timeline_bad_options holds NaN and infinite easing options.
    const char* const fixtures[] = {"menu_panel", "effects/star_burst", "raw_forms", "timeline_bad_options"};
    int n = 0;
    for (const std::string fixture : fixtures) {
        SCOPED_TRACE(fixture);
        // Numbered names, because a fixture name may contain a folder, as "effects/star_burst"
        // does. The counter moves on only after the second name, so both files of a pass share a
        // number.
        const std::string json = dir + "/" + std::to_string(n) + ".json";
        const std::string again = dir + "/" + std::to_string(n++) + ".scenova";

        ToolRun run = runScenec("decompile " + quoted(compiledPath(fixture)) + " " + quoted(json));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // With exceptions turned off, invalid JSON gives a discarded value, which the assertions
        // below catch.
        auto decompiled = nlohmann::json::parse(readBytes(json), nullptr, false);
        auto source = nlohmann::json::parse(readBytes(sourcePath(fixture)), nullptr, false);
        ASSERT_FALSE(decompiled.is_discarded());
        ASSERT_FALSE(source.is_discarded());
        // Compares parsed values, so layout and key order don't count.
        EXPECT_EQ(decompiled, source) << "decompiled:\n" << decompiled.dump(2);

        run = runScenec("compile " + quoted(json) + " " + quoted(again));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(readBytes(again), readBytes(compiledPath(fixture)));
    }
}

} // namespace
