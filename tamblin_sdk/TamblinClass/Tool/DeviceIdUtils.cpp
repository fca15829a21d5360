#include "DeviceIdUtils.h"

#include "TamblinFile.h"
#include "TamblinPlatform.h"
#include "base/UserDefault.h"

std::string DeviceIdUtils::getDeviceId()
{
    fenmo2d::UserDefault* settings = fenmo2d::UserDefault::getInstance();
    const std::string settled = settings->getStringForKey(kKeyDeviceId);
    if (!settled.empty()) return settled;
    const std::string delivered = TamblinFile::getInstance()->getDeviceId();
    if (delivered.empty()) return {};
    if (delivered.size() == kUnsettledIdLength) return TamblinPlatform::getLocalSharedDeviceId();
    settings->setStringForKey(kKeyDeviceId, delivered);
    settings->flush();
    return delivered;
}
