#pragma once
// A font face: a family and a style within it.

#include "host/base/PMString.h"
#include "host/fonts/FontIDs.h"
#include "host/objects/IPMUnknown.h"

#include <memory>

namespace hs {

namespace fonts {
class FontFace;
}

class IFontInstance;
class PMMatrix;

// A face the font manager knows, as an object without UID.
class IPMFont : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPMFONT;

  virtual PMString GetFamilyName() const = 0;
  virtual PMString GetStyleName() const = 0;
  // Slot 15: the face at the size and skew of the matrix (its vertical scale is the point size),
  // with a reference for the caller.
  virtual IFontInstance* QueryFontInstance(const PMMatrix& matrix) const = 0;

  // Host: the machine's face that sets text in this font (never null for a font the manager made).
  virtual std::shared_ptr<const fonts::FontFace> GetFace() const = 0;
  // Host: set by the font manager when it makes the object.
  virtual void SetUp(const PMString& family, const PMString& style) = 0;
};

}  // namespace hs
