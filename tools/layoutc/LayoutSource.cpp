/*
 * Converts a layout between its JSON source and the LayoutDocument model, in both directions.
 * Reading goes from fromSource through FromSource::run, which gives sequence names their ids first
 * and then builds the sequences and the node tree, because tracks, chains and autoPlay refer to
 * sequences by name. A bad input throws an error that carries its JSON path, and fromSource turns
 * it into a message. Writing goes from toSource through nodeSource and leaves out many fields that
 * hold their default. valueOf and sourceOf are the two halves of one value format and share the
 * name tables, so a change to one side needs the same change on the other.
 */
#include "LayoutSource.h"

#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

namespace layoutc {

using fenmobuilder::Easing;
using fenmobuilder::LayoutDocument;
using fenmobuilder::LayoutKeyframe;
using fenmobuilder::LayoutNode;
using fenmobuilder::LayoutProperty;
using fenmobuilder::LayoutSequence;
using fenmobuilder::LayoutTrack;
using fenmobuilder::LayoutValue;
using fenmobuilder::Target;
using fenmobuilder::Unit;
using fenmobuilder::ValueType;
using Json = nlohmann::ordered_json;

namespace {

// An error at a JSON path; caught once at the top.
struct SourceError : std::runtime_error
{
    // The path comes first in the message, as in "$.root.type: expected a string", and what()
    // hands the whole text to the caller.
    SourceError(const std::string& path, const std::string& message) : std::runtime_error(path + ": " + message) {}
};

// In this table and the three after it, the position of a name is the numeric value of its
// enumerator, so the order must follow the enum. Too many names do not compile, but too few leave
// null pointers at the end, which codeOf would then compare with. These names are both the "type"
// of a track and the key that holds the value of a property.
constexpr std::array<const char*, fenmobuilder::kValueTypeCount> kTypeNames = {
    "position", "size", "point", "scale", "float", "integer", "check", "byte",
    "color", "spriteFrame", "text", "floatVar", "color4Var", "blendFunc", "control", "layout"};
constexpr std::array<const char*, fenmobuilder::kEasingCount> kEasingNames = {
    "instant", "linear", "in", "out", "inOut", "elasticIn", "elasticOut",
    "elasticInOut", "bounceIn", "bounceOut", "bounceInOut", "backIn", "backOut", "backInOut"};
constexpr std::array<const char*, fenmobuilder::kTargetCount> kTargetNames = {"none", "root", "owner"};
constexpr std::array<const char*, fenmobuilder::kUnitCount> kUnitNames = {"points", "percent"};

// Finds the name by exact, case-sensitive comparison and returns its index, which callers cast to
// the enum: "percent" in kUnitNames gives 1. `what` only words the error message.
template <size_t N> int codeOf(const std::array<const char*, N>& names, const Json& value, const std::string& path,
                              const char* what)
{
    if (!value.is_string()) throw SourceError(path, std::string("expected a ") + what + " name");
    for (size_t i = 0; i < N; ++i)
        if (value.get<std::string>() == names[i]) return static_cast<int>(i);
    throw SourceError(path, std::string("unknown ") + what + " \"" + value.get<std::string>() + "\"");
}

// Throws on the first key outside the list, so a misspelled field is an error and not silently
// ignored. It also establishes that the value is an object, which callers rely on when they use
// contains() and value() afterwards.
void onlyKeys(const Json& object, const std::string& path, std::initializer_list<const char*> keys)
{
    if (!object.is_object()) throw SourceError(path, "expected an object");
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* k : keys)
            known = known || key == k;
        if (!known) throw SourceError(path + "." + key, "unknown field");
    }
}

// Accepts JSON integers as well as fractions. The range is checked on the double, before the
// conversion to float could lose the original magnitude.
float number(const Json& v, const std::string& path)
{
    if (!v.is_number()) throw SourceError(path, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > fenmobuilder::LayoutFile::kMaxMagnitude)
        throw SourceError(path, "number out of range");
    return static_cast<float>(d);
}

// Both limits are inclusive. A number written as 3.0 is a floating-point value to the JSON library
// and is rejected here, even though it is whole.
int64_t integer(const Json& v, const std::string& path, int64_t min, int64_t max)
{
    if (!v.is_number_integer()) throw SourceError(path, "expected an integer");
    const int64_t i = v.get<int64_t>();
    if (i < min || i > max) throw SourceError(path, "integer out of range");
    return i;
}

