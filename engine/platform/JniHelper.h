#pragma once

// The bridge by which native code calls static methods of the "Java" side. On
// the desktop the Java side is a table of C++ handlers registered under the
// exact (class, method, signature) strings the phone build would look up.
// Everything here runs on the main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// ---- JNI-shaped types (global, as the phone headers declare them) ----

typedef unsigned char jboolean;
typedef int32_t jint;
typedef int64_t jlong;
typedef float jfloat;
typedef double jdouble;

#define JNI_FALSE 0
#define JNI_TRUE 1
#define JNIEXPORT __attribute__((visibility("default")))
#define JNICALL

struct _jobject
{
    virtual ~_jobject() = default;
};
struct _jstring : _jobject
{
    std::string utf;
};
struct _jclass : _jobject
{
    std::string name;
};
struct _jmethodID;

typedef _jobject* jobject;
typedef _jstring* jstring;
typedef _jclass* jclass;
typedef _jmethodID* jmethodID;

namespace fenmo2d {

class JniHelper;

// One argument or result crossing the bridge: null, bool, integer (int and
// long), floating (float and double) or text.
class JniValue
{
  public:
    enum class Kind
    {
        Null,
        Bool,
        Int,
        Double,
        String
    };

    JniValue() = default;
    JniValue(std::nullptr_t) {}
    JniValue(bool v) : _v(v) {}
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) JniValue(T v) : _v(static_cast<int64_t>(v)) {}
    template <typename T>
    requires std::is_floating_point_v<T> JniValue(T v) : _v(static_cast<double>(v)) {}
    JniValue(const char* s);
    JniValue(std::string s) : _v(std::move(s)) {}

    Kind kind() const { return static_cast<Kind>(_v.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    // The accessors convert between numeric kinds; a text or null reads as 0 / false / "".
    bool asBool() const;
    int32_t asInt() const { return static_cast<int32_t>(asLong()); }
    int64_t asLong() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    double asDouble() const;
    std::string asString() const;
    // Text for the call log: strings quoted, null as "null".
    std::string render() const;

    bool operator==(const JniValue& o) const { return _v == o._v; }

  private:
    std::variant<std::monostate, bool, int64_t, double, std::string> _v;
};

// A Java-side static method: receives the arguments in signature order and
// returns the result (null for "V").
using JniHandler = std::function<JniValue(const std::vector<JniValue>& args)>;

namespace jni_detail {

template <typename> inline constexpr bool dependentFalse = false;

// An argument as the native caller passed it, before the signature gives it a type.
struct RawArg
{
    enum class Kind
    {
        Integer,
        Floating,
        Boolean,
        Object
    } kind;
    int64_t i = 0;
    double d = 0.0;
    jobject o = nullptr;
};

template <typename T> RawArg toRaw(T v)
{
    if constexpr (std::is_same_v<T, bool>) {
        return {RawArg::Kind::Boolean, v ? 1 : 0, 0.0, nullptr};
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return {RawArg::Kind::Integer, static_cast<int64_t>(v), 0.0, nullptr};
    } else if constexpr (std::is_floating_point_v<T>) {
        return {RawArg::Kind::Floating, 0, static_cast<double>(v), nullptr};
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return {RawArg::Kind::Object, 0, 0.0, nullptr};
    } else if constexpr (std::is_convertible_v<T, jobject>) {
        return {RawArg::Kind::Object, 0, 0.0, static_cast<jobject>(v)};
    } else {
        static_assert(dependentFalse<T>, "JNI arguments are numbers, bools or jobject/jstring references");
    }
}

// The signature code of a convenience-call argument.
template <typename T> constexpr const char* typeCode()
{
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return "Z";
    } else if constexpr (std::is_same_v<U, int>) {
        return "I";
    } else if constexpr (std::is_same_v<U, long> || std::is_same_v<U, long long>) {
        return "J";
    } else if constexpr (std::is_same_v<U, float>) {
        return "F";
    } else if constexpr (std::is_same_v<U, double>) {
        return "D";
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, const char*> ||
                         std::is_same_v<U, char*>) {
        return "Ljava/lang/String;";
    } else {
        static_assert(dependentFalse<T>, "no signature code for this argument type");
    }
}

} // namespace jni_detail

} // namespace fenmo2d

