#pragma once

#include "ScenovaInfo.pb.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace scenec {

// Turns a scene source (JSON) into an OrvFile: builds the string table, resolves
// sequence names to ids and writes values in the member their property type calls for.
class SceneCompiler
{
  public:
    // The protobuf parser refuses messages nested deeper than this below OrvFile, so the reader would too.
    static constexpr int kMaxMessageDepth = 100;

    // Fills `file`; on failure returns false and error() gives "<json path>: <message>".
    [[nodiscard]] bool compile(const nlohmann::json& source, ScenovaInfo::OrvFile& file);
    const std::string& error() const { return _error; }

  private:
    using Message = google::protobuf::Message;
    using Field = google::protobuf::FieldDescriptor;

    bool fail(const std::string& path, const std::string& message);
    bool tooDeep(const std::string& path, int below = 0);
    bool collectSequences(const nlohmann::json& source);
    bool fillMessage(const nlohmann::json& j, Message& message, const std::string& path);
    bool fillField(const nlohmann::json& j, Message& message, const Field* field, const std::string& path);
    bool fillSingle(const nlohmann::json& j, Message& message, const Field* field, const std::string& path);
    bool fillValue(const nlohmann::json& j, ScenovaInfo::Value& value, int propertyType, bool keyframe,
                   const std::string& path);
    bool fillVec2(const nlohmann::json& j, Message& vec2, const std::string& path);
    bool fillEasingOpt(const nlohmann::json& j, ScenovaInfo::EasingOpt& opt, const std::string& path);
    bool readInt(const nlohmann::json& j, const std::string& path, int& out);
    bool readFloat(const nlohmann::json& j, const std::string& path, float& out);
    bool readSequenceRef(const nlohmann::json& j, const std::string& path, int& id);
    int intern(const std::string& text);

    std::vector<std::string> _strings;
    std::unordered_map<std::string, int> _stringIndex;
    std::map<std::string, int> _sequenceIds;
    // Nesting level of the message being filled; OrvFile is 0.
    int _depth = 0;
    int _trackType = 0;
    std::string _error;
};

} // namespace scenec