std::string text(const Json& v, const std::string& path)
{
    if (!v.is_string()) throw SourceError(path, "expected a string");
    return v.get<std::string>();
}

// Demands exactly two elements and passes each one's own path on, so a bad y is reported at "[1]".
std::array<float, 2> pair(const Json& v, const std::string& path)
{
    if (!v.is_array() || v.size() != 2) throw SourceError(path, "expected [x, y]");
    return {number(v[0], path + "[0]"), number(v[1], path + "[1]")};
}

// The value of a type in its JSON form; `holder` may carry "unit" and "target"/"events".
LayoutValue valueOf(ValueType type, const Json& v, const Json& holder, const std::string& path)
{
    LayoutValue out;
    out.type = type;
    switch (type) {
    case ValueType::Position:
    case ValueType::Size:
    case ValueType::Point:
    case ValueType::Scale:
    case ValueType::FloatVar: {
        const auto xy = pair(v, path);
        out.x = xy[0];
        out.y = xy[1];
        // Only positions and sizes read a unit. sourceOf leaves the unit out when it is points, so
        // a round trip needs a new LayoutValue to start with points.
        if ((type == ValueType::Position || type == ValueType::Size) && holder.contains("unit"))
            out.unit = static_cast<Unit>(codeOf(kUnitNames, holder["unit"], path, "unit"));
        break;
    }
    case ValueType::Float:
        out.x = number(v, path);
        break;
    case ValueType::Integer:
        out.integer = integer(v, path, INT32_MIN, INT32_MAX);
        break;
    case ValueType::Check:
        if (!v.is_boolean()) throw SourceError(path, "expected true or false");
        // A check has no field of its own: it is kept in `integer` as 1 or 0, and sourceOf turns
        // it back into a boolean.
        out.integer = v.get<bool>() ? 1 : 0;
        break;
    case ValueType::Byte:
        out.integer = integer(v, path, 0, 255);
        break;
    case ValueType::Color:
        if (!v.is_array() || v.size() != 3) throw SourceError(path, "expected [r, g, b]");
        out.r = static_cast<uint8_t>(integer(v[0], path + "[0]", 0, 255));
        out.g = static_cast<uint8_t>(integer(v[1], path + "[1]", 0, 255));
        out.b = static_cast<uint8_t>(integer(v[2], path + "[2]", 0, 255));
        break;
    case ValueType::SpriteFrame:
        // A plain string names a frame without a sheet and leaves `sheet` as it was constructed;
        // the array form fills both. sourceOf picks the form by whether `sheet` is empty.
        if (v.is_string()) {
            out.text = v.get<std::string>();
        } else {
            if (!v.is_array() || v.size() != 2) throw SourceError(path, "expected \"frame\" or [sheet, frame]");
            out.sheet = text(v[0], path + "[0]");
            out.text = text(v[1], path + "[1]");
        }
        break;
    case ValueType::Text:
    case ValueType::Layout:
        out.text = text(v, path);
        break;
    case ValueType::Color4Var:
        if (!v.is_array() || v.size() != 8) throw SourceError(path, "expected [r, g, b, a, rVar, gVar, bVar, aVar]");
        // The eight numbers go into color4 in source order: the four color components first, then
        // their four variances.
        for (size_t i = 0; i < 8; ++i)
            out.color4[i] = number(v[i], path + "[" + std::to_string(i) + "]");
        break;
    case ValueType::BlendFunc:
        if (!v.is_array() || v.size() != 2) throw SourceError(path, "expected [source, destination]");
        // The source factor goes to `integer` and the destination factor to `integer2`; sourceOf
        // writes them back in that order.
        out.integer = integer(v[0], path + "[0]", 0, INT32_MAX);
        out.integer2 = static_cast<int>(integer(v[1], path + "[1]", 0, INT32_MAX));
        break;
    case ValueType::Control:
        out.text = text(v, path);
        // A control reuses the general fields: `text` is the selector text, `integer2` the target
        // as an enum number and `integer` the events. The target is root unless the holder names
        // another, for example "owner", which is stored as 2.
        out.integer2 = static_cast<int>(Target::Root);
        if (holder.contains("target")) out.integer2 = codeOf(kTargetNames, holder["target"], path, "target");
        // The default of 32 appears again in sourceOf, which omits "events" for exactly this
        // value. Changing only one of the two would alter the events of a control on a round trip.
        out.integer = holder.contains("events") ? integer(holder["events"], path, 0, UINT32_MAX) : 32;
        break;
    }
    return out;
}

