#pragma once
// The text a script object stands for, and the text-attribute scripting utility over it.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/scripting/ScriptIDs.h"

namespace hs {

// On every script object (0x277); it is valid only for a script object of kind text whose story is
// live and whose range lies in the story's text.
class IScriptTextTarget : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISCRIPTTEXTTARGET;

  virtual UIDRef GetStory() const = 0;
  virtual int32 GetStart() const = 0;
  virtual int32 GetEnd() const = 0;
  // False when the story is gone or the range lies outside its text; the target then rejects
  // every operation.
  virtual bool16 IsValid() const = 0;

  // The attribute of the class that the text carries (the character run at the start of the
  // range; for a caret after the first character, the character before it), with a reference;
  // null when the text carries none or the target is not valid.
  virtual IPMUnknown* QueryAttribute(ClassID attributeClass, PMIID iid) const = 0;
  // Applies the attribute to the range (a text command); its result, 1 for a target that is not
  // valid or a null attribute.
  virtual ErrorCode ApplyAttribute(const IPMUnknown* attribute) = 0;
};

}  // namespace hs
