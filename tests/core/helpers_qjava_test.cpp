/*
 * Runs the QJAVA wrappers against fake static Java methods and checks which were reached, what
 * they were passed and that no local reference stays behind. One table of names and signatures
 * drives the registration of the fakes and gives the expected call sequence. JniHelper's registry
 * is static and outlives a test, so the fixture empties it both before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopPlatform.h"
#include "QJAVA.h"
#include "helpers_fixture.h"
#include "platform/JniHelper.h"

using fenmo2d::JniHelper;
using fenmo2d::JniValue;

namespace {

struct JavaCall
{
    const char* method;
    const char* signature;
};

// The order counts: EachCallReachesItsMethodAndReleasesItsReferences compares the recorded calls
// with this table from top to bottom, so a new or moved row needs the same change in that test's
// calls.
const JavaCall kCalls[] = {
    {"Java_IsNetwork", "()Z"},
    {"Java_showEvaluateDialog", "()V"},
    {"Java_showEvaluateGame", "()V"},
    {"Java_showAdDeclare", "()V"},
    {"Java_isMaxVersion", "()Z"},
    {"Java_showUpdateVersionDialog", "()V"},
    {"Java_reportLog", "(Ljava/lang/String;)V"},
};

class QJavaTest : public core_test::LoggedTest
{
  protected:
    void SetUp() override
    {
        core_test::LoggedTest::SetUp();
        JniHelper::clearRegistry();
    }
    void TearDown() override
    {
        // The fakes capture the fixture's `this`, so they must be gone before the fixture object
        // is.
        JniHelper::clearRegistry();
        core_test::LoggedTest::TearDown();
    }

    // Registers a fake for every method that answers `answer` and records its calls.
    void registerFakes(bool answer)
    {
        for (const JavaCall& c : kCalls) {
            // `c` is captured by copy, as the loop variable ends with each round. The bool is
            // returned for the void signatures too, where the wrappers have no result to hand on.
            JniHelper::registerStaticMethod(QJAVA::kUtilsClass, c.method, c.signature,
                                            [this, c, answer](const std::vector<JniValue>& args) -> JniValue {
                                                calls.push_back(c.method);
                                                if (!args.empty()) reported.push_back(args[0].asString());
                                                return answer;
                                            });
        }
    }

    std::vector<std::string> calls;
    std::vector<std::string> reported;
};

TEST_F(QJavaTest, EachCallReachesItsMethodAndReleasesItsReferences)
{
    // False is the opposite of the fallback in MissingMethodsGiveTheFallbacks, so a false result
    // can only have come from the fake.
    registerFakes(false);
    const size_t refsBefore = JniHelper::liveLocalRefCount();
    EXPECT_FALSE(QJAVA::isNetwork());
    QJAVA::ShowRateDialog();
    QJAVA::ShowRateGame();
    QJAVA::ShowAdDeclare();
    EXPECT_FALSE(QJAVA::Java_isMaxVersion());
    QJAVA::Java_showUpdateVersionDialog();
    QJAVA::reportLog("lyMark.scenova");
    EXPECT_EQ(JniHelper::liveLocalRefCount(), refsBefore);

    std::vector<std::string> expected;
    for (const JavaCall& c : kCalls)
        expected.push_back(c.method);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(reported, std::vector<std::string>{"lyMark.scenova"});
    ASSERT_FALSE(JniHelper::callLog().empty());
    EXPECT_NE(
        JniHelper::callLog().back().find("org/fenmo2dx/cpp/NativeUtils.Java_reportLog(Ljava/lang/String;)V"),
        std::string::npos);
}

TEST_F(QJavaTest, MissingMethodsGiveTheFallbacks)
{
    // A method under another signature is not the one asked for.
    JniHelper::registerStaticMethod(QJAVA::kUtilsClass, "Java_IsNetwork", "()I",
                                    [](const std::vector<JniValue>&) -> JniValue { return 0; });
    // The fake answers 0, which would read as false if the name alone decided; true shows that the
    // lookup missed and the fallback was used.
    EXPECT_TRUE(QJAVA::isNetwork());
    EXPECT_TRUE(QJAVA::Java_isMaxVersion());
    QJAVA::ShowRateDialog();
    QJAVA::ShowRateGame();
    QJAVA::ShowAdDeclare();
    QJAVA::Java_showUpdateVersionDialog();
    QJAVA::reportLog("x");
    EXPECT_TRUE(JniHelper::callLog().empty());
    EXPECT_EQ(JniHelper::liveLocalRefCount(), 0u);
}

TEST_F(QJavaTest, DesktopAnswersEveryMethod)
{
    DesktopPlatform::registerDefaults();
    for (const JavaCall& c : kCalls) {
        fenmo2d::JniMethodInfo info;
        EXPECT_TRUE(JniHelper::getStaticMethodInfo(info, QJAVA::kUtilsClass, c.method, c.signature))
            << c.method;
        // A successful lookup hands over a local reference to the class, which the caller has to
        // release.
        if (info.classID) info.env->DeleteLocalRef(info.classID);
    }
    EXPECT_TRUE(QJAVA::Java_isMaxVersion());
    QJAVA::isNetwork(); // the machine's state; either answer is valid
    QJAVA::ShowRateDialog();
    QJAVA::reportLog("title.scenova");
    EXPECT_EQ(countLogged("rating dialog"), 1);
    EXPECT_EQ(countLogged("title.scenova"), 1);
}

// The renderer's export reaches nothing of the Java side: no call, no reference, no log line.
TEST_F(QJavaTest, RendererExportDoesNothing)
{
    registerFakes(true);
    Java_org_fenmo2dx_lib_Fenmo2dxRenderer_nativeSetAdPosGameLaunchFinished(JniHelper::getEnv(), nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(JniHelper::liveLocalRefCount(), 0u);
    EXPECT_TRUE(lines.empty());
}

} // namespace