// Returns the JSON of the value itself and puts the fields that belong beside it ("unit",
// "target", "events") into `holder`, only where they differ from the defaults of valueOf. A
// position of 50, 20 in percent returns [50, 20] and sets "unit" to "percent".
Json sourceOf(const LayoutValue& v, Json& holder)
{
    switch (v.type) {
    case ValueType::Position:
    case ValueType::Size:
        if (v.unit != Unit::Points) holder["unit"] = kUnitNames[static_cast<size_t>(v.unit)];
        return Json::array({v.x, v.y});
    case ValueType::Point:
    case ValueType::Scale:
    case ValueType::FloatVar:
        return Json::array({v.x, v.y});
    case ValueType::Float:
        return v.x;
    case ValueType::Integer:
    case ValueType::Byte:
        return v.integer;
    case ValueType::Check:
        return v.integer != 0;
    case ValueType::Color:
        return Json::array({v.r, v.g, v.b});
    case ValueType::SpriteFrame:
        if (v.sheet.empty()) return v.text;
        return Json::array({v.sheet, v.text});
    case ValueType::Text:
    case ValueType::Layout:
        return v.text;
    case ValueType::Color4Var: {
        Json out = Json::array();
        for (float c : v.color4)
            out.push_back(c);
        return out;
    }
    case ValueType::BlendFunc:
        return Json::array({v.integer, v.integer2});
    case ValueType::Control:
        if (v.integer2 != static_cast<int>(Target::Root)) holder["target"] = kTargetNames[static_cast<size_t>(v.integer2)];
        if (v.integer != 32) holder["events"] = v.integer;
        return v.text;
    }
    // Reached only when the type is none of the enumerators handled above; the value is then
    // written as JSON null.
    return nullptr;
}

// The one key of a property object that names its type.
ValueType typeKey(const Json& property, const std::string& path)
{
    int found = -1;
    // The loop goes on after the first match so that a property with two values, such as
    // "position" and "size" together, is refused instead of the earlier type winning.
    for (size_t i = 0; i < kTypeNames.size(); ++i) {
        if (!property.contains(kTypeNames[i])) continue;
        if (found != -1) throw SourceError(path, "more than one value");
        found = static_cast<int>(i);
    }
    if (found == -1) throw SourceError(path, "no value of a known type");
    return static_cast<ValueType>(found);
}

// Holds the sequence names of one document while it is read. Use a new instance for each document:
// the names are not cleared, so a second run would take repeated names for duplicates.
class FromSource
{
  public:
    LayoutDocument run(const Json& source)
    {
        onlyKeys(source, "$", {"sequences", "autoPlay", "root"});
        LayoutDocument doc;
        if (source.contains("sequences")) {
            const Json& list = source["sequences"];
            if (!list.is_array()) throw SourceError("$.sequences", "expected an array");
            for (size_t i = 0; i < list.size(); ++i) {
                // This first pass only registers names, so that a sequence can chain to one that
                // comes later. With "in" chained to "loop", listed in that order, the ids are 0
                // and 1 and "in" gets chainedId 1. Sequences without a name share one fallback
                // name, so a second one counts as given twice.
                const std::string name = list[i].is_object() && list[i].contains("name") ? text(list[i]["name"], "") : "";
                if (!_ids.emplace(name, static_cast<int>(i)).second)
                    throw SourceError("$.sequences[" + std::to_string(i) + "].name", "sequence name given twice");
            }
            // Must run after the pass above is complete, since sequence() looks up chained names
            // in _ids.
            for (size_t i = 0; i < list.size(); ++i)
                doc.sequences.push_back(sequence(list[i], "$.sequences[" + std::to_string(i) + "]", static_cast<int>(i)));
        }
        if (source.contains("autoPlay")) doc.autoPlaySequenceId = sequenceId(source["autoPlay"], "$.autoPlay");
        if (!source.contains("root")) throw SourceError("$", "no root");
        // The root counts as depth 1, so a tree may have kMaxDepth levels including the root.
        doc.root = node(source["root"], "$.root", 1);
        return doc;
    }

  private:
    // Turns a name into the position of its sequence. A name that no sequence has is an error
    // here, so references built from it point to an existing sequence.
    int sequenceId(const Json& v, const std::string& path) const
    {
        const std::string name = text(v, path);
        auto found = _ids.find(name);
        if (found == _ids.end()) throw SourceError(path, "no sequence named \"" + name + "\"");
        return found->second;
    }