// The environment of the main thread: creates and frees local references and
// dispatches static calls to the registered handlers. Obtained from
// JniHelper::getEnv() or JniMethodInfo::env.
struct JNIEnv
{
    template <typename... Args> void CallStaticVoidMethod(jclass c, jmethodID m, Args... args)
    {
        callStatic(c, m, 'V', {fenmo2d::jni_detail::toRaw(args)...});
    }
    template <typename... Args> jboolean CallStaticBooleanMethod(jclass c, jmethodID m, Args... args)
    {
        return callStatic(c, m, 'Z', {fenmo2d::jni_detail::toRaw(args)...}).asBool() ? JNI_TRUE : JNI_FALSE;
    }
    template <typename... Args> jint CallStaticIntMethod(jclass c, jmethodID m, Args... args)
    {
        return callStatic(c, m, 'I', {fenmo2d::jni_detail::toRaw(args)...}).asInt();
    }
    template <typename... Args> jlong CallStaticLongMethod(jclass c, jmethodID m, Args... args)
    {
        return callStatic(c, m, 'J', {fenmo2d::jni_detail::toRaw(args)...}).asLong();
    }
    template <typename... Args> jfloat CallStaticFloatMethod(jclass c, jmethodID m, Args... args)
    {
        return callStatic(c, m, 'F', {fenmo2d::jni_detail::toRaw(args)...}).asFloat();
    }
    template <typename... Args> jdouble CallStaticDoubleMethod(jclass c, jmethodID m, Args... args)
    {
        return callStatic(c, m, 'D', {fenmo2d::jni_detail::toRaw(args)...}).asDouble();
    }
    // Returns a new local string reference, or null when the Java side answered null.
    template <typename... Args> jstring CallStaticObjectMethod(jclass c, jmethodID m, Args... args)
    {
        fenmo2d::JniValue r = callStatic(c, m, 'L', {fenmo2d::jni_detail::toRaw(args)...});
        return r.kind() == fenmo2d::JniValue::Kind::String ? NewStringUTF(r.asString().c_str()) : nullptr;
    }

    // A new local string reference holding a copy of the text (null gives null).
    jstring NewStringUTF(const char* utf);
    // The string's UTF-8 bytes, valid until the reference is deleted; "" for a null or dead reference.
    const char* GetStringUTFChars(jstring s, jboolean* isCopy);
    void ReleaseStringUTFChars(jstring s, const char* chars);
    // Frees a local reference now; null is ignored, an unknown reference is logged.
    void DeleteLocalRef(jobject obj);

  private:
    friend class fenmo2d::JniHelper;
    JNIEnv() = default;
    JNIEnv(const JNIEnv&) = delete;
    JNIEnv& operator=(const JNIEnv&) = delete;

    fenmo2d::JniValue callStatic(jclass c, jmethodID m, char returnCode,
                                 const std::vector<fenmo2d::jni_detail::RawArg>& args);
};

namespace fenmo2d {

struct JniMethodInfo
{
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper
{
  public:
    // Most local references alive at once before a warning (the phone's table is this small).
    static constexpr size_t kLocalRefWarnLimit = 512;
    // Oldest call-log lines are dropped past this many.
    static constexpr size_t kCallLogLimit = 4096;

    // The environment of the main thread.
    static JNIEnv* getEnv();

    // Finds the static method registered under exactly this triple. On success the
    // info holds the env, a local class reference (delete it after the call) and the
    // method id; otherwise logs class, method and signature and returns false.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    // Whether a static method is registered under exactly this triple; logs nothing.
    static bool hasStaticMethod(const std::string& className, const std::string& methodName,
                                const std::string& signature);

    // The text of a Java string; "" for null.
    static std::string jstring2string(jstring s);

    // Installs the handler for a triple (replacing any earlier one); false and a log on
    // a malformed signature or an empty handler.
    static bool registerStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, JniHandler handler);
    static void unregisterStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature);
    // Drops every handler and the call log. Method ids already handed out stay valid
    // but their calls now find no handler.
    static void clearRegistry();

    // Every call that reached a handler, as "class.method(signature)ret(arg, ...)".
    static std::vector<std::string> callLog();
    static void clearCallLog();

    static size_t liveLocalRefCount();

