#pragma once

#include "ScenovaInfo.pb.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace scenec {

// Turns an OrvFile back into the JSON source form that SceneCompiler reads:
// string indexes become strings, sequence ids names, values their natural form.
class SceneDecompiler
{
  public:
    // Fills `source`; on failure returns false and error() gives "<json path>: <message>".
    [[nodiscard]] bool decompile(const ScenovaInfo::OrvFile& file, nlohmann::ordered_json& source);
    const std::string& error() const { return _error; }

  private:
    using Message = google::protobuf::Message;
    using Field = google::protobuf::FieldDescriptor;

    bool fail(const std::string& path, const std::string& message);
    bool writeMessage(const Message& message, const std::string& path, nlohmann::ordered_json& out);
    // Sets `out` to null when the field has nothing to write.
    bool writeField(const Message& message, const Field* field, const std::string& path,
                    nlohmann::ordered_json& out);
    bool writeValue(const ScenovaInfo::Value& value, int propertyType, bool keyframe, const std::string& path,
                    nlohmann::ordered_json& out);
    bool lookup(int index, const std::string& path, std::string& text);
    nlohmann::ordered_json sequenceRef(int id) const;

    const ScenovaInfo::OrvFile* _file = nullptr;
    std::map<int, std::string> _sequenceNames;
    int _trackType = 0;
    std::string _error;
};

} // namespace scenec
