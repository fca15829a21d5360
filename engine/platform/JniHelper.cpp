/*
 * Provides JNI-style static calls in plain C++, with registered handlers standing in for Java
 * methods. A handler is registered under class, method and signature; getStaticMethodInfo() turns
 * that triple into an interned method id and a new class reference, and JNIEnv::callStatic()
 * checks the arguments against the id, logs the call and runs the handler. Handlers, ids and the
 * call log live in one process-wide Registry, and live references in one LocalRefs. Neither takes
 * a lock, so calls must not overlap between threads. Failed lookups and calls are logged and yield
 * false or a null value.
 */
#include "platform/JniHelper.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/Log.h"

// A method id: the triple it was looked up under and its parsed signature.
// Ids are interned for the life of the process so a stale one stays readable.
struct _jmethodID
{
    std::string className;
    std::string methodName;
    std::string signature;
    std::string params; // one code per parameter: Z B C S I J F D, 'L' for objects, '[' for arrays
    // Uses the same codes as params, plus 'V' for void.
    char ret = 'V';
};

namespace fenmo2d {

namespace {

struct ParsedSignature
{
    std::string params;
    char ret = 'V';
};

// Reads one field type at s[i]; returns its code and advances i, or 0 when malformed.
char readType(const std::string& s, size_t& i, bool allowVoid)
{
    // Running off the end counts as malformed, which also catches a missing return type and a bare
    // "[".
    if (i >= s.size()) return 0;
    char c = s[i];
    switch (c) {
    case 'Z':
    case 'B':
    case 'C':
    case 'S':
    case 'I':
    case 'J':
    case 'F':
    case 'D':
        ++i;
        return c;
    case 'V':
        if (!allowVoid) return 0;
        ++i;
        return c;
    case 'L': {
        size_t end = s.find(';', i);
        // Refuses a class name with no closing semicolon and the empty name "L;".
        if (end == std::string::npos || end == i + 1) return 0;
        i = end + 1;
        return 'L';
    }
    case '[': {
        // All dimensions collapse into one '[' code, and the element type is read only to validate
        // it. "[[I" moves i by three; "[V" fails because void is not allowed there.
        while (i < s.size() && s[i] == '[')
            ++i;
        if (readType(s, i, false) == 0) return 0;
        return '[';
    }
    default:
        return 0;
    }
}

// Accepts a signature only when it is used up to the last character. "(ILjava/lang/String;[F)V"
// gives params "IL[" and ret 'V'; the same text with anything after the V is refused.
std::optional<ParsedSignature> parseSignature(const std::string& s)
{
    if (s.empty() || s[0] != '(') return std::nullopt;
    ParsedSignature out;
    size_t i = 1;
    while (i < s.size() && s[i] != ')') {
        char c = readType(s, i, false);
        if (c == 0) return std::nullopt;
        out.params += c;
    }
    // The loop also stops at the end of the text, which here means that the closing parenthesis
    // never came.
    if (i >= s.size()) return std::nullopt;
    ++i;
    out.ret = readType(s, i, true);
    if (out.ret == 0 || i != s.size()) return std::nullopt;
    return out;
}

// The newlines keep the parts apart, so class "ab" with method "c" cannot collide with class "a"
// and method "bc".
std::string makeKey(const std::string& c, const std::string& m, const std::string& sig)
{
    return c + '\n' + m + '\n' + sig;
}

// ids owns the method ids by key, while idSet holds the same pointers so that callStatic() can
// test one without dereferencing it. Both only grow; handlers come and go separately.
struct Registry
{
    std::unordered_map<std::string, JniHandler> handlers;
    std::unordered_map<std::string, std::unique_ptr<_jmethodID>> ids;
    std::unordered_set<const _jmethodID*> idSet;
    std::vector<std::string> callLog;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Owns every object handed out as a local reference. Erasing an entry from `live` destroys the
// object, so raw pointers to it are dead from then on.
struct LocalRefs
{
    std::unordered_map<const _jobject*, std::unique_ptr<_jobject>> live;
    // References created while a frame is open; freed when the outermost frame ends.
    std::vector<const _jobject*> framed;
    int frameDepth = 0;
    // Limits the warning to one until an outermost frame ends and resets it.
    bool warned = false;

