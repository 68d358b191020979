#include "host/views/LayoutViews.h"

#include "host/database/IDataBase.h"
#include "host/documents/DocumentManager.h"
#include "host/objects/ObjectModel.h"
#include "host/runtime/Host.h"
#include "host/views/LayoutControlData.h"

namespace hs {

void LayoutViews::DropClosed() {
  const DocumentManager& documents = Host::Get()->GetDocuments();
  std::erase_if(views_, [&](const auto& entry) { return !documents.IsOpen(entry.first); });
}

ILayoutControlData* LayoutViews::QueryView(const UIDRef& document, int32 index) {
  Host* host = Host::Get();
  if (!host || document.IsNull() || index != 0) return nullptr;
  DropClosed();
  const auto* open = host->GetDocuments().Find(document.GetDataBase());
  if (!open || open->views <= 0) return nullptr;
  InterfacePtr<ILayoutControlData>& view = views_[document.GetDataBase()];
  if (!view) {
    view.reset(CreateObject2<ILayoutControlData>(kLayoutViewBoss));
    if (!view) return nullptr;
    static_cast<LayoutControlData*>(view.get())->Attach(UIDRef(document.GetDataBase(), document.GetDataBase()->GetRootUID()));
  }
  view->AddRef();
  return view.get();
}

ILayoutControlData* LayoutViews::FindView(const IDataBase* db) const {
  Host* host = Host::Get();
  auto found = views_.find(db);
  if (!host || found == views_.end() || !host->GetDocuments().IsOpen(db)) return nullptr;
  return found->second.get();
}

std::vector<ILayoutControlData*> LayoutViews::GetViews() const {
  std::vector<ILayoutControlData*> views;
  Host* host = Host::Get();
  for (const auto& [db, view] : views_) {
    if (host && host->GetDocuments().IsOpen(db)) views.push_back(view.get());
  }
  return views;
}

ILayoutControlData* LayoutViews::QueryFrontView() {
  Host* host = Host::Get();
  return host ? QueryView(host->GetDocuments().GetFront(), 0) : nullptr;
}

}  // namespace hs
