#pragma once
// A language of the text.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

// On a language object (0x2D0C), persistent; also the data of the add-language command. The id
// is 16 bits: the low byte the language, the high byte its variant.
class ILanguage : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILANGUAGE;
  virtual PMString GetName() const = 0;
  virtual int16 GetLanguageID() const = 0;
  virtual void Set(const PMString& name, int16 id) = 0;
  // Copies name and id of the other language.
  virtual void CopyFrom(const ILanguage* other) = 0;
};

}  // namespace hs
