/*
 * Builds and reads tagged values. A factory starts from an empty value, sets the type tag and
 * fills the one field that belongs to it, so the unused fields keep their defaults and equal
 * values compare equal field by field. The getters check the tag before they write to the out
 * value, which is why a failed read leaves it alone. The two text functions switch on the same
 * tag.
 */
#include "host/scripting/ScriptData.h"

#include "host/scripting/ScriptIDs.h"
#include "host/streams/MemoryXferBytes.h"

namespace hs {

ScriptData ScriptData::Int32(int32 value) {
  ScriptData data;
  data.type_ = Type::kInt32;
  data.int_ = value;
  return data;
}

ScriptData ScriptData::Boolean(bool value) {
  ScriptData data;
  data.type_ = Type::kBoolean;
  // Booleans share int_ with integers: Boolean(true) and Int32(1) both hold 1 and differ only in
  // type_, so every reader has to check the tag first.
  data.int_ = value ? 1 : 0;
  return data;
}

ScriptData ScriptData::String(const PMString& value) {
  ScriptData data;
  data.type_ = Type::kString;
  data.string_ = value;
  return data;
}

ScriptData ScriptData::Stream(std::vector<uchar> bytes) {
  ScriptData data;
  data.type_ = Type::kStream;
  data.bytes_ = std::move(bytes);
  return data;
}

// Drains the stream in chunks of up to 4096 bytes: 5000 remaining bytes can arrive as 4096 and
// then 904. The caller's stream is left where reading stopped.
ScriptData ScriptData::Stream(IXferBytes& stream) {
  std::vector<uchar> bytes;
  uchar chunk[4096];
  while (stream.GetStreamState() == kStreamStateGood) {
    const uint32 read = stream.Read(chunk, sizeof chunk);
    // A read of nothing ends the loop even if the state still says good; otherwise a stream that
    // makes no progress would loop forever.
    if (read == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + read);
  }
  return Stream(std::move(bytes));
}

ScriptData ScriptData::List(std::vector<ScriptData> items) {
  ScriptData data;
  data.type_ = Type::kList;
  data.items_ = std::move(items);
  return data;
}

ErrorCode ScriptData::GetInt32(int32* value) const {
  if (type_ != Type::kInt32 || !value) return kScriptDataAccessError;
  *value = int_;
  return kSuccess;
}

ErrorCode ScriptData::GetBoolean(bool16* value) const {
  if (type_ != Type::kBoolean || !value) return kScriptDataAccessError;
  *value = int_ != 0 ? kTrue : kFalse;
  return kSuccess;
}

ErrorCode ScriptData::GetPMString(PMString& value) const {
  if (type_ != Type::kString) return kScriptDataAccessError;
  value = string_;
  return kSuccess;
}

ErrorCode ScriptData::GetStream(IXferBytes** stream) const {
  if (type_ != Type::kStream || !stream) return kScriptDataAccessError;
  *stream = new MemoryXferBytes(bytes_);
  return kSuccess;
}

ErrorCode ScriptData::GetList(std::vector<ScriptData>& items) const {
  if (type_ != Type::kList) return kScriptDataAccessError;
  items = items_;
  return kSuccess;
}

ErrorCode ScriptData::GetStringList(std::vector<PMString>& items) const {
  if (type_ != Type::kList) return kScriptDataAccessError;
  // Collected aside first, so a wrong item found late leaves the caller's list untouched: ["a", 7]
  // fails at 7 after "a" was already taken. An empty list succeeds and empties the caller's list.
  std::vector<PMString> strings;
  for (const ScriptData& item : items_) {
    if (item.type_ != Type::kString) return kScriptDataAccessError;
    strings.push_back(item.string_);
  }
  items = std::move(strings);
  return kSuccess;
}

const char* ScriptData::TypeName() const {
  switch (type_) {
    case Type::kInt32: return "int32";
    case Type::kBoolean: return "boolean";
    case Type::kString: return "string";
    case Type::kStream: return "stream";
    case Type::kList: return "list";
    case Type::kEmpty: break;
  }
  return "empty";
}

std::string ScriptData::Describe() const {
  switch (type_) {
    case Type::kInt32: return std::to_string(int_);
    case Type::kBoolean: return int_ ? "true" : "false";
    case Type::kString: return "\"" + string_.GetUTF8String() + "\"";
    case Type::kStream: return std::to_string(bytes_.size()) + " bytes";
    case Type::kList: {
      std::string text = "[";
      // The text starts as "[" with size 1, so the separator comes only from the second item on:
      // [7, true]. Nested lists are described by recursion.
      for (const ScriptData& item : items_) text += (text.size() > 1 ? ", " : "") + item.Describe();
      return text + "]";
    }
    case Type::kEmpty: break;
  }
  return "empty";
}

}  // namespace hs
