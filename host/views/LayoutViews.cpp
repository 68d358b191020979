/*
 * Keeps one view per document in a map keyed by database. QueryView creates a view on the first
 * request, while FindView and GetViews look up what exists and pass over closed documents. Entries
 * of closed documents are released when QueryView next gets past its argument checks.
 */
#include "host/views/LayoutViews.h"

#include "host/database/IDataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/objects/ObjectModel.h"
#include "host/views/LayoutControlData.h"

namespace hs {

// Needs a running DocumentManager, which QueryView checks before calling.
void LayoutViews::DropClosed() {
  const DocumentManager& documents = *DocumentManager::Running();
  std::erase_if(views_, [&](const auto& entry) { return !documents.IsOpen(entry.first); });
}

ILayoutControlData* LayoutViews::QueryView(const UIDRef& document, int32 index) {
  const DocumentManager* documents = DocumentManager::Running();
  if (!documents || document.IsNull() || index != 0) return nullptr;
  DropClosed();
  const auto* open = documents->Find(document.GetDataBase());
  if (!open || open->views <= 0) return nullptr;
  // Indexing inserts an empty pointer for a new document, which marks the first request.
  InterfacePtr<ILayoutControlData>& view = views_[document.GetDataBase()];
  if (!view) {
    view.reset(CreateObject2<ILayoutControlData>(kLayoutViewBoss));
    if (!view) return nullptr;
    // The view is attached to the root UID, whatever UID the caller's reference carries.
    static_cast<LayoutControlData*>(view.get())->Attach(UIDRef(document.GetDataBase(), document.GetDataBase()->GetRootUID()));
  }
  // The map keeps its own reference; this one is the caller's.
  view->AddRef();
  return view.get();
}

ILayoutControlData* LayoutViews::FindView(const IDataBase* db) const {
  const DocumentManager* documents = DocumentManager::Running();
  auto found = views_.find(db);
  if (!documents || found == views_.end() || !documents->IsOpen(db)) return nullptr;
  return found->second.get();
}

std::vector<ILayoutControlData*> LayoutViews::GetViews() const {
  std::vector<ILayoutControlData*> views;
  const DocumentManager* documents = DocumentManager::Running();
  for (const auto& [db, view] : views_) {
    if (documents && documents->IsOpen(db)) views.push_back(view.get());
  }
  return views;
}

ILayoutControlData* LayoutViews::QueryFrontView() {
  const DocumentManager* documents = DocumentManager::Running();
  return documents ? QueryView(documents->GetFront(), 0) : nullptr;
}

}  // namespace hs
