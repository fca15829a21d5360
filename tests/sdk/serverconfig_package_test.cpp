/*
 * Checks the packaged ad.json in the form the running configuration sees it. The test starts with
 * an empty store, takes the JSON object the instance parsed, and walks it section by section
 * against the tables below. For each pool, checkStrategy also follows the graph of load steps. The
 * parameters need a second parse, because they sit in the configuration as a string that itself
 * holds JSON.
 */
#include <functional>
#include <set>

#include "serverconfig_fixture.h"

namespace {

using json11::Json;
using sdk_test::ServerConfigTest;

// Network keys that make a known ad unit type per section (pools) and the bidding platforms.
const std::map<std::string, std::set<std::string>> kPoolKeys = {
    {"banners", {"tamblin", "facebook", "admob", "smaato", "applovin", "pangle"}},
    {"interstitials",
     {"tamblin", "facebook", "admob", "admob_open", "unity", "ironsource", "vungle", "pangle"}},
    {"videos", {"tamblin", "facebook", "admob", "unity", "ironsource", "pangle"}},
};
const std::set<std::string> kBidderPlatforms = {"criteo", "facebook", "pangle"};

// The pages the game and the ad facade show, by section.
const std::map<std::string, std::vector<std::string>> kPages = {
    {"banners", {"banner"}},
    {"interstitials", {"Before", "After", "LuckOut", "OnResume"}},
    {"videos", {"LevelFail"}},
};

// int_value() cuts off the fraction, so comparing it with the double accepts 3 and 3.0 and rejects
// 3.5. A string such as "3" already fails at is_number().
bool isInteger(const Json& v)
{
    return v.is_number() && v.number_value() == static_cast<double>(v.int_value());
}

// strategy holds a root name and a map of named steps, items maps unit keys to priorities. A
// failed ASSERT leaves only this function, so the calling test goes on with the next pool.
void checkStrategy(const std::string& where, const std::string& pool, const Json& strategy, const Json& items)
{
    const Json::object& steps = strategy["strategy"].object_items();
    ASSERT_TRUE(strategy["root"].is_string()) << where;
    // The walk at the end looks steps up with at(), which throws on an absent key, so the root
    // must be known to exist by then.
    ASSERT_TRUE(steps.count(strategy["root"].string_value())) << where << ": root names no item";
    std::set<std::string> itemKeys;
    for (const auto& [key, priority] : items.object_items()) {
        EXPECT_TRUE(isInteger(priority)) << where << " " << key;
        itemKeys.insert(key);
    }
    std::set<std::string> stepKeys;
    for (const auto& [name, step] : steps) {
        stepKeys.insert(name);
        EXPECT_EQ(step["platform"].string_value(), pool) << where << " " << name;
        // With a flag of 1 the walk goes on at the step named by suc_next or fail_next. With
        // another value the name does not matter, so a step can end the walk on either outcome.
        for (const char* flag : {"suc", "fail"}) {
            const std::string next = std::string(flag) + "_next";
            if (step[flag].is_number() && step[flag].number_value() == 1) {
                EXPECT_TRUE(steps.count(step[next].string_value())) << where << " " << name << " " << next;
            }
        }
    }
    EXPECT_EQ(stepKeys, itemKeys) << where << ": the strategy loads exactly the pool's units";
    // Every walk ends: no chain of set flags leads from the root back to a step already on it.
    std::map<std::string, int> state; // 1 on the current chain, 2 done
    // A std::function, because the lambda calls itself by name. With a -> b -> a, state[a] is
    // still 1 when b comes back to it, so false goes up the chain. Two steps that share a
    // successor are fine, as that one is already 2 at the second visit.
    std::function<bool(const std::string&)> acyclic = [&](const std::string& name) {
        if (state[name] == 1) return false;
        if (state[name] == 2) return true;
        state[name] = 1;
        const Json& step = steps.at(name);
        for (const char* flag : {"suc", "fail"}) {
            const std::string next = step[std::string(flag) + "_next"].string_value();
            // A successor that names no step was reported by the loop above; passing over it here
            // keeps steps.at() from throwing.
            if (step[flag].is_number() && step[flag].number_value() == 1 && steps.count(next) &&
                !acyclic(next))
                return false;
        }
        state[name] = 2;
        return true;
    };
    EXPECT_TRUE(acyclic(strategy["root"].string_value())) << where << ": a walk may never end";
}

TEST_F(ServerConfigTest, PackagedConfigurationIsStoredAndDescribesEveryPage)
{
    usePackage(sdk_test::resourcesBase());
    TamblinServerConfig* config = start();
    const Json whole = config->getJsonServerConfig();
    ASSERT_TRUE(whole.is_object()) << "ad.json does not parse";
    // With nothing stored, the packaged text goes into the store under version 57 byte for byte,
    // not as a fresh dump of the parsed JSON.
    EXPECT_EQ(fake.configs[57], fenmo2d::FileUtils::getInstance()->getStringFromFile("ad.json"));

    const Json& ad = whole["ad"];
    ASSERT_TRUE(ad.is_object());
    // array_items() of a missing or mistyped member is an empty array, so this fails for an absent
    // platform_ids too, and the loop below cannot pass by running zero times.
    ASSERT_FALSE(ad["platform_ids"].array_items().empty());
    for (const Json& platform : ad["platform_ids"].array_items()) {
        EXPECT_TRUE(isInteger(platform["p"])) << platform.dump();
        EXPECT_FALSE(platform["aid"].string_value().empty()) << platform.dump();
        EXPECT_TRUE(platform["extra"].is_null() || platform["extra"].is_string()) << platform.dump();
    }
    EXPECT_TRUE(isInteger(ad["global"]["showGap"]));
    // A missing bci reads as 0 and fails here as well.
    EXPECT_GE(ad["global"]["bci"].int_value(), 30);

    for (const auto& [name, poolKeys] : kPoolKeys) {
        const Json& section = ad[name];
        ASSERT_TRUE(section.is_object()) << name;
        const Json::object& pools = section["pools"].object_items();
        const Json::object& strategies = section["pools_load_strategy"].object_items();
        const Json::object& bidders = section["bidders"].object_items();
        for (const auto& [pool, items] : pools) {
            const std::string where = name + "." + pool;
            EXPECT_TRUE(poolKeys.count(pool)) << where << " is no network of this ad kind";
            ASSERT_TRUE(strategies.count(pool)) << where << " has no load strategy";
            checkStrategy(where, pool, strategies.at(pool), items);
        }
        for (const auto& [platform, units] : bidders) {
            EXPECT_TRUE(kBidderPlatforms.count(platform)) << name << " bidder " << platform;
            EXPECT_FALSE(units.object_items().empty()) << name << " bidder " << platform;
        }
        // kPages needs an entry for each section named in kPoolKeys, or at() throws.
        for (const std::string& page : kPages.at(name)) {
            const Json& p = section["pages"][page];
            ASSERT_TRUE(p.is_object()) << name << " lacks the page " << page;
            EXPECT_TRUE(p["ctrl"].is_object()) << page;
            for (const char* check : {"level", "d", "msg"})
                EXPECT_TRUE(p["ctrl"][check].is_null() || isInteger(p["ctrl"][check]))
                    << page << " " << check;
            ASSERT_FALSE(p["pools"].array_items().empty()) << page;
            for (const Json& pool : p["pools"].array_items()) {
                const std::string n = pool.string_value();
                // A page may draw on a network pool or on a bidder, so a name found in either map
                // will do.
                EXPECT_TRUE(pools.count(n) || bidders.count(n)) << page << " names " << pool.dump();
            }
        }
    }

    // The parameters: string values only, and no store page but this game's own.
    std::string error;
    // If the member is missing or no string, string_value() gives "", which json11 reports as an
    // error on the next line.
    const Json parameters = Json::parse(whole["parameters"].string_value(), error);
    ASSERT_EQ(error, "");
    for (const auto& [key, value] : parameters.object_items())
        EXPECT_TRUE(value.is_string()) << key;
    for (const char* package : {"FUTPN", "GVPN"}) {
        const std::string p = config->getParametersForKey(package);
        EXPECT_TRUE(p.empty() || p == fake.packageName) << package;
    }
    EXPECT_TRUE(fake.forcedUpdates.empty());
    // The fake's network is up and its version is 57, so false here means that the packaged GV
    // asks for nothing newer than 57.
    EXPECT_FALSE(config->isGameUpdatePrompt());
}

} // namespace