    LayoutSequence sequence(const Json& s, const std::string& path, int id)
    {
        onlyKeys(s, path, {"name", "duration", "chained", "callbacks", "sounds"});
        LayoutSequence out;
        // The id is the position in the source list, the same number that the first pass stored
        // under the name.
        out.id = id;
        if (s.contains("name")) out.name = text(s["name"], path + ".name");
        if (s.contains("duration")) out.duration = number(s["duration"], path + ".duration");
        if (s.contains("chained")) out.chainedId = sequenceId(s["chained"], path + ".chained");
        if (s.contains("callbacks")) {
            for (size_t i = 0; i < s["callbacks"].size(); ++i) {
                const Json& c = s["callbacks"][i];
                const std::string at = path + ".callbacks[" + std::to_string(i) + "]";
                onlyKeys(c, at, {"time", "selector", "target"});
                fenmobuilder::LayoutCallback cb;
                // The default is wrapped in Json so that value() returns the element unconverted
                // and number() can check it. With a plain 0 the library would convert the element
                // to int, and a time of 1.5 would become 1.
                cb.time = number(c.value("time", Json(0)), at + ".time");
                cb.selector = text(c.value("selector", Json("")), at + ".selector");
                if (c.contains("target")) cb.target = static_cast<Target>(codeOf(kTargetNames, c["target"], at, "target"));
                out.callbacks.push_back(cb);
            }
        }
        if (s.contains("sounds")) {
            for (size_t i = 0; i < s["sounds"].size(); ++i) {
                const Json& k = s["sounds"][i];
                const std::string at = path + ".sounds[" + std::to_string(i) + "]";
                onlyKeys(k, at, {"time", "file", "pitch", "pan", "gain"});
                fenmobuilder::LayoutSound sound;
                sound.time = number(k.value("time", Json(0)), at + ".time");
                sound.file = text(k.value("file", Json("")), at + ".file");
                // Pitch and gain default to 1 and pan to 0. toSource writes these fields each
                // time, so the defaults matter only for sources that omit them.
                sound.pitch = number(k.value("pitch", Json(1)), at + ".pitch");
                sound.pan = number(k.value("pan", Json(0)), at + ".pan");
                sound.gain = number(k.value("gain", Json(1)), at + ".gain");
                out.sounds.push_back(sound);
            }
        }
        return out;
    }

    LayoutNode node(const Json& n, const std::string& path, size_t depth)
    {
        // Checked before the children are visited, which also bounds the recursion for a deeply
        // nested source.
        if (depth > fenmobuilder::LayoutFile::kMaxDepth) throw SourceError(path, "nodes nested too deep");
        onlyKeys(n, path, {"type", "member", "target", "properties", "custom", "tracks", "children"});
        LayoutNode out;
        if (!n.contains("type")) throw SourceError(path, "no type");
        out.type = text(n["type"], path + ".type");
        // Naming a member implies the root as its target. The explicit "target" is read after this
        // so that it can override the implied one; nodeSource leaves out "target" under the same
        // rule.
        if (n.contains("member")) {
            out.memberName = text(n["member"], path + ".member");
            out.memberTarget = Target::Root;
        }
        if (n.contains("target")) out.memberTarget = static_cast<Target>(codeOf(kTargetNames, n["target"], path, "target"));
        properties(n, "properties", path, out.properties);
        properties(n, "custom", path, out.customProperties);
        if (n.contains("tracks")) {
            const Json& list = n["tracks"];
            if (!list.is_array()) throw SourceError(path + ".tracks", "expected an array");
            for (size_t i = 0; i < list.size(); ++i)
                out.tracks.push_back(track(list[i], path + ".tracks[" + std::to_string(i) + "]"));
        }
        if (n.contains("children")) {
            const Json& list = n["children"];
            if (!list.is_array()) throw SourceError(path + ".children", "expected an array");
            for (size_t i = 0; i < list.size(); ++i)
                out.children.push_back(node(list[i], path + ".children[" + std::to_string(i) + "]", depth + 1));
        }
        return out;
    }