    // Marks a call from the Java side into native code (a native export). Local
    // references created while one is open are freed when the outermost one ends.
    class LocalFrame
    {
      public:
        LocalFrame();
        ~LocalFrame();
        LocalFrame(const LocalFrame&) = delete;
        LocalFrame& operator=(const LocalFrame&) = delete;
    };

    // Convenience calls: the signature is built from the argument types (bool Z,
    // int I, long J, float F, double D, text Ljava/lang/String;) and the result kind.
    // Text arguments become local strings freed after the call; a missing method
    // gives the default result (nothing, false, 0 or "").
    template <typename... Ts>
    static void callStaticVoidMethod(const std::string& className, const std::string& methodName, Ts... xs)
    {
        call<'V'>(className, methodName, xs...);
    }
    template <typename... Ts>
    static bool callStaticBooleanMethod(const std::string& className, const std::string& methodName, Ts... xs)
    {
        return call<'Z'>(className, methodName, xs...).asBool();
    }
    template <typename... Ts>
    static int callStaticIntMethod(const std::string& className, const std::string& methodName, Ts... xs)
    {
        return call<'I'>(className, methodName, xs...).asInt();
    }
    template <typename... Ts>
    static int64_t callStaticLongMethod(const std::string& className, const std::string& methodName, Ts... xs)
    {
        return call<'J'>(className, methodName, xs...).asLong();
    }
    template <typename... Ts>
    static float callStaticFloatMethod(const std::string& className, const std::string& methodName, Ts... xs)
    {
        return call<'F'>(className, methodName, xs...).asFloat();
    }
    template <typename... Ts>
    static double callStaticDoubleMethod(const std::string& className, const std::string& methodName,
                                         Ts... xs)
    {
        return call<'D'>(className, methodName, xs...).asDouble();
    }
    template <typename... Ts>
    static std::string callStaticStringMethod(const std::string& className, const std::string& methodName,
                                              Ts... xs)
    {
        return call<'L'>(className, methodName, xs...).asString();
    }

  private:
    template <typename T> static auto toJava(JNIEnv* env, std::vector<jobject>& refs, const T& x)
    {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, std::string>) {
            jstring s = env->NewStringUTF(x.c_str());
            refs.push_back(s);
            return s;
        } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
            jstring s = env->NewStringUTF(x ? x : "");
            refs.push_back(s);
            return s;
        } else {
            return x;
        }
    }

    template <char Ret, typename... Ts>
    static JniValue call(const std::string& className, const std::string& methodName, const Ts&... xs)
    {
        std::string signature = "(";
        ((signature += jni_detail::typeCode<Ts>()), ...);
        signature += ')';
        signature += Ret == 'L' ? "Ljava/lang/String;" : std::string(1, Ret);
        JniMethodInfo t;
        if (!getStaticMethodInfo(t, className.c_str(), methodName.c_str(), signature.c_str())) return {};
        std::vector<jobject> refs;
        JniValue result;
        if constexpr (Ret == 'V') {
            t.env->CallStaticVoidMethod(t.classID, t.methodID, toJava(t.env, refs, xs)...);
        } else if constexpr (Ret == 'Z') {
            result =
                t.env->CallStaticBooleanMethod(t.classID, t.methodID, toJava(t.env, refs, xs)...) == JNI_TRUE;
        } else if constexpr (Ret == 'I') {
            result = t.env->CallStaticIntMethod(t.classID, t.methodID, toJava(t.env, refs, xs)...);
        } else if constexpr (Ret == 'J') {
            result = t.env->CallStaticLongMethod(t.classID, t.methodID, toJava(t.env, refs, xs)...);
        } else if constexpr (Ret == 'F') {
            result = t.env->CallStaticFloatMethod(t.classID, t.methodID, toJava(t.env, refs, xs)...);
        } else if constexpr (Ret == 'D') {
            result = t.env->CallStaticDoubleMethod(t.classID, t.methodID, toJava(t.env, refs, xs)...);
        } else {
            jstring s = t.env->CallStaticObjectMethod(t.classID, t.methodID, toJava(t.env, refs, xs)...);
            result = jstring2string(s);
            refs.push_back(s);
        }
        refs.push_back(t.classID);
        for (jobject r : refs)
            t.env->DeleteLocalRef(r);
        return result;
    }
};

} // namespace fenmo2d
