/*
 * Renames one editorial item through a server property. FillMenu enables the entry by asking
 * CanRename, which checks the selection against the front document; Execute leads to RenameEi,
 * which asks for the text and sends it. The new name reaches the cached items through the update
 * group in the server's answer, not by a direct change here.
 */
#include "ui/browser/menu/ZelMenuActionEI.h"

#include "commonZi/KelDocument.h"
#include "host/documents/IDocument.h"
#include "host/documents/utils/ILayoutUIUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCSetProperty.h"
#include "ui/browser/ZelItemEi.h"
#include "ui/browser/ZelUpdateManager.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"

namespace {

// Each query must both succeed and set its flag. The flags start as false, and the layout is
// looked up only once the content is known to be checked out.
bool IsEiCheckedOutInto(const KelDocument& document, const ZelItem* item)
{
    if (dynamic_cast<const ZelItemEi*>(item) == nullptr)
        return false;
    bool content = false;
    bool layout = false;
    return document.IsEiContentCheckedOut(item->GetId(), content) && content &&
           document.IsEiLayoutCheckedOut(item->GetId(), layout) && layout;
}

} // namespace

void ZelMenuActionEI::Execute(int commandId, const std::vector<ZelItem*>& items)
{
    if (commandId == kRename)
        RenameEi(items);
}

void ZelMenuActionEI::FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu)
{
    // The size test comes first, so CanRename, which itself accepts several items, is not run for
    // a multiple selection.
    menu.addItem(kRename, TranslatedText(L"Rename"), items.size() == 1 && CanRename(items), false);
}

bool ZelMenuActionEI::CanRename(const std::vector<ZelItem*>& items)
{
    const hs::InterfacePtr<hs::ILayoutUIUtils> layout(hs::UtilsBoss::QueryUtils<hs::ILayoutUIUtils>());
    hs::IDocument* front = layout ? layout->GetFrontDocument() : nullptr;
    if (front == nullptr || items.empty())
        return false;
    const KelDocument document(hs::GetUIDRef(front));
    for (const ZelItem* item : items)
    {
        if (!IsEiCheckedOutInto(document, item))
            return false;
    }
    return true;
}

void ZelMenuActionEI::RenameEi(const std::vector<ZelItem*>& items)
{
    // Only the first item is used; an empty selection or a first item of another type ends the
    // command before the dialog.
    const auto* ei = items.empty() ? nullptr : dynamic_cast<const ZelItemEi*>(items.front());
    if (ei == nullptr)
        return;
    // The current name goes into the dialog as the starting text, and the same variable holds the
    // text to send afterwards.
    std::wstring name = ei->GetName();
    if (AskForText(1, TranslatedText(L"Zel Rename EI"), TranslatedText(L"Enter the new name for the IE:"), name) != 1)
        return;

    ZelServerCall call;
    SCSetProperty command;
    command.AddIntParam1(ei->GetId());
    command.SetIntParam0(ei->GetKind());
    command.SetPropertyKey("Ei.ItemName");
    command.SetStringParam3(name);
    if (call.Execute(command))
        ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
}
