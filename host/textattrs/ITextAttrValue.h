#pragma once
// The value interfaces of text and table attributes: one generic shape per value type.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/textattrs/TabStop.h"
#include "host/textattrs/TextAttrIDs.h"

#include <array>
#include <vector>

namespace hs {

// A 64-bit value given as two 32-bit halves.
struct Int64Halves {
  uint32 high = 0;
  uint32 low = 0;
  friend bool operator==(const Int64Halves&, const Int64Halves&) = default;
};

// One OpenType feature: its four-byte tag in text order and a value (0 as set by callers).
struct OneOTFeature {
  std::array<char, 4> tag{};
  int32 value = 0;
  friend bool operator==(const OneOTFeature&, const OneOTFeature&) = default;
};

// A bullet character: its kind (0 Unicode, 1 from a font, 2 a glyph) and its code.
struct BulletChar {
  int32 kind = 0;
  int32 code = 0;
  friend bool operator==(const BulletChar&, const BulletChar&) = default;
};

// Two 32-bit integers of a table attribute.
struct IntPair {
  int32 first = 0;
  int32 second = 0;
  friend bool operator==(const IntPair&, const IntPair&) = default;
};

// The geometry of a gradient, relative to the unit rectangle (0, 0, 1, 1): a point and four
// further values.
struct GradientGeometry {
  PMReal x = 0.0;
  PMReal y = 0.0;
  std::array<PMReal, 4> values{};
  friend bool operator==(const GradientGeometry&, const GradientGeometry&) = default;
};

// The value of an attribute object: one T under the interface number N. The attribute's class
// says what the value means; the interface says only its type.
template <class T, uint32 N>
class ITextAttrValue : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID{N};
  using ValueType = T;

  virtual T Get() const = 0;
  virtual void Set(const T& value) = 0;
};

using ITextAttrUID = ITextAttrValue<UID, 0x1B01>;
using ITextAttrBoolean = ITextAttrValue<bool16, 0x1B02>;
using ITextAttrClassID = ITextAttrValue<ClassID, 0x1B03>;
using ITextAttrTabs = ITextAttrValue<TabStopTable, 0x1B05>;
using ITextAttrRealNumber = ITextAttrValue<PMReal, 0x1B06>;
using ITextAttrInt16 = ITextAttrValue<int16, 0x1B07>;
using ITextAttrString = ITextAttrValue<PMString, 0x1B08>;
using ITextAttrAlignment = ITextAttrValue<int32, 0x1B09>;
using ITextAttrHyphenMode = ITextAttrValue<int32, 0x1B0B>;
using ITextAttrCapitalMode = ITextAttrValue<int32, 0x1B0C>;
using ITextAttrFontStyle = ITextAttrValue<PMString, 0x1B0D>;
using ITextAttrKeepMode = ITextAttrValue<int32, 0x1B0E>;
using ITextAttrPositionMode = ITextAttrValue<int32, 0x1B0F>;
using ITextAttrUnderlineMode = ITextAttrValue<int32, 0x1B10>;
using ITextAttrRuleWidth = ITextAttrValue<int32, 0x1B13>;
using ITextAttrGridAlignment = ITextAttrValue<int32, 0x1B18>;
using ITextAttrInt64 = ITextAttrValue<Int64Halves, 0x1B6E>;
using ITextAttrBool = ITextAttrValue<bool16, 0x4218>;
using ITextAttrOTFeatureList = ITextAttrValue<std::vector<OneOTFeature>, 0x4226>;
using ITextAttrClassIDRef = ITextAttrValue<ClassID, 0x1A400>;
using ITextAttrListType = ITextAttrValue<int32, 0x1A401>;
using ITextAttrBulletChar = ITextAttrValue<BulletChar, 0x1A403>;

using ITableAttrRealNumber = ITextAttrValue<PMReal, 0xB614>;
using ITableAttrEnum = ITextAttrValue<int32, 0xB602>;
using ITableAttrInt32 = ITextAttrValue<int32, 0xB61D>;
using ITableAttrBoolean = ITextAttrValue<bool16, 0xB648>;
using ITableAttrIntPair = ITextAttrValue<IntPair, 0xB626>;
using ITableAttrUID = ITextAttrValue<UID, 0xB61C>;

// The gradient geometry of a table attribute (0xB64A): the point and four values, with the
// host's setters.
class ITableAttrGradient : public ITextAttrValue<GradientGeometry, 0xB64A> {
public:
  PMReal GetX() const { return Get().x; }
  PMReal GetY() const { return Get().y; }
  // The four further values, index 0 to 3 (the third to sixth of the six).
  PMReal GetValue(int32 index) const { return index >= 0 && index < 4 ? Get().values[static_cast<std::size_t>(index)] : 0.0; }

  virtual void SetPoint(PMReal x, PMReal y) = 0;
  virtual void SetThird(PMReal value) = 0;
  virtual void SetFourth(PMReal value) = 0;
  // Sets the sixth value first, then the fifth.
  virtual void SetFifthAndSixth(PMReal fifth, PMReal sixth) = 0;
};

}  // namespace hs
