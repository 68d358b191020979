#pragma once
// The formatting in force at one text position.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"
#include "host/textattrs/TextAttrIDs.h"

#include <memory>

namespace hs {

class AttributeBossList;
class IDataBase;
class IPMFont;

// A composed style (an object without UID, made by the scanner): the paragraph style with its
// based-on chain, the paragraph's own overrides, the character style with its chain and the
// run's own overrides, resolved in that order (later wins; within a chain the style wins over
// the styles it is based on). A class nothing sets answers its catalogue default. The same object
// answers the composition facets (0x210, 0x214, 0x22F, 0x420E, 0x1A402).
class IComposedStyle : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOMPOSEDSTYLE;

  // The resolved attribute of the class (or the catalogue default) queried for iid, with a
  // reference for the caller; null for a class neither sets nor knows, or when it lacks iid.
  virtual IPMUnknown* QueryAttribute(ClassID attributeClass, PMIID iid) const = 0;
  // The attributes that the chain sets (no defaults).
  virtual std::shared_ptr<const AttributeBossList> GetResolvedAttributes() const = 0;

  virtual PMReal GetPointSize() const = 0;
  // Leading: auto when the leading attribute is negative; the auto leading is then the point
  // size times the auto-leading factor.
  virtual bool16 GetAutoLeading() const = 0;
  virtual PMReal GetLeading() const = 0;
  virtual PMReal GetAutoLeadingFactor() const = 0;
  virtual PMReal GetBaselineShift() const = 0;
  // 0 normal, 1 superscript, 2 subscript.
  virtual int32 GetPosition() const = 0;
  // 0 normal, 1 small caps, 2 all caps, 3 OpenType small caps.
  virtual int32 GetCapitalization() const = 0;
  // 0 when the font family and style name a face the machine has (without a family set, the
  // default font's family); 1 otherwise (the font object is then the default font's face of the
  // nearest weight and slant, see IFontMgr::QuerySubstitute).
  virtual int16 GetFontStatus() const = 0;
  // The face in force with a reference for the caller; null when neither it nor the default font
  // is available.
  virtual IPMFont* QueryFont() const = 0;
  // The font family and style names the chain sets (the family empty when none is set).
  virtual PMString GetFontFamilyName() const = 0;
  virtual PMString GetFontStyleName() const = 0;
  // 1 when the underline is on.
  virtual int32 GetUnderlineMode() const = 0;
  virtual bool16 GetStrikethrough() const = 0;

  // Host: set by the scanner.
  virtual void SetUp(std::shared_ptr<const AttributeBossList> resolved, IDataBase* db) = 0;
};

}  // namespace hs
