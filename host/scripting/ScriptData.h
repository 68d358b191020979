#pragma once
// A value a script hands over or gets back.

#include "host/base/HostTypes.h"
#include "host/base/PMString.h"

#include <string>
#include <vector>

namespace hs {

class IXferBytes;

// An int32, a boolean, a string, a binary stream or a list of values. Reading it as another type
// answers the data-access error (kScriptDataAccessError) and leaves the out value as it was.
class ScriptData {
public:
  enum class Type { kEmpty, kInt32, kBoolean, kString, kStream, kList };

  ScriptData() = default;
  static ScriptData Int32(int32 value);
  static ScriptData Boolean(bool value);
  static ScriptData String(const PMString& value);
  static ScriptData Stream(std::vector<uchar> bytes);
  // The bytes the stream holds from where it stands to its end (a read-only memory stream the
  // caller made over what it answers).
  static ScriptData Stream(IXferBytes& stream);
  static ScriptData List(std::vector<ScriptData> items);

  Type GetType() const { return type_; }
  ErrorCode GetInt32(int32* value) const;
  ErrorCode GetBoolean(bool16* value) const;
  ErrorCode GetPMString(PMString& value) const;
  // A new read-only memory stream over the bytes, owned by the caller.
  ErrorCode GetStream(IXferBytes** stream) const;
  ErrorCode GetList(std::vector<ScriptData>& items) const;
  // A list whose items are all strings.
  ErrorCode GetStringList(std::vector<PMString>& items) const;

  // "int32", "boolean", "string", "stream", "list", "empty".
  const char* TypeName() const;
  // The value as the journal shows it: 7, true, "text", 3 bytes, [..].
  std::string Describe() const;
  friend bool operator==(const ScriptData&, const ScriptData&) = default;

private:
  Type type_ = Type::kEmpty;
  int32 int_ = 0;
  PMString string_;
  std::vector<uchar> bytes_;
  std::vector<ScriptData> items_;
};

}  // namespace hs
