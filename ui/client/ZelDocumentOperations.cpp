#include "ui/client/ZelDocumentOperations.h"

#include <fmt/xchar.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/ServerTypeCodes.h"
#include "common/VyTranslations.h"
#include "common/VyTextUtils.h"
#include "host/database/IDataBase.h"
#include "host/views/HostStatus.h"
#include "session/ZelLoginData.h"
#include "ui/browser/ZelErrorOperations.h"
#include "ui/dam/VyDAMImageProcess.h"
#include "ui/panels/ZelChangeStageDialog.h"
#include "ui/shell/orders/KelOCheckinDocStyles.h"
#include "ui/shell/orders/KelODepositarPagina.h"
#include "ui/shell/orders/KelODeshacerRetirarPagina.h"
#include "ui/shell/orders/KelOImportDocStyles.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"

namespace document_operations
{

constexpr int kDialogConfirmed = 1;

/** The EIs whose layout or content the document holds, in one set. */
std::set<int> HeldEis(const KelDocument& document)
{
    std::set<int> ids;
    document.GetLayoutCheckedOutEis(ids);
    document.GetContentCheckedOutEis(ids);
    return ids;
}

/** Runs the styles document's check-in (or, with undo, the undo of its check-out) and shows its error. */
void RunStylesOrder(const KelDocument& document, bool revision, bool undo)
{
    KelOCheckinDocStyles order(false);
    order.SetDocumentId(document.GetDocumentId());
    order.SetRevision(revision);
    order.SetUndo(undo);
    order.Run();
    ShowOrderError(order);
}

/** Whether the undo of the document's check-out may go on: true when the document holds no unsaved
    changes, else the user's answer to the question that names it (Return undoes the check-out and
    loses the changes, Escape keeps both), as closing a changed document asks first. */
bool MayDiscardChanges(const KelDocument& document)
{
    const hs::IDataBase* db = document.GetUIDRef().GetDataBase();
    if (db == nullptr || !db->IsModified())
        return true;
    const std::wstring message =
        fmt::format(fmt::runtime(Translate(L"Discard your changes to \"{}\"?")), document.GetName()) + L"\n\n" +
        Translate(L"Undo Check Out gives the document back to the server as it was checked out and removes this copy: "
                  L"the changes made here are lost.");
    return AskQuestion(2, TranslatedText(L"Undo Check Out"), juce::String(message.c_str()),
                       TranslatedText(L"Discard Changes"), TranslatedText(L"Cancel")) == 1;
}

/** Offers the stage changes of the pages and EIs of the check-in; the confirmed ones go to the order. */
void OfferStageChanges(const KelDocument& document, const std::set<int>& pageIds, const std::set<int>& eiIds,
                       KelODepositarPagina& order)
{
    ZelChangeStageDialog dialog(document.GetDocumentId(), pageIds, eiIds);
    if (!dialog.HasRows())
        return;
    // Check In of All Documents shows one dialog per document: each names its own.
    const std::wstring title = fmt::format(fmt::runtime(Translate(L"Check In \"{}\"")), document.GetName());
    if (RunModalDialog(dialog, title, false) != kDialogConfirmed)
        return;
    std::map<int, int> pageStages;
    dialog.CollectPageStageChanges(pageStages);
    order.SetPageStages(pageStages);
    std::map<int, int> eiStages;
    dialog.CollectEiStageChanges(eiStages);
    order.SetEiStages(eiStages);
}

/** After an order that did its work without an error: the status line's notice says what was done
    to the document (the text a format with the document's name in place of {}). */
void ReportDone(const KelOrden& order, bool done, const wchar_t* text, const std::wstring& name)
{
    if (!done || order.HasError())
        return;
    hs::SetHostStatus(hs::StatusField::kLastError, {});
    hs::SetHostStatus(hs::StatusField::kNotice, Utf16ToUtf8Lossy(fmt::format(fmt::runtime(Translate(text)), name)));
}

/** Runs the page action on a page document, the styles action on a styles document, when one is active. */
template <typename PageAction, typename StylesAction>
void RunForActiveDocument(PageAction pageAction, StylesAction stylesAction)
{
    KelDocument document;
    if (!document.UseActiveDocument())
        return;
    const int type = document.GetDocType();
    if (type == kPageDocumentType)
        pageAction(document);
    else if (type == kStylesDocumentType)
        stylesAction(document);
}

} // namespace document_operations

void CheckInActiveDocument(bool revision, bool layout, bool content)
{
    document_operations::RunForActiveDocument(
        [&](KelDocument& document) { CheckIn(document, revision, layout, content); },
        [&](const KelDocument& document) { document_operations::RunStylesOrder(document, revision, false); });
}

void UndoCheckOutActiveDocument()
{
    document_operations::RunForActiveDocument(
        [](KelDocument& document) { UndoCheckOut(document); },
        [](const KelDocument& document) { document_operations::RunStylesOrder(document, false, true); });
}

void ImportDocumentStyles(KelDocument& document)
{
    KelOImportDocStyles order(document.GetUIDRef());
    order.Run();
    ShowOrderError(order);
}

void UploadDocumentImages()
{
    KelDocument document;
    if (!document.UseActiveDocument())
        return;
    VyDAMImageProcess(document).Process(true);
}

void CheckIn(KelDocument& document, bool revision, bool layout, bool content)
{
    const std::set<int> eiIds = document_operations::HeldEis(document);
    if (eiIds.empty())
        return;
    KelODepositarPagina order(false, revision, layout, content);
    std::set<int> dialogEis;
    for (const int id : eiIds) {
        order.AddEi(id);
        if (document.GetEiType(id) != kPageEiType)
            dialogEis.insert(id);
    }
    std::vector<KelPage> pages;
    document.GetPagesOfEis(eiIds, pages);
    std::set<int> pageIds;
    for (const KelPage& page : pages) {
        const int pageId = page.GetPageId();
        if (pageId == 0)
            continue;
        order.AddPage(pageId);
        pageIds.insert(pageId);
    }

    const bool loggedIn = ZelLoginData::GetInstance().IsInitialised();
    if (loggedIn && !VyDAMImageProcess(document).Process(false))
        return;
    if (loggedIn && !revision)
        document_operations::OfferStageChanges(document, pageIds, dialogEis, order);
    // The order may close the document: its name is read first.
    const std::wstring name = document.GetName();
    order.Run();
    ShowOrderError(order);
    document_operations::ReportDone(order, order.IsCheckedIn(), revision ? L"Saved a revision of \"{}\" on the server." : L"Checked in \"{}\".", name);
}

void UndoCheckOut(KelDocument& document)
{
    const std::set<int> eiIds = document_operations::HeldEis(document);
    if (eiIds.empty() || !document_operations::MayDiscardChanges(document))
        return;
    KelODeshacerRetirarPagina order(false);
    order.SetDocumentId(document.GetDocumentId());
    for (const int id : eiIds)
        order.AddEi(id);
    order.Run();
    ShowOrderError(order);
}

void DropDeletedEis(KelDocument& document)
{
    std::set<int> ids;
    document.GetEiIds(ids);
    const std::set<int> deleted = document.FindServerDeletedEis(ids);
    if (!deleted.empty())
        document.DetachDeletedEis(deleted);
}
