#pragma once
// The pages an export writes.

#include "host/base/PMString.h"
#include "host/base/UIDList.h"
#include "host/export/ExportIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// On the PDF export command (0x16318): the pages of one document in output order, and a name.
class IOutputPages : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IOUTPUTPAGES;

  // The pages of the list (a list of pages, not a book: isBook is taken as the host takes it).
  virtual void Initialize(const UIDList& pages, bool16 isBook = kFalse) = 0;
  virtual void SetName(const PMString& name) = 0;
  virtual PMString GetName() const = 0;
  virtual int32 GetOutputPageCount() const = 0;
  virtual UID GetNthOutputPageUID(int32 index) const = 0;
  virtual IDataBase* GetPageDataBase() const = 0;
};

}  // namespace hs
