#pragma once
// A font family of a workspace.

#include "host/base/PMString.h"
#include "host/fonts/FontIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IPMFont;

// On a font family object (0x3E03), a persistent UID object of a workspace's database, made by
// the workspace's font group list. A family the machine lacks still has its name.
class IFontFamily : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFONTFAMILY;

  virtual PMString GetFamilyName() const = 0;
  // The family's face of the style name with a reference for the caller; null when the machine
  // lacks it. The hinting value is accepted as the host takes it.
  virtual IPMFont* QueryFace(const PMString& style, PMReal hinting = kFontMgrHinting) const = 0;
  // The style name of the family's face by number (0 Regular, 1 Italic, 2 Bold, 3 Bold Italic);
  // empty for another number. The flags and hinting are accepted as the host takes them.
  virtual PMString GetFaceName(int32 styleNumber, int32 flags = kFontMgrFlags, PMReal hinting = kFontMgrHinting,
                               int32 unused = 0) const = 0;

  virtual void SetFamilyName(const PMString& name) = 0;
};

}  // namespace hs
