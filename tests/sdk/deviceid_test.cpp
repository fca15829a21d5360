#include <string>

#include "base/UserDefault.h"
#include "platform_fixture.h"

namespace {

using fenmo2d::JniHelper;
using fenmo2d::JniValue;
using sdk_test::JavaSideTest;

class DeviceIdTest : public JavaSideTest
{
  protected:
    void SetUp() override
    {
        JavaSideTest::SetUp();
        fakeSharedId();
    }
    // The Java side's shared id, in place of the desktop's.
    static void fakeSharedId()
    {
        JniHelper::registerStaticMethod(TamblinPlatform::kJavaClass, "getLocalSharedDeviceId",
                                        "()Ljava/lang/String;",
                                        [](const std::vector<JniValue>&) { return JniValue("shared-id"); });
    }
    static std::string settled()
    {
        return fenmo2d::UserDefault::getInstance()->getStringForKey("diu_did_21038");
    }
};

TEST_F(DeviceIdTest, TheDeliveredIdSettlesOnceUnlessItHasFiftyCharacters)
{
    struct Case
    {
        const char* what;
        std::string settledBefore;
        std::string delivered;
        std::string expected;
        std::string settledAfter;
    };
    const std::string fifty(50, 'f');
    const std::string fortyNine(49, 'n');
    const std::string fiftyOne(51, 'o');
    const Case cases[] = {
        {"settled wins", "settled", "delivered", "settled", "settled"},
        {"settled wins over a fifty-character id", "settled", fifty, "settled", "settled"},
        {"nothing delivered", "", "", "", ""},
        {"fifty characters: the shared id, nothing settled", "", fifty, "shared-id", ""},
        {"forty-nine characters settle", "", fortyNine, fortyNine, fortyNine},
        {"fifty-one characters settle", "", fiftyOne, fiftyOne, fiftyOne},
        {"a short id settles", "", "x", "x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fenmo2d::UserDefault::getInstance()->setStringForKey("diu_did_21038", c.settledBefore);
        TamblinFile::getInstance()->setDeviceId(c.delivered);
        EXPECT_EQ(DeviceIdUtils::getDeviceId(), c.expected);
        EXPECT_EQ(settled(), c.settledAfter);
    }
}

TEST_F(DeviceIdTest, ASettledIdOutlivesLaterDeliveriesAndRestarts)
{
    TamblinFile::getInstance()->setDeviceId("first");
    EXPECT_EQ(DeviceIdUtils::getDeviceId(), "first");
    TamblinFile::getInstance()->setDeviceId("second");
    EXPECT_EQ(DeviceIdUtils::getDeviceId(), "first");
    restart();
    fakeSharedId();
    EXPECT_EQ(DeviceIdUtils::getDeviceId(), "first");
    EXPECT_EQ(TamblinFile::getInstance()->getDeviceId(), "second");

    // A fifty-character delivery asks the Java side again on every call.
    fenmo2d::UserDefault::getInstance()->setStringForKey("diu_did_21038", "");
    TamblinFile::getInstance()->setDeviceId(std::string(50, 'a'));
    JniHelper::clearCallLog();
    EXPECT_EQ(DeviceIdUtils::getDeviceId(), "shared-id");
    EXPECT_EQ(DeviceIdUtils::getDeviceId(), "shared-id");
    EXPECT_EQ(javaCalls().size(), 2u);
}

} // namespace
