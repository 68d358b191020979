#pragma once
// The languages of a document or of the application.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

namespace hs {

class ILanguage;

// On the document and on the session workspace (the application's list, 0x2D0D). The
// application's list holds the host's languages from the start; a document's list holds what
// the add-language command (0x2D08, item list the document) put there. Every language is usable
// except "[No Language]".
class ILanguageList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILANGUAGELIST;

  virtual int32 GetLanguageCount() const = 0;
  virtual UID GetNthLanguageUID(int32 n) const = 0;
  virtual bool16 IsUsable(int32 n) const = 0;
  // kInvalidUID when absent.
  virtual UID FindByID(int16 id) const = 0;
  virtual UID FindByName(const PMString& name) const = 0;
  // With a reference for the caller; null when absent.
  virtual ILanguage* QueryLanguageByID(int16 id) const = 0;

  // Host: appends a language object of the list's database.
  virtual void AppendLanguage(UID language) = 0;
};

}  // namespace hs
