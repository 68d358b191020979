// The layout user-interface utilities (0x1D03E) on the utilities boss.

#include "host/documents/DocumentManager.h"
#include "host/documents/IDocument.h"
#include "host/documents/IPageStructure.h"
#include "host/documents/utils/ILayoutUIUtils.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

// Looks up the document manager's front document afresh on each call and keeps no state, so
// answers follow a change of front document at once.
class LayoutUIUtils final : public CPMUnknown<ILayoutUIUtils> {
public:
  explicit LayoutUIUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  IDocument* GetFrontDocument() const override {
    // The query's reference is released on return, so the caller gets a borrowed pointer and must
    // not release it.
    InterfacePtr<IDocument> document(DocumentManager::Running()->GetFront(), IID_IDOCUMENT);
    return document.get();  // the document lives in its database
  }

  void GetPageList(UIDList& pages, int32, int32, bool16) const override {
    const UIDRef front = DocumentManager::Running()->GetFront();
    // The list is replaced before the page structure is queried, so without one the caller gets an
    // empty list rather than its old pages.
    pages = UIDList(front.GetDataBase());
    InterfacePtr<IPageStructure> structure(front, IID_IPAGESTRUCTURE);
    if (!structure) return;
    for (UID page : structure->GetPages()) pages.Append(page);
  }

  UID GetFrontLayoutPage() const override { return DocumentManager::Running()->GetFrontLayoutPage(); }

  void InvalidateViews(const IDocument* document) override {
    // A null document is accepted and journaled as "nothing".
    Journal::Write("view", "redraw " + (document ? "\"" + document->GetName().GetUTF8String() + "\"" : std::string("nothing")));
  }

  void BeginScope() override { Journal::Write("view", "begin scope"); }
  void EndScope() override { Journal::Write("view", "end scope"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LayoutUIUtils, kLayoutUIUtilsImpl);

}  // namespace hs
