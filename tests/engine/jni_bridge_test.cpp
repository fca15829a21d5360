/*
 * Exercises a native-side JNI bridge in which C++ handlers take the place of Java static methods.
 * A handler is registered under a class, method and signature; a call then finds it through
 * getStaticMethodInfo and a JNIEnv call, or through the typed callStatic helpers, which work out
 * the signature from their arguments. The fixture's recorder stores what reached the handler,
 * while captured log lines show why a call was refused. Registry, call log and local reference
 * count are shared static state, so the fixture clears the registry around each test and compares
 * the reference count with its starting value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "base/Log.h"
#include "platform/JniHelper.h"

using namespace fenmo2d;

// A native export as the Java side would call it.
static std::vector<std::string> exportReceived;
// Reads its two strings by different routes, the helper and the raw env call, so one invocation
// covers both. It deletes neither reference; the test that calls it wraps the call in a
// LocalFrame, which frees them.
extern "C" JNIEXPORT void JNICALL Java_test_Bridge_nativeReceive(JNIEnv* env, jclass, jstring name,
                                                                 jstring data)
{
    exportReceived = {JniHelper::jstring2string(name), env->GetStringUTFChars(data, nullptr)};
}

namespace {

// Clears the bridge and captures log lines.
class JniBridgeTest : public ::testing::Test, protected fenmo2d::test::LogCapture
{
  protected:
    void SetUp() override
    {
        JniHelper::clearRegistry();
        // The starting count is measured rather than taken as zero, so references that were alive
        // before the test do not count as its leaks.
        _baseRefs = JniHelper::liveLocalRefCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(JniHelper::liveLocalRefCount(), _baseRefs) << "a local reference leaked";
        JniHelper::clearRegistry();
    }

    // Looks for one single line that contains each part, in whatever order. Parts spread over two
    // lines do not match, which ties an error's class, method and signature to the same message.
    // An empty list matches as soon as one line was captured.
    bool logged(const std::vector<std::string>& parts) const
    {
        for (const std::string& line : lines) {
            bool all = true;
            for (const std::string& p : parts)
                all = all && line.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    // Registers a handler that records its arguments and answers `result`.
    void registerRecorder(const std::string& cls, const std::string& method, const std::string& sig,
                          JniValue result = {})
    {
        // A failed assertion here leaves only this helper: the test body goes on with the failure
        // recorded. The handler keeps a pointer to the fixture, so it must not outlive it;
        // TearDown's clearRegistry sees to that.
        ASSERT_TRUE(
            JniHelper::registerStaticMethod(cls, method, sig, [this, result](const std::vector<JniValue>& a) {
                _received = a;
                ++_calls;
                return result;
            }));
    }

    // Holds the arguments of the latest recorded call; a further call overwrites them.
    std::vector<JniValue> _received;
    // Shared by the recorders a test registers, so tests that loop over cases set it back to zero
    // before each one.
    int _calls = 0;
    size_t _baseRefs = 0;
};

// Written with slashes because the lookup compares names exactly: the dotted spelling of the same
// class is not found.
constexpr const char* kPlatform = "a/a/a/platform";

// One triple is registered and then asked for with small changes: a dropped parameter, a change of
// letter case in the method or class, dots for slashes. The last row names a class that was not
// registered.
TEST_F(JniBridgeTest, LookupFindsOnlyTheExactTriple)
{
    registerRecorder(kPlatform, "getIntForKey", "(Ljava/lang/String;I)I");
    struct Case
    {
        const char* cls;
        const char* method;
        const char* sig;
        bool found;
    };
    const Case cases[] = {
        {kPlatform, "getIntForKey", "(Ljava/lang/String;I)I", true},
        {kPlatform, "getIntForKey", "(Ljava/lang/String;)I", false},
        {kPlatform, "getintforkey", "(Ljava/lang/String;I)I", false},
        {"a/a/a/Platform", "getIntForKey", "(Ljava/lang/String;I)I", false},
        {"a.a.a.platform", "getIntForKey", "(Ljava/lang/String;I)I", false},
        {"com/facebook/appevents/a/AdUtils", "show", "(Ljava/lang/String;)V", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.method + c.sig);
        // Cleared per case, since a message left by an earlier miss would break the check that a
        // successful lookup logs nothing, or could satisfy a later search.
        lines.clear();
        JniMethodInfo t;
        bool found = JniHelper::getStaticMethodInfo(t, c.cls, c.method, c.sig);
        EXPECT_EQ(found, c.found);
        // The env is filled in whether or not the method was found, while the class and method ids
        // stay null on a miss.
        EXPECT_EQ(t.env, JniHelper::getEnv());
        if (found) {
            ASSERT_NE(t.classID, nullptr);
            ASSERT_NE(t.methodID, nullptr);
            EXPECT_EQ(t.classID->name, c.cls);
            EXPECT_TRUE(lines.empty());
            // A successful lookup hands its caller a local reference to the class. Without this
            // delete, the count in TearDown would be one too high.
            t.env->DeleteLocalRef(t.classID);
        } else {
            EXPECT_EQ(t.classID, nullptr);
            EXPECT_EQ(t.methodID, nullptr);
            EXPECT_TRUE(logged({c.cls, c.method, c.sig})) << "the error names class, method and signature";
        }
    }
    JniMethodInfo t;
    // A null class name gives a plain false rather than a crash.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(t, nullptr, "m", "()V"));
}

// Nothing is registered, so each helper fails its lookup and returns the zero value of its type.
// The logged signature shows what the helper derived from its arguments: "k" and -2 in an int call
// give (Ljava/lang/String;I)I.
TEST_F(JniBridgeTest, MissingMethodGivesDefaultsAndLogs)
{
    struct Case
    {
        const char* name;
        std::function<JniValue()> call;
        JniValue expected;
        const char* signature;
    };
    const Case cases[] = {
        {"void",
         [] {
             JniHelper::callStaticVoidMethod(kPlatform, "m", std::string("x"));
             return JniValue();
         },
         JniValue(), "(Ljava/lang/String;)V"},
        {"bool", [] { return JniValue(JniHelper::callStaticBooleanMethod(kPlatform, "m")); }, JniValue(false),
         "()Z"},
        {"int", [] { return JniValue(JniHelper::callStaticIntMethod(kPlatform, "m", "k", -2)); }, JniValue(0),
         "(Ljava/lang/String;I)I"},
        {"long", [] { return JniValue(JniHelper::callStaticLongMethod(kPlatform, "m", "k")); }, JniValue(0),
         "(Ljava/lang/String;)J"},
        {"float", [] { return JniValue(JniHelper::callStaticFloatMethod(kPlatform, "m", 1.5f)); },
         JniValue(0.0), "(F)F"},
        {"string", [] { return JniValue(JniHelper::callStaticStringMethod(kPlatform, "m")); }, JniValue(""),
         "()Ljava/lang/String;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_TRUE(logged({kPlatform, "m", c.signature}));
    }
    // Calls that found no handler leave no entry in the call log.
    EXPECT_TRUE(JniHelper::callLog().empty());
}

// Goes through the raw env calls, which take their arguments untyped and rely on the signature to
// read them. Each row gives the handler's answer, the arguments the handler should see and the
// result the caller should get.
TEST_F(JniBridgeTest, EachCallKindPassesArgumentsAndResults)
{
    struct Case
    {
        const char* sig;
        JniValue answer;
        std::function<JniValue(JNIEnv*, jclass, jmethodID)> call;
        std::vector<JniValue> expectedArgs;
        JniValue expectedResult;
    };
    JNIEnv* env = JniHelper::getEnv();
    const Case cases[] = {
        {"(Ljava/lang/String;I)V",
         {},
         [&](JNIEnv* e, jclass c, jmethodID m) {
             // The caller owns the string reference it creates and deletes it after the call; the
             // handler receives the text, not the reference.
             jstring k = e->NewStringUTF("key");
             e->CallStaticVoidMethod(c, m, k, 7);
             e->DeleteLocalRef(k);
             return JniValue();
         },
         {"key", 7},
         {}},
        {"(IF)V",
         {},
         [](JNIEnv* e, jclass c, jmethodID m) {
             // The handler sees the float widened to a double, about 0.10000000149, so the
             // expected value is cast from 0.1f; a plain 0.1 would not compare equal.
             e->CallStaticVoidMethod(c, m, 3, 0.1f);
             return JniValue();
         },
         {3, static_cast<double>(0.1f)},
         {}},
        {"(IIII)V",
         {},
         [](JNIEnv* e, jclass c, jmethodID m) {
             e->CallStaticVoidMethod(c, m, 1, 2, 3, 4);
             return JniValue();
         },
         {1, 2, 3, 4},
         {}},
        // An int parameter carries only the low 32 bits.
        {"(I)V",
         {},
         [](JNIEnv* e, jclass c, jmethodID m) {
             // The value is 8589934597; dropping the bits above the low 32 removes 2^33 and leaves
             // 5.
             e->CallStaticVoidMethod(c, m, (int64_t{1} << 33) + 5);
             return JniValue();
         },
         {5},
         {}},
        {"(Z)Z",
         true,
         [](JNIEnv* e, jclass c, jmethodID m) {
             return JniValue(e->CallStaticBooleanMethod(c, m, true) == JNI_TRUE);
         },
         {true},
         true},
        // Only a true answer reads as true.
        {"()Z",
         JniValue(),
         [](JNIEnv* e, jclass c, jmethodID m) {
             // The handler answers with an empty value here, which has to come back as false.
             return JniValue(e->CallStaticBooleanMethod(c, m) == JNI_TRUE);
         },
         {},
         false},
        {"(Ljava/lang/String;I)I",
         42,
         [](JNIEnv* e, jclass c, jmethodID m) {
             jstring k = e->NewStringUTF("k");
             jint r = e->CallStaticIntMethod(c, m, k, -2);
             e->DeleteLocalRef(k);
             return JniValue(r);
         },
         {"k", -2},
         42},
        {"(J)J",
         int64_t{1} << 40,
         [](JNIEnv* e, jclass c, jmethodID m) {
             // Both numbers need more than 32 bits, -2^35 going in and 2^40 coming back, so a cut
             // to int in either direction would show.
             return JniValue(e->CallStaticLongMethod(c, m, int64_t{-1} << 35));
         },
         {int64_t{-1} << 35},
         int64_t{1} << 40},
        {"(F)F",
         1.25,
         [](JNIEnv* e, jclass c, jmethodID m) { return JniValue(e->CallStaticFloatMethod(c, m, 2.5f)); },
         {2.5},
         1.25},
        {"(D)D",
         0.1,
         [](JNIEnv* e, jclass c, jmethodID m) { return JniValue(e->CallStaticDoubleMethod(c, m, 0.2)); },
         {0.2},
         0.1},
        {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;F)V",
         {},
         [](JNIEnv* e, jclass c, jmethodID m) {
             jstring a = e->NewStringUTF("net"), b = e->NewStringUTF("fmt");
             // A null string argument is accepted and reaches the handler as a default-constructed
             // JniValue, in its proper position between the others.
             e->CallStaticVoidMethod(c, m, a, b, nullptr, 0.5f);
             e->DeleteLocalRef(a);
             e->DeleteLocalRef(b);
             return JniValue();
         },
         {"net", "fmt", JniValue(), 0.5},
         {}},
        {"()Ljava/lang/String;",
         "héllo, 世界",
         [](JNIEnv* e, jclass c, jmethodID m) {
             // The returned string is a new local reference owned by the caller, so its text is
             // copied out before the reference is deleted.
             jstring s = e->CallStaticObjectMethod(c, m);
             std::string text = JniHelper::jstring2string(s);
             e->DeleteLocalRef(s);
             return JniValue(text);
         },
         {},
         "héllo, 世界"},
        {"()Ljava/lang/String;",
         JniValue(),
         [](JNIEnv* e, jclass c, jmethodID m) {
             // An empty answer from a string method becomes a null reference, which leaves nothing
             // to delete.
             return JniValue(e->CallStaticObjectMethod(c, m) == nullptr);
         },
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sig);
        // Each row registers the same method name, and the last two even share a signature, so the
        // registry is emptied to keep an earlier answer from being used.
        JniHelper::clearRegistry();
        registerRecorder(kPlatform, "m", c.sig, c.answer);
        _calls = 0;
        JniMethodInfo t;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(t, kPlatform, "m", c.sig));
        EXPECT_EQ(c.call(env, t.classID, t.methodID), c.expectedResult);
        env->DeleteLocalRef(t.classID);
        EXPECT_EQ(_calls, 1);
        EXPECT_EQ(_received, c.expectedArgs);
    }
}

TEST_F(JniBridgeTest, CallLogRendersClassMethodSignatureAndArguments)
{
    registerRecorder(kPlatform, "setStringForKey", "(Ljava/lang/String;Ljava/lang/String;)V");
    registerRecorder(kPlatform, "EventUserAdWorthEventAllIn1", "(IF)V");
    JniHelper::callStaticVoidMethod(kPlatform, "setStringForKey", "k", std::string("say \"hi\""));
    JniHelper::callStaticVoidMethod(kPlatform, "EventUserAdWorthEventAllIn1", 3, 0.5f);
    // An entry is class, dot, method, signature, then the arguments in brackets. Strings are
    // quoted with inner quotes escaped, so the text say "hi" is logged as "say \"hi\"", while
    // numbers stay bare: 3 and 0.5.
    const std::vector<std::string> expected = {
        "a/a/a/platform.setStringForKey(Ljava/lang/String;Ljava/lang/String;)V(\"k\", \"say \\\"hi\\\"\")",
        "a/a/a/platform.EventUserAdWorthEventAllIn1(IF)V(3, 0.5)",
    };
    EXPECT_EQ(JniHelper::callLog(), expected);
    JniHelper::clearCallLog();
    EXPECT_TRUE(JniHelper::callLog().empty());
}

TEST_F(JniBridgeTest, CallLogStaysBounded)
{
    registerRecorder(kPlatform, "tick", "(I)V");
    // The loop runs one time more than the limit, with arguments from 0 up to the limit itself, so
    // at least one old entry has to make room.
    for (int i = 0; i <= static_cast<int>(JniHelper::kCallLogLimit); ++i) {
        JniHelper::callStaticVoidMethod(kPlatform, "tick", i);
    }
    auto log = JniHelper::callLog();
    // Just an upper bound is checked, which leaves the bridge free to drop several old entries at
    // once. The newest entry must survive, and its argument equals the limit.
    EXPECT_LE(log.size(), JniHelper::kCallLogLimit);
    EXPECT_EQ(log.back(), "a/a/a/platform.tick(I)V(" + std::to_string(JniHelper::kCallLogLimit) + ")");
}

// Each method is registered with the signature its helper should build: both char pointers and
// std::string become Ljava/lang/String;, int I, int64_t J, bool Z, float F and double D. The
// return letter comes from the helper that is called.
TEST_F(JniBridgeTest, ConvenienceCallsBuildTheSignatureFromArgumentTypes)
{
    registerRecorder(kPlatform, "v", "()V");
    registerRecorder(kPlatform, "z", "(Ljava/lang/String;)Z", true);
    registerRecorder(kPlatform, "i", "(Ljava/lang/String;I)I", 9);
    // 5000000000 is above 2^32, so a result cut to 32 bits would come back as 705032704.
    registerRecorder(kPlatform, "j", "(Ljava/lang/String;)J", int64_t{5000000000});
    registerRecorder(kPlatform, "f", "(IF)F", 0.75);
    registerRecorder(kPlatform, "d", "(D)D", 2.5);
    registerRecorder(kPlatform, "s", "(ZJ)Ljava/lang/String;", "text");
    struct Case
    {
        const char* name;
        std::function<JniValue()> call;
        JniValue expected;
    };
    const Case cases[] = {
        {"v",
         [] {
             JniHelper::callStaticVoidMethod(kPlatform, "v");
             return JniValue();
         },
         {}},
        {"z", [] { return JniValue(JniHelper::callStaticBooleanMethod(kPlatform, "z", std::string("a"))); },
         true},
        {"i", [] { return JniValue(JniHelper::callStaticIntMethod(kPlatform, "i", "a", 1)); }, 9},
        {"j", [] { return JniValue(JniHelper::callStaticLongMethod(kPlatform, "j", "a")); },
         int64_t{5000000000}},
        {"f", [] { return JniValue(JniHelper::callStaticFloatMethod(kPlatform, "f", 1, 2.0f)); }, 0.75},
        {"d", [] { return JniValue(JniHelper::callStaticDoubleMethod(kPlatform, "d", 1.0)); }, 2.5},
        {"s", [] { return JniValue(JniHelper::callStaticStringMethod(kPlatform, "s", true, int64_t{7})); },
         "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        _calls = 0;
        EXPECT_EQ(c.call(), c.expected);
        // A signature that differs in one letter would miss the recorder and leave the count at 0,
        // even where the default result happened to match.
        EXPECT_EQ(_calls, 1) << "signature built differently from the registered one";
        // These helpers create class, argument and result references on their own, and the caller
        // never sees them, so the count must be back at its start after each call.
        EXPECT_EQ(JniHelper::liveLocalRefCount(), _baseRefs) << "class, argument or result reference kept";
    }
}

// The lookup succeeds in each row and the refusal comes at the call itself, where arguments,
// return type and method id are checked before the handler runs. Argument numbers in the messages
// start at 1.
TEST_F(JniBridgeTest, MismatchedCallsAreRejectedWithDefaults)
{
    struct Case
    {
        const char* name;
        const char* sig;
        std::function<JniValue(JNIEnv*, jclass, jmethodID)> call;
        const char* logPart;
    };
    const Case cases[] = {
        {"too few arguments", "(II)I",
         [](JNIEnv* e, jclass c, jmethodID m) { return JniValue(e->CallStaticIntMethod(c, m, 1)); },
         "1 arguments"},
        {"float for int", "(I)I",
         [](JNIEnv* e, jclass c, jmethodID m) { return JniValue(e->CallStaticIntMethod(c, m, 1.5)); },
         "argument 1"},
        {"int for string", "(Ljava/lang/String;)I",
         [](JNIEnv* e, jclass c, jmethodID m) { return JniValue(e->CallStaticIntMethod(c, m, 3)); },
         "argument 1"},
        {"int call of a void method", "()V",
         [](JNIEnv* e, jclass c, jmethodID m) { return JniValue(e->CallStaticIntMethod(c, m)); },
         "returning 'I'"},
        {"null method id", "()I",
         [](JNIEnv* e, jclass c, jmethodID) { return JniValue(e->CallStaticIntMethod(c, nullptr)); },
         "invalid method id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JniHelper::clearRegistry();
        // The recorder would answer 5, so a result of 0 shows that the default was returned
        // instead of the handler's value.
        registerRecorder(kPlatform, "m", c.sig, 5);
        _calls = 0;
        lines.clear();
        JniMethodInfo t;
        ASSERT_TRUE(JniHelper::getStaticMethodInfo(t, kPlatform, "m", c.sig));
        EXPECT_EQ(c.call(t.env, t.classID, t.methodID), JniValue(0));
        t.env->DeleteLocalRef(t.classID);
        EXPECT_EQ(_calls, 0);
        EXPECT_TRUE(logged({c.logPart}));
    }
}

// A method id stays usable after its handler is gone: the call returns the default and logs the
// triple instead of reaching freed data. Callers that cache ids therefore survive an unregister.
TEST_F(JniBridgeTest, StaleMethodIdAfterUnregisterGivesDefault)
{
    registerRecorder(kPlatform, "getAppVersion", "()I", 12);
    JniMethodInfo t;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(t, kPlatform, "getAppVersion", "()I"));
    JniHelper::unregisterStaticMethod(kPlatform, "getAppVersion", "()I");
    EXPECT_EQ(t.env->CallStaticIntMethod(t.classID, t.methodID), 0);
    t.env->DeleteLocalRef(t.classID);
    EXPECT_EQ(_calls, 0);
    EXPECT_TRUE(logged({kPlatform, "getAppVersion", "()I"}));

    // Registering again revives the same id.
    registerRecorder(kPlatform, "getAppVersion", "()I", 13);
    // The class reference was deleted above, so null is passed; the method id alone is enough to
    // find the handler.
    EXPECT_EQ(t.env->CallStaticIntMethod(nullptr, t.methodID), 13);
}

TEST_F(JniBridgeTest, RegistrationRejectsMalformedSignatures)
{
    struct Case
    {
        const char* sig;
        bool ok;
    };
    // Arrays are accepted as parameter and as return type. Among the refused forms are a class
    // name without its closing semicolon, an empty class name, V as a parameter, two return types
    // and an array mark with no element type.
    const Case cases[] = {
        {"()V", true},   {"([I)V", true},    {"([Ljava/lang/String;)[B", true},
        {"", false},     {"()", false},      {"(I", false},
        {"I)V", false},  {"(Lfoo)V", false}, {"(L;)V", false},
        {"(X)V", false}, {"()VV", false},    {"(V)V", false},
        {"([)V", false},
    };
    auto handler = [](const std::vector<JniValue>&) { return JniValue(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sig);
        lines.clear();
        EXPECT_EQ(JniHelper::registerStaticMethod(kPlatform, "m", c.sig, handler), c.ok);
        // A rejected signature must log something and an accepted one must log nothing, so
        // emptiness of the log has to equal success.
        EXPECT_EQ(lines.empty(), c.ok);
    }
    // A well-formed signature is not enough: a null handler and an empty class name are refused
    // too.
    EXPECT_FALSE(JniHelper::registerStaticMethod(kPlatform, "m", "()V", nullptr));
    EXPECT_FALSE(JniHelper::registerStaticMethod("", "m", "()V", handler));
}

TEST_F(JniBridgeTest, StringConversion)
{
    JNIEnv* env = JniHelper::getEnv();
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
    EXPECT_EQ(env->NewStringUTF(nullptr), nullptr);

    jstring s = env->NewStringUTF("añb\xE2\x82\xAC");
    // Starts as true so that the false expected below can only have been written by the call.
    jboolean isCopy = JNI_TRUE;
    const char* chars = env->GetStringUTFChars(s, &isCopy);
    EXPECT_STREQ(chars, "añb€");
    EXPECT_EQ(isCopy, JNI_FALSE);
    env->ReleaseStringUTFChars(s, chars);
    EXPECT_EQ(JniHelper::jstring2string(s), "añb€");
    env->DeleteLocalRef(s);

    // A null or already deleted reference reads as "" with a logged error, not a crash.
    lines.clear();
    EXPECT_STREQ(env->GetStringUTFChars(nullptr, nullptr), "");
    EXPECT_EQ(JniHelper::jstring2string(s), "");
    // The second delete of the same reference logs the third error, after the null read and the
    // read of the deleted string. Deleting null, further down, adds none, so the count stays at 3.
    env->DeleteLocalRef(s);
    EXPECT_EQ(lines.size(), 3u);
    env->DeleteLocalRef(nullptr);
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(JniBridgeTest, LocalReferencesLiveUntilDeletedOrOutermostFrameEnds)
{
    JNIEnv* env = JniHelper::getEnv();
    jstring outside = env->NewStringUTF("outside");
    {
        // Frames nest, but the inner one frees nothing when it ends: outside, a and b are then all
        // alive, which is the start count plus 3.
        JniHelper::LocalFrame outer;
        jstring a = env->NewStringUTF("a");
        {
            JniHelper::LocalFrame inner;
            jstring b = env->NewStringUTF("b");
            (void)b;
        }
        // Still alive: only the outermost frame frees.
        EXPECT_EQ(JniHelper::liveLocalRefCount(), _baseRefs + 3);
        EXPECT_EQ(JniHelper::jstring2string(a), "a");
        jstring c = env->NewStringUTF("c");
        // An explicit delete takes effect at once inside a frame, so c leaves the count unchanged.
        env->DeleteLocalRef(c);
        EXPECT_EQ(JniHelper::liveLocalRefCount(), _baseRefs + 3);
    }
    // The end of the outer frame frees a and b. The string made before the frame was opened is not
    // touched and has to be deleted by hand.
    EXPECT_EQ(JniHelper::liveLocalRefCount(), _baseRefs + 1);
    EXPECT_EQ(JniHelper::jstring2string(outside), "outside");
    env->DeleteLocalRef(outside);

    {
        // The argument strings are created inside the call expression and have no names to delete
        // them by, so the frame has to release them.
        JniHelper::LocalFrame frame;
        Java_test_Bridge_nativeReceive(env, nullptr, env->NewStringUTF("NetworkOnChange"),
                                       env->NewStringUTF("{}"));
    }
    EXPECT_EQ(exportReceived, (std::vector<std::string>{"NetworkOnChange", "{}"}));
}

// The handler removes its own registration in mid-call, so the bridge must keep the running
// function alive until it returns. The first call still delivers 1; the second finds no handler
// and gets the default 0.
TEST_F(JniBridgeTest, HandlerMayUnregisterItselfWhileRunning)
{
    ASSERT_TRUE(JniHelper::registerStaticMethod(kPlatform, "once", "()I", [](const std::vector<JniValue>&) {
        JniHelper::unregisterStaticMethod(kPlatform, "once", "()I");
        return JniValue(1);
    }));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kPlatform, "once"), 1);
    EXPECT_EQ(JniHelper::callStaticIntMethod(kPlatform, "once"), 0);
}

} // namespace
