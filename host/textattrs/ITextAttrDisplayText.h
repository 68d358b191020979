#pragma once
// An attribute's value described by text.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/textattrs/TextAttrIDs.h"

namespace hs {

class IDataBase;

// Bound by every catalogued attribute class next to its value (0x9301). It names the interface
// that holds the value and gives the value as display text, so that two attributes of any value
// type can be compared: equal values give equal texts. A value that refers to an object by UID
// is described by that object's name in the given database.
class ITextAttrDisplayText : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTATTRDISPLAYTEXT;

  // The interface of the attribute that holds its value; kInvalidInterfaceID for an unknown class.
  virtual PMIID GetValueInterface() const = 0;
  // The value as text, any UID it holds read in the database; empty when the attribute lacks
  // its value interface.
  virtual PMString GetDisplayText(IDataBase* db) const = 0;
};

}  // namespace hs
