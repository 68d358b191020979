#pragma once
// The user name the session workspace keeps.

#include "host/base/PMString.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IUserNamePrefs : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IUSERNAMEPREFS;

  // Journaled with the transaction depth of the workspace's database, as callers bracket it.
  virtual void SetUserName(const PMString& name) = 0;
  virtual PMString GetUserName() const = 0;
};

}  // namespace hs
