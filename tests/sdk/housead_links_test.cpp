/*
 * Checks that the house-ad calls, when no handler is set, reach AdUtils and AdConditionGameResume.
 * One test drives the banner and the two showing flags on and off and reads them back from the
 * unit that holds them. The teardown empties the handlers and destroys both units, so the next
 * test starts from fresh ones.
 */
#include <gtest/gtest.h>

#include "TamblinClass/TamblinAd/HouseAdLinks.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "base/Ref.h"
#include "sdk_fixture.h"

namespace {

class HouseAdLinksDefaults : public sdk_test::SdkTest
{
  protected:
    void TearDown() override
    {
        HouseAdLinks::setHandlers({});
        ad::AdUtils::destroyInstance();
        ad::AdConditionGameResume::destroyInstance();
        fenmo2d::AutoreleasePool::getInstance()->clear();
        SdkTest::TearDown();
    }
};

// With no handler set, each call lands on its ad unit and can be undone there.
TEST_F(HouseAdLinksDefaults, EachCallReachesItsAdUnit)
{
    HouseAdLinks::setHandlers({});
    ad::AdUtils* ads = ad::AdUtils::shared();
    ad::AdConditionGameResume* resume = ad::AdConditionGameResume::shared();
    ASSERT_NE(ads->getBanner(), nullptr);
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        if (on)
            HouseAdLinks::hideBanner();
        else
            HouseAdLinks::showBanner();
        HouseAdLinks::setAdShowing(on);
        HouseAdLinks::setOwnAdShowing(on);
        // With on = true the banner was hidden, so its visibility must read back as !on.
        EXPECT_EQ(ads->getBanner()->isSdkVisible(), !on);
        EXPECT_EQ(ads->getAdShowing(), on);
        EXPECT_EQ(resume->isHouseAdLayerShowing(), on);
    }
    EXPECT_FALSE(contains("not built yet"));
}

} // namespace
