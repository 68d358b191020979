/*
 * Sorts the selected frames into those that may form a new EI and those that may not, then creates
 * the EI on the server and records it in the document. CollectSelectionForEi fills the frame list,
 * and CreateEiFromSelection takes such a list, runs the dialog and sends the command. The document
 * is written only after the server call has succeeded.
 */
#include "ui/panels/ZelEiCreation.h"

#include "common/VyTranslations.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ServerTypeCodes.h"
#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IScrapUtils.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCCreateEI.h"
#include "ui/panels/ZelCreateEIComponent.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"

#include <string>
#include <vector>

namespace
{

// Both check-outs are needed. The flags start as false, so a query that leaves its flag untouched
// counts as not checked out.
bool IsEiCheckedOutForCreation(const KelDocument& document, int eiId)
{
    bool content = false;
    bool layout = false;
    document.IsEiContentCheckedOut(eiId, content);
    document.IsEiLayoutCheckedOut(eiId, layout);
    return content && layout;
}

// A frame of its page's own EI whose page EI is checked out while its own EI is not: the caller
// checks that page out and finds the frame again by its box id.
bool IsFrameOfCheckedOutPage(const KelDocument& document, const KelPageItem& item)
{
    const int eiId = item.GetEiId();
    if (eiId == 0 || item.GetEiType() != kPageEiType)
        return false;
    KelPage page;
    if (!item.GetPage(page) || !page.IsValid())
        return false;
    return IsEiCheckedOutForCreation(document, page.GetEiId()) && !IsEiCheckedOutForCreation(document, eiId);
}

// A frame without an EI is free to join. One with an EI may leave it only if its type is no higher
// than the page type and that EI is checked out for both content and layout.
bool MayJoinNewEi(const KelDocument& document, const KelPageItem& item)
{
    const int eiId = item.GetEiId();
    if (eiId == 0)
        return true;
    return item.GetEiType() <= kPageEiType && IsEiCheckedOutForCreation(document, eiId);
}

void DeselectForeignFrames(const hs::UIDList& foreign)
{
    const hs::InterfacePtr<hs::IScrapUtils> utils(hs::UtilsBoss::QueryUtils<hs::IScrapUtils>());
    if (utils)
        utils->DeselectPageItems(foreign);
}

} // namespace

// Nothing is appended to frames before the last loop, so each early return leaves the list as the
// caller passed it.
void CollectSelectionForEi(hs::UIDList& frames, std::set<int>* boxIds)
{
    hs::IDataBase* db = frames.GetDataBase();
    std::vector<KelPageItem> items;
    KelDocument document;
    if (db != nullptr)
    {
        document = KelDocument(hs::UIDRef(db, db->GetRootUID()));
        document.GetSelectedPageItems(items, true, false);
    }
    if (items.empty())
    {
        ShowMessageBox(3, "Zel", "You must select some items.");
        return;
    }

    // This has to come before the sorting below: the own EI of such a frame is not checked out, so
    // MayJoinNewEi would reject it and it would be deselected as foreign. With a null boxIds that
    // is what happens to it.
    if (boxIds != nullptr)
    {
        std::vector<KelPageItem> kept;
        for (const KelPageItem& item : items)
        {
            if (IsFrameOfCheckedOutPage(document, item))
                boxIds->insert(item.GetBoxId());
            else
                kept.push_back(item);
        }
        items.swap(kept);
    }

    std::vector<KelPageItem> accepted;
    hs::UIDList foreign(db);
    for (const KelPageItem& item : items)
    {
        if (MayJoinNewEi(document, item))
            accepted.push_back(item);
        else
            foreign.Append(item.GetUIDRef().GetUID());
    }

    // Box ids set aside for the caller count as a usable result. If all three selected frames
    // belong to checked-out pages, accepted is empty but boxIds holds their ids, and no message is
    // shown.
    if (accepted.empty() && (boxIds == nullptr || boxIds->empty()))
    {
        ShowMessageBox(3, "Zel", TranslatedText(L"This cannot be done: the selected items belong to another information entity."));
        return;
    }
    if (!foreign.IsEmpty())
    {
        // The deselection happens before the question, so it stays in effect even if the user
        // answers No.
        DeselectForeignFrames(foreign);
        const int answer = AskYesNo(1, "Zel",
                                    TranslatedText(L"Some of the selected boxes belong to another information entity.\n"
                                                   L"They have been deselected. Do you want to continue?"));
        if (answer != 1)
        {
            // The ids are dropped too, so that the caller does not go on with part of a selection
            // the user has just declined.
            if (boxIds != nullptr)
                boxIds->clear();
            return;
        }
    }
    for (const KelPageItem& item : accepted)
        frames.Append(item.GetUIDRef().GetUID());
}

bool CreateEiFromSelection(const hs::UIDRef& document, const hs::UIDList& frames, int& newEiId)
{
    ZelCreateEIComponent dialog;
    int pageId = 0;
    int firstEiId = 0;
    std::wstring pageName;
    // The page of the frames is looked up before the dialog runs because the proposed name is
    // built from it; the same page id later goes to the server.
    GetFirstPageInfo(frames, pageId, firstEiId, pageName);
    dialog.SetContext(document, pageId, pageName);
    if (RunModalDialog(dialog, Translate(L"Create EI"), false) != 1)
        return false;

    KelDocument kelDocument(document);
    const ZelLoginData& login = ZelLoginData::GetInstance();
    SCCreateEI command;
    command.SetStringParam1(dialog.GetName());
    command.SetIntParam2(login.GetUserId());
    command.SetIntParam3(dialog.GetSchemaId());
    command.SetIntParam4(kelDocument.GetInstPubId());
    command.SetIntParam7(pageId);
    command.SetIntParam8(dialog.GetTypeId());
    command.SetBoolParam10(dialog.IsTemplate() != 0);
    command.SetBoolParam11(true);
    command.SetBoolParam12(true);
    command.SetBoolParam13(true);
    command.SetIntParam14(login.GetClientType());

    ZelServerCall call;
    if (!call.Execute(command))
    {
        // A failed call has been reported by the call itself; an error list gets its own message.
        if (command.HasError())
            ShowMessageBox(2, "Create EI", "Error for creation information Item.");
        return false;
    }

    // The ids are read from the command only now, after a successful call. The two calls on
    // kelDocument below then store the check-out record and the type under the new id.
    newEiId = command.GetResultInt0();
    const int eiType = command.GetSentType();
    const int extraEiId = command.GetResultInt3();
    SetFramesEi(frames, 0, eiType, extraEiId);
    kelDocument.SetEiInfo(newEiId, extraEiId, pageId, true, true);
    kelDocument.SetEiType(newEiId, eiType);
    ShowMessageBox(3, "Create EI", "The information Item was successfully inserted.");
    return true;
}
