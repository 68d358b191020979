#pragma once
// The font families a workspace knows.

#include "host/base/PMString.h"
#include "host/fonts/FontIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IPMFont;

// On the session and document workspaces (0x3E04, persistent). Font family UIDs are local to the
// workspace's database.
class IFontGroupList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IFONTGROUPLIST;

  // The UID of the font's family; with add, a family the list lacks is added. kInvalidUID when
  // the list lacks it (and add is false) or the font is null.
  virtual UID GetFontGroupUID(const IPMFont* font, bool16 add) = 0;
  // The same for a family named directly (the style is accepted as the host takes it).
  virtual UID GetFontGroupUID(const PMString& family, const PMString& style, bool16 add) = 0;
  virtual int32 GetFamilyCount() const = 0;
  // Host: the family by number (0 to GetFamilyCount() - 1); kInvalidUID outside.
  virtual UID GetNthFamilyUID(int32 index) const = 0;
};

}  // namespace hs
