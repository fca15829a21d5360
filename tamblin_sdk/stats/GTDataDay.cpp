#include "GTDataDay.h"

#include <new>

#include "NumberCasts.h"
#include "TamblinClass/Tool/StringFileUtils.h"

namespace gtuser2 {

namespace {

// The pieces of an entry list ("a|b|c"); "N" is the empty list.
std::vector<std::string> entries(const std::string& text)
{
    if (text == GTDataDay::kEmptyList) return {};
    return split1(text, "|");
}

template <class Item, class Write> std::string joined(const std::vector<Item>& items, Write write)
{
    if (items.empty()) return GTDataDay::kEmptyList;
    std::string out;
    for (const Item& item : items) {
        if (!out.empty()) out += "|";
        out += write(item);
    }
    return out;
}

} // namespace

GTDataDay* GTDataDay::create()
{
    auto* day = new (std::nothrow) GTDataDay();
    if (!day) return nullptr;
    day->init();
    day->autorelease();
    return day;
}

GTDataDay* GTDataDay::create(const std::string& line)
{
    auto* day = new (std::nothrow) GTDataDay();
    if (!day) return nullptr;
    day->init();
    day->init(line);
    day->autorelease();
    return day;
}

void GTDataDay::init()
{
    loggedIn = false;
    playSeconds = useCount = startCount = winCount = failCount = replayCount = quitCount = 0;
    paySum = 0.f;
    payCount = 0;
    gemCost = 0;
}

bool GTDataDay::init(const std::string& line)
{
    const std::vector<std::string> fields = split1(line, ",");
    if (fields.size() != kLineFields) {
        init();
        levelList.clear();
        interruptedLevels.clear();
        return true;
    }
    loggedIn = string2Int(fields[0]) == 1;
    int* counts[] = {&playSeconds, &useCount, &startCount, &winCount, &failCount, &replayCount, &quitCount};
    for (size_t i = 0; i < 7; ++i)
        *counts[i] = string2Int(fields[1 + i]);
    paySum = string2Float(fields[8]);
    payCount = string2Int(fields[9]);
    gemCost = string2Int(fields[10]);

    for (const std::string& entry : entries(fields[11])) {
        const std::vector<std::string> parts = split1(entry, "*");
        // Empty and one-part entries carry no level (the writer never makes them).
        if (entry.empty() || parts.size() < 2) continue;
        levelList.push_back(
            {string2Int(parts[0]), string2Int(parts[1]), parts.size() == 3 ? string2Int(parts[2]) : 0});
    }
    for (const std::string& entry : entries(fields[12])) {
        const std::vector<std::string> parts = split1(entry, "*");
        if (entry.empty() || parts.size() < 5) continue;
        AdPlacement& p = placementMap[parts[0]];
        p.placementName = parts[0];
        p.shouldDisplayCount = string2Int(parts[1]);
        p.netShouldDisplayCount = string2Int(parts[2]);
        p.displayCount = string2Int(parts[3]);
        p.clickCount = string2Int(parts[4]);
        p.tamblinDisplayCount = parts.size() > 5 ? string2Int(parts[5]) : 0;
    }
    for (const std::string& entry : entries(fields[13])) {
        const std::vector<std::string> parts = split1(entry, "*");
        if (entry.empty() || parts.size() < 2) continue;
        interruptedLevels.push_back({string2Int(parts[0]), string2Int(parts[1]), 0});
    }
    return true;
}

std::string GTDataDay::_levelListToString() const
{
    return joined(levelList, [](const LevelInfo& l) {
        return format("%d*%d*%d", l.levelId, l.levelState, l.levelSeconds);
    });
}

std::string GTDataDay::_placementMapToString() const
{
    std::vector<AdPlacement> placements;
    for (const auto& [name, p] : placementMap)
        placements.push_back(p);
    // Names are written byte for byte (a zero byte included).
    return joined(placements, [](const AdPlacement& p) {
        return p.placementName + format("*%d*%d*%d*%d*%d", p.shouldDisplayCount, p.netShouldDisplayCount,
                                        p.displayCount, p.clickCount, p.tamblinDisplayCount);
    });
}

std::string GTDataDay::_interruptedLeveltoString() const
{
    return joined(interruptedLevels,
                  [](const LevelInfo& l) { return format("%d*%d", l.levelId, l.levelState); });
}

std::string GTDataDay::toJsonString() const
{
    if (!loggedIn) return {};
    return format("1,%d,%d,%d,%d,%d,%d,%d,%.3f,%d,%d,", playSeconds, useCount, startCount, winCount,
                  failCount, replayCount, quitCount, static_cast<double>(paySum), payCount, gemCost) +
           _levelListToString() + "," + _placementMapToString() + "," + _interruptedLeveltoString();
}

std::string GTDataDay::_checkPlacementName(const std::string& name)
{
    std::string clean = replace(name, "*", "");
    clean = replace(clean, "|", "");
    return replace(clean, ",", "");
}

GTDataDay::AdPlacement& GTDataDay::placement(const std::string& name)
{
    const std::string clean = _checkPlacementName(name);
    loggedIn = true;
    AdPlacement& p = placementMap[clean];
    p.placementName = clean;
    return p;
}

void GTDataDay::shouldDisplayPlacement(const std::string& name)
{
    addClamped(placement(name).shouldDisplayCount, 1);
}

void GTDataDay::netShouldDisplayPlacement(const std::string& name)
{
    addClamped(placement(name).netShouldDisplayCount, 1);
}

void GTDataDay::cancelDisplayPlacement(const std::string& name)
{
    AdPlacement& p = placement(name);
    if (p.shouldDisplayCount > 0) --p.shouldDisplayCount;
}

void GTDataDay::hasDisplayPlacement(const std::string& name)
{
    addClamped(placement(name).displayCount, 1);
}

void GTDataDay::clickPlacement(const std::string& name)
{
    addClamped(placement(name).clickCount, 1);
}

void GTDataDay::tamblinDisplayPlacement(const std::string& name)
{
    addClamped(placement(name).tamblinDisplayCount, 1);
}

} // namespace gtuser2
