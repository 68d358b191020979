#pragma once
// The layout views of the open documents.

#include "host/base/UIDRef.h"
#include "host/objects/InterfacePtr.h"

#include <map>
#include <vector>

namespace hs {

class IDataBase;
class ILayoutControlData;

// One view per document listed with a view (the document list's view count), made when first
// asked for and dropped once its document is closed; a plug-in that still holds a dropped view
// may use it until its last release (it then has no document). Main thread only.
class LayoutViews {
public:
  // The view of the document (index 0), or null; the caller releases it.
  ILayoutControlData* QueryView(const UIDRef& document, int32 index);
  ILayoutControlData* QueryFrontView();
  // The document's view when one was made and its document is open, else null; not AddRef'd.
  ILayoutControlData* FindView(const IDataBase* db) const;
  // Every view made whose document is open; not AddRef'd.
  std::vector<ILayoutControlData*> GetViews() const;
  // Releases every view (the session is closing).
  void Clear() { views_.clear(); }

private:
  void DropClosed();

  std::map<const IDataBase*, InterfacePtr<ILayoutControlData>> views_;
};

}  // namespace hs
