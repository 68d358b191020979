#pragma once
// The hyphenation settings of a composed style.

#include "host/objects/IPMUnknown.h"
#include "host/textattrs/TextAttrIDs.h"

namespace hs {

// On a composed style (0x22F).
class IHyphenationStyle : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IHYPHENATIONSTYLE;

  virtual int32 GetHyphenate() const = 0;
  virtual int16 GetMinWordLength() const = 0;
  virtual int16 GetAfterFirst() const = 0;
  virtual int16 GetBeforeLast() const = 0;
  virtual int16 GetHyphenLimit() const = 0;
  virtual PMReal GetZone() const = 0;
  virtual bool16 GetHyphenateCapitalized() const = 0;
  virtual bool16 GetHyphenateLastWord() const = 0;
  virtual bool16 GetHyphenateAcrossColumns() const = 0;
};

}  // namespace hs