    // Appends the properties under `key` in source order and leaves `out` alone when the key is
    // absent. Names that occur twice are both kept at this point. It serves "properties" and
    // "custom", which have the same form.
    static void properties(const Json& n, const char* key, const std::string& path, std::vector<LayoutProperty>& out)
    {
        if (!n.contains(key)) return;
        const Json& list = n[key];
        const std::string listPath = path + "." + key;
        if (!list.is_array()) throw SourceError(listPath, "expected an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = listPath + "[" + std::to_string(i) + "]";
            const Json& p = list[i];
            if (!p.is_object() || !p.contains("name")) throw SourceError(at, "expected an object with a name");
            // The type has to be known before the key check, because the list of allowed keys
            // contains the one type name that this property uses.
            const ValueType type = typeKey(p, at);
            onlyKeys(p, at, {"name", kTypeNames[static_cast<size_t>(type)], "unit", "target", "events"});
            // The property object itself is passed as the holder, since "unit", "target" and
            // "events" stand next to the value.
            out.push_back(LayoutProperty{text(p["name"], at + ".name"),
                                         valueOf(type, p[kTypeNames[static_cast<size_t>(type)]], p, at)});
        }
    }

    // Reads the keyframes of one property within one sequence. The sequence is required, and its
    // name must be registered in _ids already.
    LayoutTrack track(const Json& t, const std::string& path)
    {
        onlyKeys(t, path, {"sequence", "name", "type", "keyframes"});
        LayoutTrack out;
        if (!t.contains("sequence")) throw SourceError(path, "no sequence");
        out.sequenceId = sequenceId(t["sequence"], path + ".sequence");
        out.property = text(t.value("name", Json("")), path + ".name");
        // Read before the keyframes, because each keyframe's value has no type key of its own and
        // is parsed as the type of the track.
        out.type = static_cast<ValueType>(codeOf(kTypeNames, t.value("type", Json("")), path + ".type", "value type"));
        if (t.contains("keyframes")) {
            const Json& list = t["keyframes"];
            if (!list.is_array()) throw SourceError(path + ".keyframes", "expected an array");
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = path + ".keyframes[" + std::to_string(i) + "]";
                const Json& k = list[i];
                onlyKeys(k, at, {"time", "value", "easing", "option", "unit", "target", "events"});
                LayoutKeyframe key;
                key.time = number(k.value("time", Json(0)), at + ".time");
                if (k.contains("easing"))
                    key.easing = static_cast<Easing>(codeOf(kEasingNames, k["easing"], at + ".easing", "easing"));
                if (k.contains("option")) key.easingOption = number(k["option"], at + ".option");
                if (!k.contains("value")) throw SourceError(at, "no value");
                // The keyframe is the holder here, so a percent position is {"time": 1, "value":
                // [50, 20], "unit": "percent"}. Keyframes stay in source order; nothing here sorts
                // them by time.
                key.value = valueOf(out.type, k["value"], k, at + ".value");
                out.keyframes.push_back(std::move(key));
            }
        }
        return out;
    }

    // Sequence name to position in the list; filled by the first pass of run() and only looked up
    // after that.
    std::map<std::string, int> _ids;
};

// Writes a node and, recursively, its children. `names` must hold every sequence id that a track
// in the tree uses, since at() throws std::out_of_range for an unknown one.
Json nodeSource(const LayoutNode& n, const std::map<int, std::string>& names)
{
    Json out = Json::object();
    out["type"] = n.type;
    if (!n.memberName.empty()) out["member"] = n.memberName;
    // The expected target is root with a member name and none without one; only a deviation is
    // written. A member with target owner gets "target": "owner", while a member with target root
    // gets no field, and node() restores root from "member" alone.
    if (n.memberTarget != (n.memberName.empty() ? Target::None : Target::Root))
        out["target"] = kTargetNames[static_cast<size_t>(n.memberTarget)];
    // The pairs hold pointers so that the property lists are not copied. Empty lists produce no
    // key, which properties() reads back as no entries.
    for (const auto& [key, props] : {std::pair{"properties", &n.properties}, std::pair{"custom", &n.customProperties}}) {
        if (props->empty()) continue;
        Json list = Json::array();
        for (const LayoutProperty& p : *props) {
            Json item = Json::object();
            item["name"] = p.name;
            // The side fields are gathered apart and added after the value, so in the ordered JSON
            // they follow it.
            Json holder = Json::object();
            item[kTypeNames[static_cast<size_t>(p.value.type)]] = sourceOf(p.value, holder);
            for (auto& [k, v] : holder.items())
                item[k] = v;
            list.push_back(item);
        }
        out[key] = list;
    }
    if (!n.tracks.empty()) {
        Json list = Json::array();
        for (const LayoutTrack& t : n.tracks) {
            Json item = Json::object();
            item["sequence"] = names.at(t.sequenceId);
            item["name"] = t.property;
            item["type"] = kTypeNames[static_cast<size_t>(t.type)];
            Json keys = Json::array();
            for (const LayoutKeyframe& k : t.keyframes) {
                Json key = Json::object();
                key["time"] = k.time;
                Json holder = Json::object();
                key["value"] = sourceOf(k.value, holder);
                for (auto& [hk, hv] : holder.items())
                    key[hk] = hv;
                // Linear easing and an option of 0 are left out, so a keyframe read back gets them
                // from the initial state of LayoutKeyframe.
                if (k.easing != Easing::Linear) key["easing"] = kEasingNames[static_cast<size_t>(k.easing)];
                if (k.easingOption != 0.f) key["option"] = k.easingOption;
                keys.push_back(key);
            }
            item["keyframes"] = keys;
            list.push_back(item);
        }
        out["tracks"] = list;
    }
    if (!n.children.empty()) {
        Json list = Json::array();
        for (const LayoutNode& c : n.children)
            list.push_back(nodeSource(c, names));
        out["children"] = list;
    }
    return out;
}

} // namespace

