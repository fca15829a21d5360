/*
 * Compiles a scene written as JSON into an OrvFile protobuf message. A first pass collects the
 * sequence names; then fillMessage, fillField and fillSingle recurse through the message
 * descriptors, so the schema decides which keys are accepted, with special forms for values,
 * vectors, easing options and sequence references. Strings met on the way are interned, and the
 * finished table is copied into the file at the end. The passes share the string table, the name
 * map, the nesting depth and the current track type as members. The first error stops the walk and
 * is kept with its JSON path.
 */
#include "SceneCompiler.h"

#include "SceneForm.h"

#include <cfloat>
#include <climits>
#include <cmath>

using nlohmann::json;

namespace scenec {

namespace {

bool isMessage(const google::protobuf::Descriptor* d, const char* name)
{
    return d->full_name() == name;
}

// False when j is not an integer that fits int32.
bool toInt32(const json& j, int& out)
{
    // The JSON library keeps non-negative parsed integers as unsigned, so they are compared as
    // such: read as int64, 18446744073709551615 would turn into -1 and pass. 3000000000 is refused
    // here.
    if (j.is_number_unsigned()) {
        auto value = j.get<uint64_t>();
        if (value > static_cast<uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(value);
        return true;
    }
    if (!j.is_number_integer()) return false;
    auto value = j.get<int64_t>();
    if (value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

// Counts one nesting level for the lifetime of a scope.
struct Descend
{
    // In the initializer, level is the parameter: the caller's counter is incremented and the
    // member is bound to that same counter, which the destructor lowers again on every way out of
    // the scope.
    explicit Descend(int& level) : level(++level) {}
    ~Descend() { --level; }
    int& level;
};

std::string indexPath(const std::string& path, size_t i)
{
    return path + "[" + std::to_string(i) + "]";
}

} // namespace

// State from an earlier call is dropped first, so one compiler can be used repeatedly. On failure
// the file is left empty rather than half filled.
bool SceneCompiler::compile(const json& source, ScenovaInfo::OrvFile& file)
{
    _strings.clear();
    _stringIndex.clear();
    _sequenceIds.clear();
    _error.clear();
    file.Clear();
    // Entry 0 is the empty string, so an index left out of the source reads as "".
    intern("");
    if (!source.is_object()) return fail("$", "expected an object (OrvFile)");
    if (!collectSequences(source) || !fillMessage(source, file, "$")) {
        file.Clear();
        return false;
    }
    // Done last because fillMessage adds strings while it runs. The order must stay as it is,
    // since the message fields hold positions in this list.
    for (const std::string& text : _strings)
        file.add_stringcache(text);
    return true;
}

// Returns false so that callers can report and leave in one statement. The text reads like
// "$.sequences[2].name: expected a string".
bool SceneCompiler::fail(const std::string& path, const std::string& message)
{
    _error = path + ": " + message;
    return false;
}

// Returns true when the limit is exceeded, hence the negated fail. The below argument counts
// levels the caller is about to add without a Descend: at exactly the limit, 0 still passes and 1
// does not.
bool SceneCompiler::tooDeep(const std::string& path, int below)
{
    if (_depth + below <= kMaxMessageDepth) return false;
    return !fail(path, "messages nested more than " + std::to_string(kMaxMessageDepth) +
                           " levels deep; the scene reader refuses such files");
}

// Sequence names must be known before the first reference to one of them.
bool SceneCompiler::collectSequences(const json& source)
{
    auto list = source.find("sequences");
    if (list == source.end() || !list->is_array()) return true;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& sequence = (*list)[i];
        if (!sequence.is_object()) continue;
        auto name = sequence.find("name");
        if (name == sequence.end() || !name->is_string()) continue;
        int id = static_cast<int>(i);
        auto given = sequence.find("sequenceId");
        // A failed toInt32 leaves id at the list position, and the bad value is reported in the
        // second pass. The position must agree with the default fillField assigns: the third
        // sequence without an id is 2 in both places.
        if (given != sequence.end()) toInt32(*given, id);
        if (!_sequenceIds.emplace(name->get<std::string>(), id).second) {
            return fail(indexPath("$.sequences", i) + ".name",
                        "sequence name \"" + name->get<std::string>() + "\" is used twice");
        }
    }
    return true;
}

bool SceneCompiler::fillMessage(const json& j, Message& message, const std::string& path)
{
    const auto* d = message.GetDescriptor();
    if (!j.is_object()) return fail(path, "expected an object (" + d->name() + ")");
    // Unknown keys are rejected up front; the loop below goes by the schema's fields and would
    // otherwise ignore a misspelt key silently.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!d->FindFieldByName(it.key()))
            return fail(path, "unknown field \"" + it.key() + "\" in " + d->name());
    }
    const auto* reflection = message.GetReflection();
    const bool orvFile = isMessage(d, "ScenovaInfo.OrvFile");
    const bool sequence = isMessage(d, "ScenovaInfo.Sequences");
    const bool trackMap = isMessage(d, "ScenovaInfo.SequencePropertyMap");
    const bool property = isMessage(d, "ScenovaInfo.Property");
    const bool keyframe = isMessage(d, "ScenovaInfo.Keyframe");

    // Fields are taken in schema order, not in the order of the JSON keys. Values depend on this:
    // a "type" has to be declared, and so stored, before the "value" or keyframes that are read
    // according to it.
    for (int i = 0; i < d->field_count(); ++i) {
        const Field* field = d->field(i);
        const std::string& name = field->name();
        const std::string fieldPath = path + "." + name;
        auto it = j.find(name);
        const bool present = it != j.end();

        if (orvFile && name == "stringCache") {
            if (present)
                return fail(fieldPath, "the string table is built by the compiler; write names as strings");
            continue;
        }
        if ((orvFile && name == "autoPlaySequenceId") || (sequence && name == "chainedSequenceId")) {
            // Written even if the key is absent, because an unset field would read as 0, which is
            // the id of a first sequence without an explicit one.
            int id = kNoSequence;
            if (present && !readSequenceRef(*it, fieldPath, id)) return false;
            reflection->SetInt32(&message, field, id);
            continue;
        }
        if (trackMap && name == "sequenceId") {
            // Here there is no sensible default, so a missing reference is an error, unlike the
            // two fields above.
            if (!present) return fail(fieldPath, "missing: the name of the sequence these tracks belong to");
            int id = 0;
            if (!readSequenceRef(*it, fieldPath, id)) return false;
            reflection->SetInt32(&message, field, id);
            continue;
        }
        if ((property || keyframe) && name == "value") {
            if (!present) continue;
            // A property is read by its own type, a keyframe by the type of the track around it,
            // which _trackType holds.
            int type = keyframe ? _trackType : reflection->GetInt32(message, d->FindFieldByName("type"));
            // The level for the Value message is counted here, since fillValue does not count it.
            Descend level(_depth);
            if (tooDeep(fieldPath)) return false;
            auto* value = static_cast<ScenovaInfo::Value*>(reflection->MutableMessage(&message, field));
            if (!fillValue(*it, *value, type, keyframe, fieldPath)) return false;
            continue;
        }
        if (!present) continue;
        if (!fillField(*it, message, field, fieldPath)) return false;
        // Kept for the keyframes of this track, which are filled deeper in the recursion and
        // cannot see the enclosing message.
        if (isMessage(d, "ScenovaInfo.SequenceProperty") && name == "type") {
            _trackType = reflection->GetInt32(message, field);
        }
    }
    return true;
}

bool SceneCompiler::fillField(const json& j, Message& message, const Field* field, const std::string& path)
{
    if (!field->is_repeated()) return fillSingle(j, message, field, path);
    if (!j.is_array()) return fail(path, "expected an array");
    // Only lists of messages have a source form; lists of plain values are refused.
    if (field->cpp_type() != Field::CPPTYPE_MESSAGE) return fail(path, "not supported in the source form");
    const auto* reflection = message.GetReflection();
    const bool sequences = isMessage(field->message_type(), "ScenovaInfo.Sequences");
    for (size_t i = 0; i < j.size(); ++i) {
        // Scoped to one element, so siblings do not add up: a list of 100 entries is one level
        // deep.
        Descend level(_depth);
        if (tooDeep(indexPath(path, i))) return false;
        Message* element = reflection->AddMessage(&message, field);
        if (!fillMessage(j[i], *element, indexPath(path, i))) return false;
        // Looks at the JSON key rather than the stored value, so an explicit 0 is kept. The
        // position used here is the one collectSequences recorded for the name.
        if (sequences && !j[i].contains("sequenceId")) {
            static_cast<ScenovaInfo::Sequences*>(element)->set_sequenceid(static_cast<int>(i));
        }
    }
    return true;
}

bool SceneCompiler::fillSingle(const json& j, Message& message, const Field* field, const std::string& path)
{
    const auto* reflection = message.GetReflection();
    // Such a field is an int32 in the message but a string in the source. It has to be handled
    // ahead of the switch, whose integer case would demand a number.
    if (isStringIndexField(field)) {
        if (!j.is_string()) return fail(path, "expected a string");
        reflection->SetInt32(&message, field, intern(j.get<std::string>()));
        return true;
    }
    switch (field->cpp_type()) {
    case Field::CPPTYPE_INT32: {
        int value = 0;
        if (!readInt(j, path, value)) return false;
        reflection->SetInt32(&message, field, value);
        return true;
    }
    case Field::CPPTYPE_FLOAT: {
        float value = 0;
        if (!readFloat(j, path, value)) return false;
        reflection->SetFloat(&message, field, value);
        return true;
    }
    case Field::CPPTYPE_BOOL:
        if (!j.is_boolean()) return fail(path, "expected true or false");
        reflection->SetBool(&message, field, j.get<bool>());
        return true;
    case Field::CPPTYPE_STRING:
        if (!j.is_string()) return fail(path, "expected a string");
        reflection->SetString(&message, field, j.get<std::string>());
        return true;
    case Field::CPPTYPE_MESSAGE: {
        Descend level(_depth);
        if (tooDeep(path)) return false;
        // Creating the submessage marks it as present, so an empty object in the source differs
        // from a missing key.
        Message* sub = reflection->MutableMessage(&message, field);
        if (isMessage(field->message_type(), "ScenovaInfo.Vec2")) return fillVec2(j, *sub, path);
        if (isMessage(field->message_type(), "ScenovaInfo.EasingOpt")) {
            return fillEasingOpt(j, static_cast<ScenovaInfo::EasingOpt&>(*sub), path);
        }
        return fillMessage(j, *sub, path);
    }
    default:
        return fail(path, "not supported in the source form");
    }
}

bool SceneCompiler::fillValue(const json& j, ScenovaInfo::Value& value, int propertyType, bool keyframe,
                              const std::string& path)
{
    const auto* d = ScenovaInfo::Value::descriptor();
    // Wrapped form: {"<member>": ...} names the member to store, whatever the type.
    if (j.is_object() && j.size() == 1) {
        // A single key that names no member is not an error yet: the object may be the natural
        // form of a message with just one field given, and falls through to it.
        if (const Field* member = d->FindFieldByName(j.begin().key())) {
            return fillSingle(j.begin().value(), value, member, path + "." + member->name());
        }
    }
    const Field* member = naturalMember(propertyType, keyframe);
    if (!member) {
        return fail(path, "property type " + std::to_string(propertyType) +
                              " has no value form of its own; write it as {\"<member>\": ...}");
    }
    // The field alone does not show that its integer is a string index; the property type does.
    // That is why interning happens here and not in fillSingle.
    if (isStringProperty(propertyType)) {
        if (!j.is_string())
            return fail(path, "expected a string for property type " + std::to_string(propertyType));
        value.set_intvalue(intern(j.get<std::string>()));
        return true;
    }
    return fillSingle(j, value, member, path);
}

bool SceneCompiler::fillVec2(const json& j, Message& vec2, const std::string& path)
{
    if (!j.is_array() || j.size() != 2) return fail(path, "expected [x, y]");
    auto& v = static_cast<ScenovaInfo::Vec2&>(vec2);
    float x = 0, y = 0;
    // Both numbers are read before either is stored, so a bad one leaves the vector unchanged.
    if (!readFloat(j[0], indexPath(path, 0), x) || !readFloat(j[1], indexPath(path, 1), y)) return false;
    v.set_x(x);
    v.set_y(y);
    return true;
}

bool SceneCompiler::fillEasingOpt(const json& j, ScenovaInfo::EasingOpt& opt, const std::string& path)
{
    // Either option is one level below EasingOpt.
    if (tooDeep(path, 1)) return false;
    // Strings are let through because readFloat accepts the names of non-finite numbers. So 0.5
    // becomes the one-parameter option, and [0.25, 0.1, 0.25, 1] the four-parameter curve.
    if (j.is_number() || j.is_string()) {
        float param = 0;
        if (!readFloat(j, path, param)) return false;
        opt.mutable_easing1fopt()->set_param(param);
        return true;
    }
    if (j.is_array() && j.size() == 4) {
        float p[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!readFloat(j[i], indexPath(path, i), p[i])) return false;
        }
        auto* curve = opt.mutable_easing4fopt();
        curve->set_x1(p[0]);
        curve->set_y1(p[1]);
        curve->set_x2(p[2]);
        curve->set_y2(p[3]);
        return true;
    }
    return fail(path, "expected a number (rate or period) or [x1, y1, x2, y2]");
}

bool SceneCompiler::readInt(const json& j, const std::string& path, int& out)
{
    // A number written as 2.0 is a float to the JSON library and is refused, even though its value
    // is whole.
    if (!j.is_number_integer()) return fail(path, "expected an integer");
    if (!toInt32(j, out)) return fail(path, "integer out of int32 range");
    return true;
}

bool SceneCompiler::readFloat(const json& j, const std::string& path, float& out)
{
    // JSON has no literals for NaN or infinity, so these are written as strings.
    if (j.is_string()) {
        if (readNonFiniteName(j.get<std::string>(), out)) return true;
        return fail(path, "expected a number (or \"nan\", \"inf\", \"-inf\")");
    }
    if (!j.is_number()) return fail(path, "expected a number");
    double value = j.get<double>();
    // Casting a finite double beyond the float range is undefined behaviour, so 1e39 is refused
    // first. Digits a float cannot hold are rounded without an error.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return fail(path, "number out of float range");
    out = static_cast<float>(value);
    return true;
}

// Names resolve whatever the order of the sequences, since collectSequences has already run. A raw
// id is range-checked but not compared with the known sequences.
bool SceneCompiler::readSequenceRef(const json& j, const std::string& path, int& id)
{
    if (j.is_string()) {
        auto it = _sequenceIds.find(j.get<std::string>());
        if (it == _sequenceIds.end()) return fail(path, "unknown sequence \"" + j.get<std::string>() + "\"");
        id = it->second;
        return true;
    }
    if (j.is_number_integer()) return readInt(j, path, id);
    return fail(path, "expected a sequence name (or a raw sequence id)");
}

int SceneCompiler::intern(const std::string& text)
{
    // The size before insertion is the new entry's index; for a known string emplace changes
    // nothing and the old index is returned. After "" at 0, interning "a", "b", "a" gives 1, 2, 1.
    auto [it, added] = _stringIndex.emplace(text, static_cast<int>(_strings.size()));
    if (added) _strings.push_back(text);
    return it->second;
}

} // namespace scenec
