#pragma once
// The spreads of a document and the pages each spread holds.

#include "host/base/HostTypes.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

#include <vector>

namespace hs {

// On the document boss; persistent. The spreads in document order, each with its pages in spread
// order; page order is the spreads' pages one spread after the other. The master spreads are a
// second list of the same form, outside the page order. The spreads and pages are UID objects of
// the document's database (kSpreadBoss, kPageBoss). The layout facilities (spread lists, spread,
// page list) are built on this structure. Every change is an undoable change inside a command.
class IPageStructure : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPAGESTRUCTURE;

  virtual int32 GetSpreadCount() const = 0;
  // kInvalidUID outside 0..count-1.
  virtual UID GetSpreadUID(int32 index) const = 0;
  // Empty outside 0..count-1.
  virtual std::vector<UID> GetPagesOfSpread(int32 index) const = 0;
  virtual std::vector<UID> GetPages() const = 0;
  // Adds a spread with its pages at the end.
  virtual void AppendSpread(UID spread, const std::vector<UID>& pages) = 0;
  // Inserts a spread at the index (-1 or past the end: at the end).
  virtual void InsertSpread(int32 index, UID spread, const std::vector<UID>& pages) = 0;

  virtual int32 GetMasterSpreadCount() const = 0;
  // kInvalidUID outside 0..count-1.
  virtual UID GetMasterSpreadUID(int32 index) const = 0;
  virtual void AppendMasterSpread(UID spread, const std::vector<UID>& pages) = 0;

  // The pages of a spread or master spread; empty for an unknown spread.
  virtual std::vector<UID> GetPagesOf(UID spread) const = 0;
  // Replaces the pages of a spread or master spread.
  virtual void SetPagesOf(UID spread, const std::vector<UID>& pages) = 0;
  // Removes a spread or master spread from its list.
  virtual void RemoveSpread(UID spread) = 0;
  // The spread or master spread holding the page; kInvalidUID when none does.
  virtual UID GetSpreadOfPage(UID page) const = 0;
  virtual bool16 IsMasterSpread(UID spread) const = 0;
};

}  // namespace hs
