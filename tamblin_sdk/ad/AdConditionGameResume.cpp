/*
 * Keeps the flags behind the resume ad in one object made on first use. resumeBySdk clears the
 * player flag and onResume sets it again, so isResumeCanShow has to be asked before onResume wipes
 * out the reason for the pause.
 */
#include "AdConditionGameResume.h"

#include <new>

#include "TamblinClass/Tool/TamblinTool.h"

namespace ad {

namespace {

AdConditionGameResume* s_instance = nullptr;

const char* yesNo(bool value)
{
    return value ? "true" : "false";
}

} // namespace

AdConditionGameResume* AdConditionGameResume::shared()
{
    if (!s_instance) s_instance = new (std::nothrow) AdConditionGameResume();
    return s_instance;
}

void AdConditionGameResume::destroyInstance()
{
    FENMO_SAFE_RELEASE(s_instance);
    // A later shared() then builds a new object with the default flags.
    s_instance = nullptr;
}

void AdConditionGameResume::onResume()
{
    TamblinTool::AdLog("进入前台，重置状态");
    _userPause = true;
}

void AdConditionGameResume::resumeBySdk()
{
    TamblinTool::AdLog("SDK导致进入后台，返回时不弹广告");
    _userPause = false;
}

bool AdConditionGameResume::isResumeCanShow() const
{
    TamblinTool::AdLog("后台返回广告条件:，本次是否用户进入后台【%s】，没有展示native广告【%s】", yesNo(_userPause),
                       yesNo(!_houseAdLayerShowing));
    return _userPause && !_houseAdLayerShowing;
}

} // namespace ad
