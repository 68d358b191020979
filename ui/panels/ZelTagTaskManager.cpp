/*
 * Collects model reports of edits that may have to be taken back and undoes them later in one
 * pass. The reports arrive through the tag utilities' listener calls, which note the front
 * document and its undo depth in one of four lists or set a flag. The RunTagTasks order then calls
 * RunTasks, which shows a warning and undoes what the lists hold. Install creates the one shared
 * manager and its hook, and Uninstall removes both.
 */
#include "ui/panels/ZelTagTaskManager.h"

#include "commonZi/KelDocument.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/objects/InterfacePtr.h"
#include "session/ZelPrivileges.h"
#include "session/detail/SessionWorkspace.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/toolkit/VyMessageBoxes.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kTagTaskWarningIcon = 2;
constexpr int kEditTaggedContentPrivilege = 1085;
constexpr int kAddItemsPrivilege = 1123;

const wchar_t* const kTagRevertWarning =
    L"El elemento contiene etiquetas y no se puede eliminar. Elimine las etiquetas primero.";
const wchar_t* const kAnchoredRevertWarning = L"You can not delete an anchored EI if you have not been checkout.";
const wchar_t* const kAddRevertWarning = L"You do not have permission to add items.";
const wchar_t* const kMasterRevertWarning = L"You can not override master page items on this page.";

struct TagTaskInstallation
{
    std::unique_ptr<ZelTagTaskManager> manager;
    int hook = 0;
};

TagTaskInstallation gTagTaskInstallation;

bool HasTagTaskPrivilege(int privilege)
{
    return ZelPrivileges::GetInstance().HasPrivilege(privilege, 0, 0);
}

// The front document (empty when there is none) with its undo depth.
struct TagTaskFront
{
    KelDocument document;
    ZelTagTaskManager::RevertEntry entry;
};

// The depth is read at the moment of the report, since UndoAll needs the value from then and not
// from the time of the pass.
TagTaskFront TakeTagTaskFront()
{
    TagTaskFront front;
    if (front.document.UseActiveDocument()) {
        front.entry.document = front.document.GetUIDRef();
        front.entry.depth = GetUndoStepCount(front.entry.document.GetDataBase());
    }
    return front;
}

bool IsTagTaskWritableDocument(const KelDocument& document)
{
    return document.GetDocumentId() != 0 && !document.IsReadOnly();
}

// Ignores the depth, which is what limits AddFirst and AddLast to one entry per document.
bool IsSameRevertDocument(const ZelTagTaskManager::RevertEntry& left, const ZelTagTaskManager::RevertEntry& right)
{
    return left.document == right.document;
}

} // namespace

ZelTagTaskManager::ZelTagTaskManager()
{
    if (const hs::InterfacePtr<IZelTagUtils> tagUtils{QuerySessionWorkspaceInterface<IZelTagUtils>()})
        tagUtils->AddListener(this);
}

ZelTagTaskManager::~ZelTagTaskManager()
{
    if (const hs::InterfacePtr<IZelTagUtils> tagUtils{QuerySessionWorkspaceInterface<IZelTagUtils>()})
        tagUtils->RemoveListener(this);
}

void ZelTagTaskManager::Install()
{
    if (gTagTaskInstallation.manager)
        return;
    gTagTaskInstallation.manager = std::make_unique<ZelTagTaskManager>();
    // The hook looks the manager up on each call instead of capturing a pointer, so it does
    // nothing once the manager is gone.
    gTagTaskInstallation.hook = OrderHooks::RunTagTasks.Register([] {
        if (gTagTaskInstallation.manager)
            gTagTaskInstallation.manager->RunTasks();
    });
}

void ZelTagTaskManager::Uninstall()
{
    // The hook goes before the manager, so no order can arrive while the manager is being
    // destroyed.
    OrderHooks::RunTagTasks.Unregister(gTagTaskInstallation.hook);
    gTagTaskInstallation.hook = 0;
    gTagTaskInstallation.manager.reset();
}

ZelTagTaskManager* ZelTagTaskManager::GetInstance()
{
    return gTagTaskInstallation.manager.get();
}

void ZelTagTaskManager::AddTagRevert(const hs::UIDRef& document, std::int32_t depth)
{
    AddLast(tagReverts_, RevertEntry{document, depth});
}