// Returns true with `error` empty, or false with a message in it. Only the two exception types
// below are caught; others, such as a failed allocation, reach the caller.
bool fromSource(const Json& source, LayoutDocument& out, std::string& error)
{
    try {
        // The document is built in a local and moved to `out` only after checkDocument accepts it,
        // so a failure leaves the caller's document unchanged.
        LayoutDocument doc = FromSource().run(source);
        error = fenmobuilder::LayoutFile::checkDocument(doc);
        if (!error.empty()) {
            error = "$: " + error;
            return false;
        }
        out = std::move(doc);
        return true;
    } catch (const SourceError& e) {
        error = e.what();
        return false;
    } catch (const Json::exception& e) {
        // Errors thrown by the JSON library do not carry the path used here, so they are reported
        // at the root "$".
        error = std::string("$: ") + e.what();
        return false;
    }
}

// Each sequence id that the document refers to, apart from -1, must belong to one of its
// sequences; otherwise at() throws std::out_of_range, which is not caught here. References are
// written as names, so the names have to be unique for fromSource to accept the result.
Json toSource(const LayoutDocument& doc)
{
    // Sequence ids are positions in the source; a file whose ids are not is
    // written with its sequences in id order so that the names still match.
    std::map<int, std::string> names;
    for (const LayoutSequence& s : doc.sequences)
        names[s.id] = s.name;
    Json out = Json::object();
    if (!doc.sequences.empty()) {
        Json list = Json::array();
        // The map iterates by ascending id. Sequences with ids 5 and 2 are written as 2, then 5,
        // and reading them back gives them ids 0 and 1, while references still match by name.
        for (const auto& [id, name] : names) {
            for (const LayoutSequence& s : doc.sequences) {
                if (s.id != id) continue;
                Json item = Json::object();
                item["name"] = s.name;
                item["duration"] = s.duration;
                // An id of -1 means that nothing is chained, and the field is left out.
                if (s.chainedId != -1) item["chained"] = names.at(s.chainedId);
                if (!s.callbacks.empty()) {
                    Json cbs = Json::array();
                    for (const auto& c : s.callbacks) {
                        // The library makes an object of a braced list whose elements are all
                        // pairs starting with a string, so this is one object and not an array of
                        // arrays. The sounds below rely on the same rule.
                        Json cb = {{"time", c.time}, {"selector", c.selector}};
                        // Root is the omitted default, so reading it back depends on a new
                        // LayoutCallback having root as its target.
                        if (c.target != Target::Root) cb["target"] = kTargetNames[static_cast<size_t>(c.target)];
                        cbs.push_back(cb);
                    }
                    item["callbacks"] = cbs;
                }
                if (!s.sounds.empty()) {
                    Json snds = Json::array();
                    for (const auto& k : s.sounds)
                        snds.push_back({{"time", k.time}, {"file", k.file}, {"pitch", k.pitch}, {"pan", k.pan},
                                        {"gain", k.gain}});
                    item["sounds"] = snds;
                }
                list.push_back(item);
            }
        }
        out["sequences"] = list;
    }
    // As with chains, -1 stands for no sequence; the key is then absent and fromSource leaves the
    // id at its initial value.
    if (doc.autoPlaySequenceId != -1) out["autoPlay"] = names.at(doc.autoPlaySequenceId);
    out["root"] = nodeSource(doc.root, names);
    return out;
}

} // namespace layoutc
