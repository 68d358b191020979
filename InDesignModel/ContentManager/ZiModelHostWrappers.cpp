// The members of the host wrappers that only the model plug-in uses.

#include "commonZi/KelPageItem.h"
#include "commonZi/ZiDocument.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPageItem.h"
#include "host/base/HostConstants.h"
#include "host/commands/ICommandHistory.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/session/ISession.h"
#include "host/text/ITextFrameColumn.h"

#include <vector>

namespace {

// The frame is wrapped as a KelPageItem because that type supplies GetThreadFrames.
std::vector<KelPageItem> ThreadOf(const ZiPageItem& frame)
{
    std::vector<KelPageItem> thread;
    KelPageItem(frame).GetThreadFrames(thread);
    return thread;
}

}  // namespace

bool ZiPageItem::IsThreaded() const { return ThreadOf(*this).size() > 1; }

bool ZiPageItem::IsLastFrameOfThread() const
{
    const std::vector<KelPageItem> thread = ThreadOf(*this);
    // A thread of no or one frame counts as its own end; with frames A, B and C only C answers
    // true.
    return thread.size() < 2 || thread.back().IsSame(*this);
}

void GetColumnFrame(hs::UIDRef& frame, const hs::IPMUnknown* textItem, int columnIndex)
{
    // Cleared first, so every early return leaves the caller a null reference and not an old one.
    frame = hs::UIDRef();
    const hs::InterfacePtr<hs::ITextFrameColumn> item(textItem, hs::IID_ITEXTFRAMECOLUMN);
    if (!item)
        return;
    const hs::UID column = item->GetColumnAt(columnIndex);
    if (column == hs::kInvalidUID)
        return;
    // GetColumnAt gives a bare UID, so it is paired with the database of the text item before the
    // hierarchy can be queried.
    const hs::InterfacePtr<hs::IHierarchy> columnRef(hs::UIDRef(hs::GetDataBase(item.get()), column), hs::IID_IHIERARCHY);
    frame = GetFrameOfTextColumn(columnRef.get(), 1);
}

// Passes value as the step count to the undo of the command history, limited by this document's
// reference; does nothing without a session or a history.
void ZiDocument::RunHostAction4122(int value) const
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return;
    const hs::InterfacePtr<hs::IPMUnknown> processor(session->QueryCommandProcessor());
    const hs::InterfacePtr<hs::ICommandHistory> history(processor, hs::IID_ICOMMANDHISTORY);
    if (history)
        history->UndoSteps(value, GetUIDRef());
}
