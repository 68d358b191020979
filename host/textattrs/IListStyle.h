#pragma once
// The bullets and numbering of a composed style.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/textattrs/TextAttrIDs.h"

namespace hs {

// On a composed style (0x1A402).
class IListStyle : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ILISTSTYLE;

  // 0 none, 1 bullets, 2 numbering.
  virtual int32 GetListType() const = 0;
  // 0 left, 1 center, 2 right: always 0 in the stand-in.
  virtual int32 GetListAlignment() const = 0;
  // The bullet: kind (0 Unicode, 1 font, 2 glyph) and code.
  virtual void GetBulletChar(int32* kind, int32* code) const = 0;
  virtual UID GetCharStyle() const = 0;
  virtual PMString GetBulletFontStyle() const = 0;
  virtual UID GetBulletFontFamily() const = 0;
  virtual ClassID GetNumberingFormat() const = 0;
  // The numbering integer.
  virtual int32 GetNumberingValue() const = 0;
};

}  // namespace hs
