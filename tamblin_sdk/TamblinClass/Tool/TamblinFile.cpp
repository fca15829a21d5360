#include "TamblinFile.h"

#include <new>

#include "TamblinPlatform.h"
#include "base/Clock.h"

namespace {
constexpr const char* kFirstLaunchMin = "TamblinFirstLaunchMin";
constexpr const char* kFirstLaunchSec = "TamblinFirstLaunchSec";
constexpr const char* kIsNewUser = "isNewUser_1";
} // namespace

TamblinFile* TamblinFile::getInstance()
{
    static TamblinFile* instance = [] {
        fenmo2d::engineSrand(static_cast<unsigned int>(fenmo2d::Clock::time()));
        return new (std::nothrow) TamblinFile();
    }();
    return instance;
}

void TamblinFile::reload()
{
    _firstLaunchMin = _firstLaunchSec = _isNewUser = -1;
}

int TamblinFile::getFirstLaunchMin()
{
    if (_firstLaunchMin == -1) _firstLaunchMin = TamblinPlatform::getIntForKey(kFirstLaunchMin, 0);
    if (_firstLaunchMin == 0) {
        _firstLaunchMin = static_cast<int>(fenmo2d::Clock::time() / 60);
        TamblinPlatform::setIntForKey(kFirstLaunchMin, _firstLaunchMin);
    }
    return _firstLaunchMin;
}

int TamblinFile::getFirstLaunchSec()
{
    if (_firstLaunchSec == -1) _firstLaunchSec = TamblinPlatform::getIntForKey(kFirstLaunchSec, 0);
    if (_firstLaunchSec == 0) {
        _firstLaunchSec = static_cast<int>(fenmo2d::Clock::time());
        TamblinPlatform::setIntForKey(kFirstLaunchSec, _firstLaunchSec);
    }
    return _firstLaunchSec;
}

bool TamblinFile::isFirstLaunchGame()
{
    if (_isNewUser == -1) {
        _isNewUser = TamblinPlatform::getIntForKey(kIsNewUser, 0);
        // The store remembers the first run; this run keeps answering as the first.
        if (_isNewUser == 0) TamblinPlatform::setIntForKey(kIsNewUser, 1);
    }
    return _isNewUser == 0;
}