void ZelTagTaskManager::DocumentClosing(const hs::UIDRef& document)
{
    if (document.IsNull())
        return;
    // Entries are blanked, not erased: they no longer refer to the closed document, but the list
    // keeps its length and RunTasks still shows its warning.
    for (std::vector<RevertEntry>* entries : {&tagReverts_, &addReverts_, &anchoredReverts_, &masterReverts_})
        for (RevertEntry& entry : *entries)
            if (entry.document == document)
                entry.document = hs::UIDRef();
}

void ZelTagTaskManager::RunTasks()
{
    RevertAll(tagReverts_, kTagRevertWarning);
    // One of three branches runs per pass. An anchored change comes first, and then addReverts_
    // and itemsChanged_ are left as they are for the next pass.
    if (anchored_) {
        ShowMessageBox(kTagTaskWarningIcon, "Zel", juce::String(kAnchoredRevertWarning));
        // Reset before the undo, so that a report made during the undo sets it again for the next
        // pass.
        anchored_ = false;
        UndoAll(anchoredReverts_);
    } else if (itemsChanged_) {
        // Reported item changes drop the noted additions without a warning or an undo.
        addReverts_.clear();
        itemsChanged_ = false;
    } else {
        RevertAll(addReverts_, kAddRevertWarning);
    }
    RevertAll(masterReverts_, kMasterRevertWarning);
}

void ZelTagTaskManager::RevertAll(std::vector<RevertEntry>& entries, const wchar_t* warning)
{
    if (entries.empty())
        return;
    // One message per list, however many documents it holds.
    ShowMessageBox(kTagTaskWarningIcon, "Zel", juce::String(warning));
    UndoAll(entries);
}

void ZelTagTaskManager::UndoAll(std::vector<RevertEntry>& entries)
{
    // Taken out first: an undo may make the model report again, into the list for the next pass.
    const std::vector<RevertEntry> taken = std::exchange(entries, {});
    for (const RevertEntry& entry : taken)
        CommitUndoSteps(entry.document.GetDataBase(), entry.depth);
}

// Keeps the earliest depth: reports at 5 and then 8 for one document leave 5.
void ZelTagTaskManager::AddFirst(std::vector<RevertEntry>& entries, const RevertEntry& entry)
{
    if (std::none_of(entries.begin(), entries.end(), [&entry](const RevertEntry& held) { return IsSameRevertDocument(held, entry); }))
        entries.push_back(entry);
}

// Keeps the latest depth and moves the document to the end: reports at 5 and then 8 leave 8.
void ZelTagTaskManager::AddLast(std::vector<RevertEntry>& entries, const RevertEntry& entry)
{
    std::erase_if(entries, [&entry](const RevertEntry& held) { return IsSameRevertDocument(held, entry); });
    entries.push_back(entry);
}

void ZelTagTaskManager::ContentNodeUpdated(hs::int32 objectType, hs::int32 objectId, hs::int32)
{
    const TagTaskFront front = TakeTagTaskFront();
    // Editorial items of a type up to kHighestPageEiType are never reverted. The type is only
    // looked up for editorial items, as the id of another object would mean nothing there.
    if (objectType == kSObjectTypeEditorialItem && front.document.GetEiType(objectId) <= kHighestPageEiType)
        return;
    // Users with the privilege keep their edit; for the others it is noted for undo.
    if (HasTagTaskPrivilege(kEditTaggedContentPrivilege))
        return;
    AddTagRevert(front.entry.document, front.entry.depth);
}

void ZelTagTaskManager::DocumentChanged()
{
    if (!HasTagTaskPrivilege(kAddItemsPrivilege))
        return;
    const TagTaskFront front = TakeTagTaskFront();
    if (IsTagTaskWritableDocument(front.document))
        AddFirst(addReverts_, front.entry);
}

void ZelTagTaskManager::ItemsChanged()
{
    itemsChanged_ = true;
}

void ZelTagTaskManager::ItemChanged()
{
    const TagTaskFront front = TakeTagTaskFront();
    // Without a document id neither the list nor the flag changes, so the next pass shows no
    // anchored warning on account of this report.
    if (front.document.GetDocumentId() == 0)
        return;
    AddLast(anchoredReverts_, front.entry);
    anchored_ = true;
}

void ZelTagTaskManager::TaggedTextEdited()
{
    anchored_ = true;
}

void ZelTagTaskManager::Event7()
{
    const TagTaskFront front = TakeTagTaskFront();
    // Keeps the first depth, so several master page reports before one pass go back to the state
    // at the earliest of them.
    if (IsTagTaskWritableDocument(front.document))
        AddFirst(masterReverts_, front.entry);
}
