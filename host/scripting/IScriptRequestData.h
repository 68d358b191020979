#pragma once
// One request of a script to a script provider.

#include "host/objects/IPMUnknown.h"
#include "host/scripting/ScriptData.h"
#include "host/scripting/ScriptIDs.h"

namespace hs {

// Handed to IScriptProvider::AccessProperty: which property, get or set (or another kind a script
// may send, which providers answer with 1), the values a set carries and the values answered.
class IScriptRequestData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISCRIPTREQUESTDATA;

  enum RequestKind : int32 { kGet = 1, kSet = 2, kCreate = 3, kDelete = 4 };

  virtual RequestKind GetRequestKind() const = 0;
  bool16 IsPropertyGet() const { return GetRequestKind() == kGet ? kTrue : kFalse; }
  bool16 IsPropertyPut() const { return GetRequestKind() == kSet ? kTrue : kFalse; }
  virtual ScriptID GetPropertyID() const = 0;

  // Whether the request carries a value for the property (a set carries its own property's and may
  // carry others').
  virtual bool16 HasRequestData(ScriptID property) const = 0;
  // The value carried for the property; kScriptMissingParameterError when there is none.
  virtual ErrorCode ExtractRequestData(ScriptID property, ScriptData& data) const = 0;

  // The answer of a get (one value; a second call replaces it).
  virtual void AppendReturnData(const ScriptData& data) = 0;
  virtual const ScriptData& GetReturnData() const = 0;
};

}  // namespace hs
