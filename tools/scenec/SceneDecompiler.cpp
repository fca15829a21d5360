/*
 * Walks a parsed scene by protobuf reflection and builds its JSON source form. A first pass maps
 * sequence ids to names; writeMessage and writeField then recurse through the nested messages,
 * with special cases for string indexes, sequence references, easing and property values. The
 * scene pointer, the name map and the current track type are members shared by that recursion, so
 * the order in which fields are visited matters. The first failure records its JSON path and stops
 * the walk.
 */
#include "SceneDecompiler.h"

#include "SceneForm.h"

using nlohmann::ordered_json;

namespace scenec {

namespace {

bool isMessage(const google::protobuf::Descriptor* d, const char* name)
{
    return d->full_name() == name;
}

// A float as a JSON number, or the spelling of a NaN or an infinity.
ordered_json floatJson(float value)
{
    if (const char* name = nonFiniteName(value)) return name;
    return readableFloat(value);
}

} // namespace

bool SceneDecompiler::decompile(const ScenovaInfo::OrvFile& file, ordered_json& source)
{
    // lookup reads the string table through this pointer, so it must be set before the name pass
    // below.
    _file = &file;
    _sequenceNames.clear();
    _error.clear();
    // Names are gathered before anything is written because a reference may point to a sequence
    // that comes later in the file. If two sequences share an id, emplace keeps the first name.
    for (int i = 0; i < file.sequences_size(); ++i) {
        std::string name;
        const std::string path = "$.sequences[" + std::to_string(i) + "].name";
        if (!lookup(file.sequences(i).name(), path, name)) return false;
        // An unnamed sequence cannot be referred to by name; it stays a raw id.
        if (!name.empty()) _sequenceNames.emplace(file.sequences(i).sequenceid(), name);
    }
    source = ordered_json::object();
    // Writes straight into the caller's object, so a failure can leave it partly filled.
    return writeMessage(file, "$", source);
}

bool SceneDecompiler::fail(const std::string& path, const std::string& message)
{
    _error = path + ": " + message;
    return false;
}

bool SceneDecompiler::writeMessage(const Message& message, const std::string& path, ordered_json& out)
{
    const auto* d = message.GetDescriptor();
    const auto* reflection = message.GetReflection();
    const bool orvFile = isMessage(d, "ScenovaInfo.OrvFile");
    const bool sequence = isMessage(d, "ScenovaInfo.Sequences");
    const bool trackMap = isMessage(d, "ScenovaInfo.SequencePropertyMap");
    const bool property = isMessage(d, "ScenovaInfo.Property");
    const bool keyframe = isMessage(d, "ScenovaInfo.Keyframe");
    out = ordered_json::object();

    // Fields come in schema declaration order, which also sets the key order of the ordered JSON.
    for (int i = 0; i < d->field_count(); ++i) {
        const Field* field = d->field(i);
        const std::string& name = field->name();
        const std::string fieldPath = path + "." + name;

        // The table itself is not written, since each string appears where its index was used.
        if (orvFile && name == "stringCache") continue;
        if ((orvFile && name == "autoPlaySequenceId") || (sequence && name == "chainedSequenceId")) {
            int id = reflection->GetInt32(message, field);
            // Leaving the key out stands for -1; id 0 is a real reference and is written.
            if (id != kNoSequence) out[name] = sequenceRef(id);
            continue;
        }
        if (trackMap && name == "sequenceId") {
            out[name] = sequenceRef(reflection->GetInt32(message, field));
            continue;
        }
        // Written always; the caller drops it when it equals the sequence's position.
        if (sequence && name == "sequenceId") {
            out[name] = reflection->GetInt32(message, field);
            continue;
        }
        if ((property || keyframe) && name == "value") {
            if (!reflection->HasField(message, field)) continue;
            const auto& value =
                static_cast<const ScenovaInfo::Value&>(reflection->GetMessage(message, field));
            // A keyframe's type comes from the track that encloses it, a property's from its own
            // "type" field.
            int type = keyframe ? _trackType : reflection->GetInt32(message, d->FindFieldByName("type"));
            ordered_json written;
            if (!writeValue(value, type, keyframe, fieldPath, written)) return false;
            if (!written.is_null()) out[name] = std::move(written);
            continue;
        }
        if (isMessage(d, "ScenovaInfo.SequenceProperty") && name == "type") {
            // Remembered for the keyframes nested in fields that are visited after this one. The
            // type is then still written below like an ordinary field.
            _trackType = reflection->GetInt32(message, field);
        }
        ordered_json written;
        if (!writeField(message, field, fieldPath, written)) return false;
        if (!written.is_null()) out[name] = std::move(written);
    }
    return true;
}

bool SceneDecompiler::writeField(const Message& message, const Field* field, const std::string& path,
                                 ordered_json& out)
{
    const auto* reflection = message.GetReflection();
    out = nullptr;
    if (field->is_repeated()) {
        int count = reflection->FieldSize(message, field);
        if (count == 0 || field->cpp_type() != Field::CPPTYPE_MESSAGE) return true;
        out = ordered_json::array();
        const bool sequences = isMessage(field->message_type(), "ScenovaInfo.Sequences");
        for (int i = 0; i < count; ++i) {
            ordered_json element;
            const std::string elementPath = path + "[" + std::to_string(i) + "]";
            if (!writeMessage(reflection->GetRepeatedMessage(message, field, i), elementPath, element))
                return false;
            // The position implies the id: at index 2, id 2 is dropped while id 5 stays. The key
            // is present here because writeMessage writes it for each sequence.
            if (sequences && element["sequenceId"] == i) element.erase("sequenceId");
            out.push_back(std::move(element));
        }
        return true;
    }
    // Tested before HasField because index 0 is a valid table entry, yet a field without explicit
    // presence counts as unset when it holds 0. An empty string leaves the key out.
    if (isStringIndexField(field)) {
        std::string text;
        if (!lookup(reflection->GetInt32(message, field), path, text)) return false;
        if (!text.empty()) out = text;
        return true;
    }
    if (!reflection->HasField(message, field)) return true;
    switch (field->cpp_type()) {
    case Field::CPPTYPE_INT32:
        out = reflection->GetInt32(message, field);
        return true;
    case Field::CPPTYPE_FLOAT:
        out = floatJson(reflection->GetFloat(message, field));
        return true;
    case Field::CPPTYPE_BOOL:
        out = reflection->GetBool(message, field);
        return true;
    case Field::CPPTYPE_STRING:
        out = reflection->GetString(message, field);
        return true;
    case Field::CPPTYPE_MESSAGE: {
        const Message& sub = reflection->GetMessage(message, field);
        if (isMessage(field->message_type(), "ScenovaInfo.Vec2")) {
            const auto& v = static_cast<const ScenovaInfo::Vec2&>(sub);
            out = ordered_json::array({floatJson(v.x()), floatJson(v.y())});
            return true;
        }
        if (isMessage(field->message_type(), "ScenovaInfo.EasingOpt")) {
            const auto& opt = static_cast<const ScenovaInfo::EasingOpt&>(sub);
            // One parameter becomes a bare number, four become an array in the order x1, y1, x2,
            // y2. With neither set, out stays null and the caller omits the key.
            if (opt.has_easing1fopt()) out = floatJson(opt.easing1fopt().param());
            if (opt.has_easing4fopt()) {
                const auto& c = opt.easing4fopt();
                out = ordered_json::array(
                    {floatJson(c.x1()), floatJson(c.y1()), floatJson(c.x2()), floatJson(c.y2())});
            }
            return true;
        }
        return writeMessage(sub, path, out);
    }
    default:
        return fail(path, "field type not supported in the source form");
    }
}

// Picks between the bare form, used when the member that is set is the one the property type
// implies, and an object that names the member. For type 5 the natural member is floatValue, so a
// float is written as 1.5, but an intValue of 3 becomes {"intValue": 3}. Types outside 0..30 have
// no natural member and take the object form.
bool SceneDecompiler::writeValue(const ScenovaInfo::Value& value, int propertyType, bool keyframe,
                                 const std::string& path, ordered_json& out)
{
    out = nullptr;
    const auto* d = ScenovaInfo::Value::descriptor();
    const Field* member = value.GetReflection()->GetOneofFieldDescriptor(value, d->oneof_decl(0));
    if (!member) return true;
    if (member == naturalMember(propertyType, keyframe)) {
        if (!isStringProperty(propertyType)) return writeField(value, member, path, out);
        std::string text;
        if (!lookup(value.intvalue(), path, text)) return false;
        // Unlike a string index field, an empty string is kept here as "", so the value does not
        // vanish.
        out = text;
        return true;
    }
    ordered_json wrapped;
    if (!writeField(value, member, path + "." + member->name(), wrapped)) return false;
    out = ordered_json::object({{member->name(), std::move(wrapped)}});
    return true;
}

// Turns a string index into its text, or fails with the path of the field that held it. With 3
// entries, indexes 0 to 2 resolve and 3 is an error.
bool SceneDecompiler::lookup(int index, const std::string& path, std::string& text)
{
    const int count = _file->stringcache_size();
    // A scene without strings has no table, so the default index 0 reads as empty text instead of
    // failing.
    if (index == 0 && count == 0) {
        text.clear();
        return true;
    }
    if (index < 0 || index >= count) {
        return fail(path, "string index " + std::to_string(index) + " is outside the string table (" +
                              std::to_string(count) + " entries)");
    }
    text = _file->stringcache(index);
    return true;
}

ordered_json SceneDecompiler::sequenceRef(int id) const
{
    auto it = _sequenceNames.find(id);
    // An id with no recorded name is written as a number, so a reference to an unnamed or absent
    // sequence is not an error.
    if (it != _sequenceNames.end()) return it->second;
    return id;
}

} // namespace scenec
