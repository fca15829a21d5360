#pragma once

#include <string>

// One ready house-ad icon: its sheet, its icon layout and the ad's index in
// its placement; a fresh record (two empty paths, index -1) means none.
struct IconCcbiPathData
{
    std::string plistPath;
    std::string ccbiPath;
    int adIndex = -1;
};