    template <typename T> T* add(std::unique_ptr<T> obj)
    {
        // Taken before the move below, which leaves `obj` empty.
        T* raw = obj.get();
        live.emplace(raw, std::move(obj));
        if (frameDepth > 0) framed.push_back(raw);
        if (live.size() > JniHelper::kLocalRefWarnLimit && !warned) {
            warned = true;
            logWarning("JNIEnv: more than %zu local references alive; some are never deleted",
                       JniHelper::kLocalRefWarnLimit);
        }
        return raw;
    }
    bool isLive(const _jobject* obj) const { return live.count(obj) != 0; }
    void endOutermostFrame()
    {
        // A reference already removed by DeleteLocalRef may still be listed here; erasing a
        // missing key does nothing.
        for (const _jobject* obj : framed)
            live.erase(obj);
        framed.clear();
        warned = false;
    }
};

LocalRefs& localRefs()
{
    static LocalRefs r;
    return r;
}

// The text of a live string reference; null for null, dead or non-string references.
const _jstring* liveString(jobject obj, const char* what)
{
    if (!obj) return nullptr;
    // The liveness test only compares addresses and has to come before the dynamic_cast, which
    // would read a destroyed object if the reference were dead.
    if (!localRefs().isLive(obj)) {
        logWarning("JNIEnv: %s: %p is not a live local reference", what, static_cast<const void*>(obj));
        return nullptr;
    }
    return dynamic_cast<const _jstring*>(obj);
}

// Object-returning calls also serve methods that return arrays; all other codes must match
// exactly.
bool returnMatches(char expected, char ret)
{
    if (expected == 'L') return ret == 'L' || ret == '[';
    return expected == ret;
}

// Gives a raw argument the type its signature code asks for; false on a mismatch.
bool coerce(const jni_detail::RawArg& a, char code, JniValue& out)
{
    using K = jni_detail::RawArg::Kind;
    switch (code) {
    case 'Z':
        if (a.kind != K::Boolean && a.kind != K::Integer) return false;
        out = a.i != 0;
        return true;
    case 'B':
    case 'C':
    case 'S':
    case 'J':
        if (a.kind != K::Boolean && a.kind != K::Integer) return false;
        out = a.i;
        return true;
    case 'I':
        if (a.kind != K::Boolean && a.kind != K::Integer) return false;
        // Keeps the low 32 bits, so 4294967297 arrives as 1.
        out = static_cast<int32_t>(a.i);
        return true;
    case 'F':
    case 'D': {
        double v;
        // Integers are accepted for floating parameters, but booleans are not.
        if (a.kind == K::Floating)
            v = a.d;
        else if (a.kind == K::Integer)
            v = static_cast<double>(a.i);
        else
            return false;
        // Going through float gives the handler the precision a Java float would have: 0.1 arrives
        // as about 0.100000001.
        out = code == 'F' ? static_cast<double>(static_cast<float>(v)) : v;
        return true;
    }
    default: // 'L' and '['
        // Only strings carry their content to the handler. Null, dead and non-string references
        // all arrive as a null value, and the call still goes ahead.
        if (a.kind != K::Object) return false;
        if (const _jstring* s = liveString(a.o, "argument"))
            out = s->utf;
        else
            out = JniValue();
        return true;
    }
}

} // namespace

// ---- JniValue ----

JniValue::JniValue(const char* s)
{
    if (s) _v = std::string(s);
}

// Numbers count as true when nonzero. Strings and null are false, even the string "true".
bool JniValue::asBool() const
{
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(_v);
    case Kind::Int:
        return std::get<int64_t>(_v) != 0;
    case Kind::Double:
        return std::get<double>(_v) != 0.0;
    default:
        return false;
    }
}

// Doubles lose their fraction toward zero, so -2.9 gives -2. Strings are not parsed and give 0.
int64_t JniValue::asLong() const
{
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(_v) ? 1 : 0;
    case Kind::Int:
        return std::get<int64_t>(_v);
    case Kind::Double: {
        double d = std::get<double>(_v);
        // Out-of-range conversion is undefined; saturate instead.
        if (!(d == d)) return 0;
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        return static_cast<int64_t>(d);
    }
    default:
        return 0;
    }
}

double JniValue::asDouble() const
{
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(_v) ? 1.0 : 0.0;
    case Kind::Int:
        return static_cast<double>(std::get<int64_t>(_v));
    case Kind::Double:
        return std::get<double>(_v);
    default:
        return 0.0;
    }
}

// Numbers and booleans are not converted; they give an empty string.
std::string JniValue::asString() const
{
    return kind() == Kind::String ? std::get<std::string>(_v) : std::string();
}

