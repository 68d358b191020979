#pragma once
// What the import-resource command imports.

#include "host/links/LinkIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IDataBase;

// On the import-resource command (0x7307).
class IImportResourceCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IIMPORTRESOURCECMDDATA;

  // The database, the resource to import, a flag the host accepts, the frame the content is meant
  // for (kInvalidUID: none) and the two import options.
  virtual void Set(IDataBase* db, UID resource, int32 flags, UID frame, bool16 option1, bool16 option2) = 0;
  virtual IDataBase* GetDataBase() const = 0;
  virtual UID GetResource() const = 0;
  virtual UID GetFrame() const = 0;
  virtual bool16 GetOption1() const = 0;
  virtual bool16 GetOption2() const = 0;
};

}  // namespace hs
