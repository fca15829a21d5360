/*
 * Holds two process-wide device values, each starting at its default and changed only through its
 * setter, which logs and ignores zero or negative input, so the getters return positive numbers.
 */
#include "platform/Device.h"

#include "base/Log.h"

namespace fenmo2d {

namespace {
int dpiValue = Device::kDefaultDpi;
int apiLevelValue = Device::kDefaultAndroidApiLevel;
} // namespace

int Device::getDPI()
{
    return dpiValue;
}

void Device::setDPI(int dpi)
{
    if (dpi <= 0) {
        log("Device: ignoring DPI %d", dpi);
        return;
    }
    dpiValue = dpi;
}

int Device::getAndroidApiLevel()
{
    return apiLevelValue;
}

void Device::setAndroidApiLevel(int level)
{
    if (level <= 0) {
        log("Device: ignoring API level %d", level);
        return;
    }
    apiLevelValue = level;
}

} // namespace fenmo2d