// Builds the text of one argument for the call log. Strings are quoted, so the text "null" stays
// distinct from a null value.
std::string JniValue::render() const
{
    char buf[64];
    switch (kind()) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return std::get<bool>(_v) ? "true" : "false";
    case Kind::Int:
        std::snprintf(buf, sizeof buf, "%" PRId64, std::get<int64_t>(_v));
        return buf;
    case Kind::Double:
        // %g keeps six significant digits, so 3.14159265 is shown as 3.14159.
        std::snprintf(buf, sizeof buf, "%g", std::get<double>(_v));
        return buf;
    case Kind::String: {
        std::string out = "\"";
        for (char c : std::get<std::string>(_v)) {
            // Escaping keeps the closing quote unambiguous: a"b is rendered as "a\"b".
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + '"';
    }
    }
    return {};
}

} // namespace fenmo2d

// ---- JNIEnv ----

using fenmo2d::JniValue;
using fenmo2d::log;
using fenmo2d::logWarning;

// The new string is owned by LocalRefs and lives until DeleteLocalRef or, if made inside a
// LocalFrame, until the outermost frame ends.
jstring JNIEnv::NewStringUTF(const char* utf)
{
    if (!utf) return nullptr;
    auto s = std::make_unique<_jstring>();
    s->utf = utf;
    return fenmo2d::localRefs().add(std::move(s));
}

// Never returns null: null, dead and non-string references give "". Otherwise the pointer goes
// into the string object and is valid only as long as that reference lives.
const char* JNIEnv::GetStringUTFChars(jstring s, jboolean* isCopy)
{
    if (isCopy) *isCopy = JNI_FALSE;
    if (!s) {
        log("JNIEnv: GetStringUTFChars on a null string");
        return "";
    }
    const _jstring* live = fenmo2d::liveString(s, "GetStringUTFChars");
    return live ? live->utf.c_str() : "";
}

void JNIEnv::ReleaseStringUTFChars(jstring, const char*)
{
    // The chars point into the string object itself; nothing to free.
}

void JNIEnv::DeleteLocalRef(jobject obj)
{
    if (!obj) return;
    auto& refs = fenmo2d::localRefs();
    // Destroys the object at once, along with any chars obtained from it, even while a frame is
    // open.
    if (refs.live.erase(obj) == 0) {
        logWarning("JNIEnv: DeleteLocalRef of %p, which is not a live local reference",
                   static_cast<const void*>(obj));
    }
}

// Checks run from id to return type, argument count, argument types and handler; the first failure
// returns a null value. Only calls that pass them all reach the call log.
JniValue JNIEnv::callStatic(jclass, jmethodID m, char returnCode,
                            const std::vector<fenmo2d::jni_detail::RawArg>& args)
{
    auto& reg = fenmo2d::registry();
    // The id is looked up by address before any field is read, so an unknown pointer is never
    // dereferenced.
    if (!m || reg.idSet.count(m) == 0) {
        logWarning("JNIEnv: static call with an invalid method id");
        return {};
    }
    if (!fenmo2d::returnMatches(returnCode, m->ret)) {
        log("JNIEnv: %s.%s%s called as returning '%c'", m->className.c_str(), m->methodName.c_str(),
            m->signature.c_str(), returnCode);
        return {};
    }
    if (args.size() != m->params.size()) {
        log("JNIEnv: %s.%s%s called with %zu arguments", m->className.c_str(), m->methodName.c_str(),
            m->signature.c_str(), args.size());
        return {};
    }
    std::vector<JniValue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        // Both vectors have the same length after the check above, so argument i pairs with code
        // i.
        if (!fenmo2d::coerce(args[i], m->params[i], values[i])) {
            logWarning("JNIEnv: %s.%s%s: argument %zu has the wrong type", m->className.c_str(),
                       m->methodName.c_str(), m->signature.c_str(), i + 1);
            return {};
        }
    }
    // An id outlives its handler, so the handler is looked up again on each call. Once
    // unregistered, the id ends up here; registering the same triple again makes it work again.
    auto it = reg.handlers.find(fenmo2d::makeKey(m->className, m->methodName, m->signature));
    if (it == reg.handlers.end()) {
        logWarning("JNIEnv: no Java method for class %s, method %s, signature %s", m->className.c_str(),
                   m->methodName.c_str(), m->signature.c_str());
        return {};
    }

    // Gives lines such as pkg/Foo.bar(II)V(1, 2), with the signature before the actual values.
    std::string line = m->className + '.' + m->methodName + m->signature + '(';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) line += ", ";
        line += values[i].render();
    }
    line += ')';
    if (reg.callLog.size() >= fenmo2d::JniHelper::kCallLogLimit) {
        // Drops the older half in one go, so the cost of shifting the rest is not paid on every
        // call once the log is full.
        reg.callLog.erase(reg.callLog.begin(), reg.callLog.begin() + reg.callLog.size() / 2);
    }
    // Logged before the handler runs, so a call made from inside a handler appears after the one
    // that caused it.
    reg.callLog.push_back(std::move(line));

    // A copy: the handler may re-register or unregister itself.
    fenmo2d::JniHandler handler = it->second;
    return handler(values);
}

