#pragma once

// What the JSON source form changes against a plain field-by-field mapping of
// the scene schema; shared by the compiler and the decompiler (see FORMAT.md).

#include <google/protobuf/descriptor.h>

#include <string>

namespace scenec {

// Written for "autoPlaySequenceId" and "chainedSequenceId" when the source leaves them out.
constexpr int kNoSequence = -1;
// Property types 0..30 have a natural value form; other codes only the wrapped one.
constexpr int kPropertyTypeCount = 31;

// True for the int32 fields that hold string-table indexes (written as strings).
bool isStringIndexField(const google::protobuf::FieldDescriptor* field);

// True for property types whose intValue is a string index (text, files, names).
bool isStringProperty(int propertyType);

// The Value member that a property (or a keyframe of a track) of this type carries,
// written without its member name; null for codes outside 0..30.
const google::protobuf::FieldDescriptor* naturalMember(int propertyType, bool keyframe);

// Shortest decimal text that reads back as the same float, as a double for JSON.
double readableFloat(float value);

// JSON has no numbers for NaN and the infinities; the source form spells them
// "nan", "inf" and "-inf". The spelling of a float that is not finite, or null.
const char* nonFiniteName(float value);
// The float a spelling stands for; false for any other text.
bool readNonFiniteName(const std::string& text, float& value);

} // namespace scenec
