#pragma once
// The spreads of a document and the pages each spread holds.

#include "host/base/HostTypes.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

#include <vector>

namespace hs {

// On the document boss; persistent. The spreads in document order, each with its pages in spread
// order; page order is the spreads' pages one spread after the other. The spreads and pages are
// UID objects of the document's database (kSpreadBoss, kPageBoss). The layout facilities (spread
// list, spread, page list) are built on this structure.
class IPageStructure : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPAGESTRUCTURE;

  virtual int32 GetSpreadCount() const = 0;
  // kInvalidUID outside 0..count-1.
  virtual UID GetSpreadUID(int32 index) const = 0;
  // Empty outside 0..count-1.
  virtual std::vector<UID> GetPagesOfSpread(int32 index) const = 0;
  virtual std::vector<UID> GetPages() const = 0;
  // Adds a spread with its pages at the end (an undoable change inside a command).
  virtual void AppendSpread(UID spread, const std::vector<UID>& pages) = 0;
};

}  // namespace hs
