// The scrap half of the layout's copy and paste (0x16103).

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/documents/DocumentManager.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/scrap/IClipboardController.h"
#include "host/scrap/ICopyCmdData.h"
#include "host/scrap/IPageItemScrapData.h"
#include "host/scrap/IScrapUtils.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/session/ISession.h"
#include "host/session/SessionObjects.h"

namespace hs {

namespace {

// Keeps no state between calls: the clipboard, the active scrap and the paste target are looked up
// afresh each time, so a change of session or front document takes effect at the next call.
class ScrapUtils final : public CPMUnknown<IScrapUtils> {
public:
  explicit ScrapUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Null without a session. The result is typed as IPMUnknown but was queried as
  // IID_ICLIPBOARDCONTROLLER, which is what makes the static_cast in the callers valid.
  IPMUnknown* QueryScrapController() const override {
    ISession* session = SessionObjects::Running()->GetSession();
    return session ? session->QueryInterface(IID_ICLIPBOARDCONTROLLER) : nullptr;
  }

  ErrorCode CopyToScrap(const UIDList& items) override {
    InterfacePtr<IClipboardController> clipboard(static_cast<IClipboardController*>(QueryScrapController()));
    InterfacePtr<IPageItemScrapData> scrap(clipboard ? static_cast<IPageItemScrapData*>(clipboard->QueryHandler(kPageItemFlavor)) : nullptr);
    InterfacePtr<ICommand> copy(CmdUtils::CreateCommand(kCopyToScrapCmdBoss));
    // A missing clipboard leaves scrap null, so this one test also covers the use of clipboard
    // after the command has run.
    if (!scrap || !copy || items.IsEmpty()) return kFailure;
    InterfacePtr<ICopyCmdData>(copy, IID_ICOPYCMDDATA)->Set(copy, items, scrap->GetRootNode(), scrap, 1);
    const ErrorCode result = CmdUtils::ProcessCommand(copy);
    // The scrap becomes active only after a successful copy; CanPaste and PasteIntoActiveContext
    // look at the active scrap, not at the handler of the flavour.
    if (result == kSuccess) clipboard->SetActiveScrap(scrap);
    return result;
  }

  bool16 CanPaste() const override {
    InterfacePtr<IClipboardController> clipboard(static_cast<IClipboardController*>(QueryScrapController()));
    InterfacePtr<IPageItemScrapData> scrap(clipboard ? static_cast<IPageItemScrapData*>(clipboard->QueryActiveScrap()) : nullptr);
    // The order matters: scrap can be non-null only if clipboard is, so testing it first guards
    // both dereferences.
    return scrap && clipboard->GetClipboardState() == 0 && !scrap->IsEmpty() && !Target().IsNull() ? kTrue : kFalse;
  }

  ErrorCode PasteIntoActiveContext(UIDList* pasted) override {
    // Besides refusing early, this establishes that the clipboard and its active scrap exist,
    // which the lines below dereference without testing again.
    if (!CanPaste()) return kFailure;
    InterfacePtr<IClipboardController> clipboard(static_cast<IClipboardController*>(QueryScrapController()));
    InterfacePtr<IPageItemScrapData> scrap(static_cast<IPageItemScrapData*>(clipboard->QueryActiveScrap()));
    InterfacePtr<ICommand> paste(CmdUtils::CreateCommand(kPasteCmdBoss));
    if (!paste) return kFailure;
    // Here the scrap's items are the source and a spread layer is the parent, the reverse of
    // CopyToScrap, where the scrap's root is the parent.
    InterfacePtr<ICopyCmdData>(paste, IID_ICOPYCMDDATA)->Set(paste, scrap->GetItemList(), Target(), scrap, 1);
    const ErrorCode result = CmdUtils::ProcessCommand(paste);
    if (result != kSuccess) return result;
    // PasteCommand replaces its item list with the copies it made, so these are UIDs of the
    // document, not of the scrap. The reference points to the command's list, so paste has to stay
    // alive while it is used.
    const UIDList& items = *paste->GetItemList();
    selection::SetState(items.GetDataBase(), SelectionState::Layout(items.GetUIDs()));
    // The caller's list is optional and is written only on success; after a failure it keeps its
    // old content.
    if (pasted) *pasted = items;
    return result;
  }

  IPMUnknown* QueryActiveSelection() const override {
    IPMUnknown* selection = selection::ActiveSelection();
    return selection ? selection->QueryInterface(IID_ISELECTIONMANAGER) : nullptr;
  }

  ErrorCode SelectPageItem(const UIDRef& item) override {
    IDataBase* db = item.GetDataBase();
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    // An object without a hierarchy interface is refused, as is a database that has no selection.
    if (!hierarchy || !selection::SelectionOf(db)) return kFailure;
    // Replaces the whole selection with this one item; it does not add to what was selected.
    selection::SetState(db, SelectionState::Layout({item.GetUID()}));
    return kSuccess;
  }

  void DeselectPageItems(const UIDList& items) override {
    IDataBase* db = items.GetDataBase();
    SelectionState state = selection::GetState(db);
    // A selection of another kind, or none, stays untouched.
    if (state.kind != SelectionState::Kind::kLayout) return;
    // With 5, 7 and 9 selected and 7 and 8 passed in, 5 and 9 stay selected; 8 is ignored because
    // it was not selected.
    std::erase_if(state.items, [&items](UID uid) { return items.Contains(uid); });
    selection::SetState(db, SelectionState::Layout(state.items));
  }

private:
  // The first layer of the front document's first spread.
  static UIDRef Target() {
    const UIDRef document = DocumentManager::Running()->GetFront();
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    const std::vector<UID> layers = layout::DocumentLayers(db);
    // The null reference means there is nowhere to paste; CanPaste turns it into kFalse, so no
    // paste command is created.
    if (!spreads || spreads->GetSpreadCount() == 0 || layers.empty()) return UIDRef();
    return UIDRef(db, layout::SpreadLayerFor(db, spreads->GetNthSpreadUID(0), layers.front(), false));
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ScrapUtils, kScrapUtilsImpl);

}  // namespace hs