// ---- JniHelper ----

namespace fenmo2d {

JNIEnv* JniHelper::getEnv()
{
    static JNIEnv env;
    return &env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature)
{
    // Resetting first means a failed lookup leaves no class or method id from earlier use; only
    // env is set.
    info = JniMethodInfo{};
    info.env = getEnv();
    if (!className || !methodName || !signature) {
        log("JniHelper: static method lookup with a null name (class %s, method %s, signature %s)",
            className ? className : "(null)", methodName ? methodName : "(null)",
            signature ? signature : "(null)");
        return false;
    }
    // The handler must already be registered, because an id is only created for a triple that has
    // one.
    auto& reg = registry();
    std::string key = makeKey(className, methodName, signature);
    if (reg.handlers.count(key) == 0) {
        logWarning("JniHelper: static method not found: class %s, method %s, signature %s", className,
                   methodName, signature);
        return false;
    }
    // Makes an empty entry on first use, filled in below. Later lookups of the same triple return
    // the same id, and its address stays put when the map grows because the entry is a unique_ptr.
    auto& id = reg.ids[key];
    if (!id) {
        // Registration validated the signature, so parsing succeeds here.
        auto parsed = parseSignature(signature);
        id = std::make_unique<_jmethodID>();
        id->className = className;
        id->methodName = methodName;
        id->signature = signature;
        id->params = parsed->params;
        id->ret = parsed->ret;
        reg.idSet.insert(id.get());
    }
    // Each successful lookup creates a new class reference, even for a known id. The caller has to
    // delete it or have a LocalFrame open, or the live references pile up.
    auto cls = std::make_unique<_jclass>();
    cls->name = className;
    info.classID = localRefs().add(std::move(cls));
    info.methodID = id.get();
    return true;
}

bool JniHelper::hasStaticMethod(const std::string& className, const std::string& methodName,
                                const std::string& signature)
{
    return registry().handlers.count(makeKey(className, methodName, signature)) != 0;
}

// Returns a copy, so the text stays usable after the reference is deleted.
std::string JniHelper::jstring2string(jstring s)
{
    if (!s) return {};
    const _jstring* live = liveString(s, "jstring2string");
    return live ? live->utf : std::string();
}

// Registering the same triple again replaces the handler, and ids already handed out then reach
// the new one. The signature check here is what lets getStaticMethodInfo() use its parse result
// unchecked.
bool JniHelper::registerStaticMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature, JniHandler handler)
{
    if (!handler) {
        logWarning("JniHelper: empty handler for class %s, method %s, signature %s", className.c_str(),
                   methodName.c_str(), signature.c_str());
        return false;
    }
    if (className.empty() || methodName.empty() || !parseSignature(signature)) {
        logWarning(
            "JniHelper: cannot register class %s, method %s, signature %s: malformed name or signature",
            className.c_str(), methodName.c_str(), signature.c_str());
        return false;
    }
    registry().handlers[makeKey(className, methodName, signature)] = std::move(handler);
    return true;
}

void JniHelper::unregisterStaticMethod(const std::string& className, const std::string& methodName,
                                       const std::string& signature)
{
    registry().handlers.erase(makeKey(className, methodName, signature));
}

// Leaves the interned ids and the live references alone, so a method id held by a caller can still
// be passed to callStatic().
void JniHelper::clearRegistry()
{
    registry().handlers.clear();
    registry().callLog.clear();
}

std::vector<std::string> JniHelper::callLog()
{
    return registry().callLog;
}

void JniHelper::clearCallLog()
{
    registry().callLog.clear();
}

size_t JniHelper::liveLocalRefCount()
{
    return localRefs().live.size();
}

// Frames only count depth. With two nested frames, the inner one ending takes the depth from 2 to
// 1 and frees nothing; the outer one takes it to 0 and frees the references made since it opened.
JniHelper::LocalFrame::LocalFrame()
{
    ++localRefs().frameDepth;
}

JniHelper::LocalFrame::~LocalFrame()
{
    auto& refs = localRefs();
    if (--refs.frameDepth == 0) refs.endOutermostFrame();
}

} // namespace fenmo2d
