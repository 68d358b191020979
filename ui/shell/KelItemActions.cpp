// The menu actions on editorial items and frames.

#include "ui/shell/KelActionComponent.h"

#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyConversions.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyUrlOpener.h"
#include "commonZi/ContentManager/ZelDocContentUpdater.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/alerts/CAlert.h"
#include "host/base/HostConstants.h"
#include "host/base/PMString.h"
#include "host/base/UIDList.h"
#include "host/documents/IDocument.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/session/IActiveContext.h"
#include "host/session/ISession.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "host/views/HostStatus.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetExportGroupList.h"
#include "soap/Commands/SDExportGroup.h"
#include "ui/browser/ZelErrorOperations.h"
#include "ui/client/ZelDocumentOperations.h"
#include "ui/panels/VerifyDocumentTags.h"
#include "ui/panels/ZelContentPalette.h"
#include "ui/panels/ZelEiCreation.h"
#include "ui/shell/orders/KelODepositarPagina.h"
#include "ui/shell/orders/KelORetirarPagina.h"
#include "ui/toolkit/VyMessageBoxes.h"

#include <fmt/xchar.h>

#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Frames of this EI type belong to their page's own EI.
constexpr int kItemActionPageEiType = 1;
// EIs above this type are the ones a preview or an insertion point is made for.
constexpr int kItemActionLastPageType = 100;
// The document type of a page document checked out from the server.
constexpr int kItemActionPageDocumentType = 1;

constexpr const wchar_t* kSelectOneEiText = L"You must select one entity information.";
constexpr const wchar_t* kNoPreviewText = L"This entity information has no preview.";

/** The EI chosen for the next insertion point, by server document id (0 for every document that is
    not the system's). Lives for the whole process; main thread only. */
std::map<int, int>& RememberedInsertionPointEis()
{
    static std::map<int, int> remembered;
    return remembered;
}

hs::UIDRef ItemActionDocumentRef(hs::IDocument* document)
{
    return document != nullptr ? hs::GetUIDRef(document) : hs::UIDRef();
}

/** An information box titled "Zel", its text shown as it stands. */
void ShowItemActionMessage(const char* text)
{
    ShowMessageBox(3, "Zel", text);
}

/** An information box with the text translated, and the title "Zel" translated when asked. */
void ShowTranslatedItemActionMessage(const wchar_t* text, bool translateTitle)
{
    const std::wstring title = translateTitle ? Translate(L"Zel") : std::wstring(L"Zel");
    ShowMessageBox(3, juce::String(title.c_str()), juce::String(Translate(text).c_str()));
}

/** The selected page items (group members included, inline frames not); when there is none the
    message is shown and the answer is empty. */
std::vector<KelPageItem> SelectedItemsOrTell(const KelDocument& document, const char* noneText)
{
    std::vector<KelPageItem> items;
    document.GetSelectedPageItems(items, true, false);
    if (items.empty())
        ShowItemActionMessage(noneText);
    return items;
}

bool IsEiFullyCheckedOut(const KelDocument& document, int eiId)
{
    bool content = false;
    bool layout = false;
    document.IsEiContentCheckedOut(eiId, content);
    document.IsEiLayoutCheckedOut(eiId, layout);
    return content && layout;
}

/** The host's active tool for the default tool type is a text tool. */
bool IsItemActionTextToolActive()
{
    const hs::InterfacePtr<hs::IToolBoxUtils> tools(hs::UtilsBoss::QueryUtils<hs::IToolBoxUtils>());
    if (!tools)
        return false;
    const hs::InterfacePtr<hs::ITool> active(tools->QueryActiveTool(hs::kDefaultToolType));
    return active && active->GetToolKind() == hs::ITool::kTextTool;
}

/** The selection of the session's active context (not counted), or null. */
hs::IPMUnknown* ItemActionContextSelection()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    hs::IActiveContext* context = session != nullptr ? session->GetActiveContext() : nullptr;
    return context != nullptr ? context->GetContextSelection() : nullptr;
}

/** Every occurrence of pattern in text replaced by value; the inserted text is not searched again. */
void ReplaceEveryPreviewField(std::wstring& text, const std::wstring& pattern, const std::wstring& value)
{
    for (std::size_t at = text.find(pattern); at != std::wstring::npos; at = text.find(pattern, at + value.size()))
        text.replace(at, pattern.size(), value);
}

/** An export group's type list: empty serves every type; otherwise one of its parts (cut at ",",
    empty parts dropped) must read as the type. A part that is no number matches nothing. */
bool ExportGroupServesType(const std::wstring& types, int eiType)
{
    if (types.empty())
        return true;
    for (const std::wstring& part : SplitString(types, L",", true))
    {
        try
        {
            if (ParseIntForLocale(part, "C") == eiType)
                return true;
        }
        catch (const std::bad_cast&)
        {
        }
    }
    return false;
}

/** The URL template of the first export group that serves the EI type; empty when none does or the
    list could not be read (the server call has shown its error). */
std::wstring FindPreviewUrlTemplate(int eiType)
{
    SCGetExportGroupList command;
    command.SetBoolParam0(true);
    // The answer lives in the call's context: the call must outlive the reading of the rows.
    ZelServerCall call;
    if (!call.Execute(command, nullptr, true))
        return {};
    const int rows = command.GetResultCount0();
    for (int index = 0; index < rows; ++index)
    {
        SDExportGroup row;
        if (!command.GetExportGroup(index, row))
            continue;
        const std::wstring urlTemplate = row.GetStringField2();
        if (!urlTemplate.empty() && ExportGroupServesType(row.GetStringField3(), eiType))
            return urlTemplate;
    }
    return {};
}

/** Hands the URL to the desktop's browser; false when it is not a URL that may be opened. */
bool OpenPreviewUrl(const std::wstring& url)
{
    std::string utf8;
    try
    {
        utf8 = Utf16ToUtf8(url);
    }
    catch (const std::exception&)
    {
        return false;
    }
    return OpenUrlInBrowser(utf8);
}

}  // namespace

void KelActionComponent::CheckOutSelection(hs::IDocument* document, bool layout, bool content)
{
    const KelDocument kelDocument(ItemActionDocumentRef(document));
    const std::vector<KelPageItem> items = SelectedItemsOrTell(kelDocument, "You must select some items to checkout.");
    if (items.empty())
        return;
    std::set<int> eiIds;
    for (const KelPageItem& item : items)
    {
        if (item.GetEiType() > kItemActionPageEiType)
            eiIds.insert(item.GetEiId());
    }
    if (eiIds.empty())
    {
        ShowItemActionMessage("Selected items does not belongs to any EI.");
        return;
    }
    KelORetirarPagina order;
    order.SetCheckoutLayout(layout);
    order.SetCheckoutContent(content);
    for (const int eiId : eiIds)
        order.AddEi(eiId);
    order.Run();
    ShowOrderError(order);
}

void KelActionComponent::CreateEiFromSelection(hs::IDocument* document)
{
    const hs::UIDRef documentRef = ItemActionDocumentRef(document);
    hs::UIDList frames(documentRef.GetDataBase());
    std::set<int> boxIds;
    CollectSelectionForEi(frames, &boxIds);

    std::set<int> pageIds;
    bool checkOutFailed = false;
    if (!boxIds.empty())
    {
        const KelDocument kelDocument(documentRef);
        KelORetirarPagina checkOut;
        checkOut.SetCheckoutLayout(true);
        checkOut.SetCheckoutContent(true);
        std::vector<KelPage> pages;
        kelDocument.GetPages(pages);
        for (const KelPage& page : pages)
        {
            const int pageEiId = page.GetEiId();
            if (IsEiFullyCheckedOut(kelDocument, pageEiId))
                continue;
            pageIds.insert(page.GetPageId());
            checkOut.AddEi(pageEiId);
        }
        checkOut.Run();
        // A refused or unfinished check-out carries no error code; it was told to the user.
        checkOutFailed = checkOut.HasError() || checkOut.HasStopped();
        if (checkOutFailed)
        {
            ShowOrderError(checkOut);
        }
        else
        {
            std::vector<KelPageItem> items;
            KelDocument(documentRef).GetPageItems(items, true, false, false, false);
            for (const KelPageItem& item : items)
            {
                if (boxIds.count(item.GetBoxId()) != 0)
                    frames.Append(item.GetUIDRef().GetUID());
            }
        }
    }

    std::vector<KelPageItem> selected;
    for (int index = 0; index < frames.Length(); ++index)
        selected.emplace_back(frames.GetRef(index));
    std::vector<KelPageItem> expanded;
    ExpandFrameList(selected, expanded, 1);
    hs::UIDList expandedFrames(documentRef.GetDataBase());
    for (const KelPageItem& item : expanded)
        expandedFrames.Append(item.GetUIDRef().GetUID());

    if (!expandedFrames.IsEmpty() && !checkOutFailed)
    {
        int newEiId = 0;
        if (::CreateEiFromSelection(documentRef, expandedFrames, newEiId) && ZelContentPalette::GetInstance() != nullptr)
            ZelContentPalette::ShowEi(newEiId);
    }

    KelDocument(documentRef).ApplyCheckoutLocks();

    if (pageIds.empty() || checkOutFailed)
        return;
    KelODepositarPagina checkIn(false, false, true, true);
    checkIn.SetSkipChecks(true);
    for (const int pageId : pageIds)
        checkIn.AddPage(pageId);
    checkIn.Run();
    ShowOrderError(checkIn);
}

void KelActionComponent::DetachMasterFrames(hs::IDocument* document)
{
    const KelDocument kelDocument(ItemActionDocumentRef(document));
    const std::vector<KelPageItem> items = SelectedItemsOrTell(kelDocument, "You must select some items to detach.");
    if (items.empty())
        return;
    std::set<int> eiIds;
    for (const KelPageItem& item : items)
    {
        if (!item.IsOnMasterPage())
        {
            ShowItemActionMessage("You can only detach EI on master pages.");
            return;
        }
        if (item.GetEiType() > kItemActionPageEiType)
            eiIds.insert(item.GetEiId());
    }
    if (eiIds.empty())
    {
        ShowItemActionMessage("Selected items does not belongs to any EI.");
        return;
    }
    const hs::InterfacePtr<IZelTagUtils> tags(QuerySessionTagUtils());
    std::vector<KelPageItem> masterItems;
    kelDocument.GetPageItems(masterItems, true, true, false, false);
    for (KelPageItem& item : masterItems)
    {
        if (eiIds.count(item.GetEiId()) == 0)
            continue;
        item.SetPositionLocked(false);
        item.SetEditLocked(false);
        item.ResetDataKeepBinary();
        if (tags)
            tags->RemoveTagsFromTable(item.GetUIDRef());
    }
}

void KelActionComponent::RemoveBoxes(const hs::UIDRef& document, bool anchored)
{
    KelDocument kelDocument(document);
    if (!kelDocument.IsValid() || !kelDocument.DetachSelectionFromEi(anchored))
        return;
    ShowTranslatedItemActionMessage(L"The selected boxes have been correctly removed from the information entity.",
                                    false);
}

void KelActionComponent::ChooseInsertionPointEi(hs::IDocument* document)
{
    const KelDocument kelDocument(ItemActionDocumentRef(document));
    hs::UIDList frames(kelDocument.GetUIDRef().GetDataBase());
    GetSelectedFrames(frames);
    int eiType = 0;
    const int eiId = GetCommonStoredEi(frames, eiType);
    if (eiId == 0 || eiType <= kItemActionLastPageType)
    {
        ShowTranslatedItemActionMessage(kSelectOneEiText, true);
        return;
    }
    RememberedInsertionPointEis()[kelDocument.GetDocumentId()] = eiId;
}

void KelActionComponent::CreateInsertionPoint(hs::IDocument* document)
{
    const KelDocument kelDocument(ItemActionDocumentRef(document));
    if (kelDocument.GetDocType() != kItemActionPageDocumentType)
        return;
    std::map<int, int>& remembered = RememberedInsertionPointEis();
    const auto entry = remembered.find(kelDocument.GetDocumentId());
    if (entry == remembered.end())
    {
        ShowTranslatedItemActionMessage(kSelectOneEiText, true);
        return;
    }
    const int eiId = entry->second;
    // One insertion point per choice, whatever happens below.
    remembered.erase(entry);

    hs::IPMUnknown* selection = ItemActionContextSelection();
    if (selection == nullptr)
    {
        ShowTranslatedItemActionMessage(L"You must select one text item.", true);
        return;
    }
    if (!IsItemActionTextToolActive())
    {
        ShowTranslatedItemActionMessage(L"The text selection tool must be active.", true);
        return;
    }
    const hs::InterfacePtr<IVyKelTextSuite> text(selection, IVyKelTextSuite::kDefaultIID);
    if (!text || !text->CheckCaretState() || text->InsertInsertionPointAtSelection(eiId) != 0)
        ShowTranslatedItemActionMessage(L"Cannot create insertion point.", true);
}

bool KelActionComponent::CanCreateInsertionPoint(hs::IDocument* document)
{
    const KelDocument kelDocument(ItemActionDocumentRef(document));
    return kelDocument.GetDocType() == kItemActionPageDocumentType && IsItemActionTextToolActive() &&
           RememberedInsertionPointEis().count(kelDocument.GetDocumentId()) != 0;
}

void KelActionComponent::PreviewEi(hs::IDocument* document)
{
    const KelDocument kelDocument(ItemActionDocumentRef(document));
    std::vector<KelPageItem> items;
    kelDocument.GetSelectedPageItems(items, true, false);
    const int eiId = items.empty() ? 0 : items.front().GetEiId();
    const int eiType = items.empty() ? 0 : items.front().GetEiType();
    if (eiId == 0 || eiType <= kItemActionLastPageType)
    {
        ShowTranslatedItemActionMessage(L"You must select an entity information box.", false);
        return;
    }
    const std::wstring idText = fmt::format(L"{:d}", eiId);
    const std::wstring instPubText = fmt::format(L"{:d}", kelDocument.GetInstPubId());

    std::wstring url = FindPreviewUrlTemplate(eiType);
    if (!url.empty())
    {
        ReplaceEveryPreviewField(url, L"%id%", idText);
        ReplaceEveryPreviewField(url, L"%idinstpub%", instPubText);
        // Only an absolute http or https address is opened, never through a shell.
        if (OpenPreviewUrl(url))
            return;
    }
    ShowTranslatedItemActionMessage(kNoPreviewText, false);
}

void KelActionComponent::Commit(hs::IDocument* document)
{
    if (document == nullptr)
        return;
    const hs::UIDRef documentRef = hs::GetUIDRef(document);
    if (const hs::InterfacePtr<IZelTagUtils> tags(QuerySessionTagUtils()); tags)
        tags->ApplyTagChanges(documentRef);
    ZelDocContentUpdater(documentRef).Update();
    hs::CAlert::ModalAlert(hs::PMString("0x186200kCommitCompletedStringKey"), hs::PMString("OK"), hs::PMString(),
                           hs::PMString(), 1, 1);
}

void KelActionComponent::VerifyTags(const hs::UIDRef& document)
{
    ZelDocContentUpdater updater(document);
    VerifyDocumentTags(updater);
}

void KelActionComponent::ResetPreviewSnapshots()
{
    KelDocument document;
    if (!document.UseActiveDocument())
        return;
    document.ClearPreviewSnapshots();
    hs::SetHostStatus(hs::StatusField::kNotice,
                      Utf16ToUtf8Lossy(fmt::format(fmt::runtime(Translate(L"The previews of \"{}\" will all be made again at the next check-in.")),
                                                   document.GetName())));
}

void KelActionComponent::UnassignSelectedItems(const hs::UIDRef& document)
{
    hs::UIDList frames(document.GetDataBase());
    GetSelectedFrames(frames);
    if (frames.IsEmpty())
    {
        ShowTranslatedItemActionMessage(L"You must select some items to unassign.", false);
        return;
    }
    UnassignSelection();
}

void KelActionComponent::RemoveDeletedEis(const hs::UIDRef& document)
{
    KelDocument kelDocument(document);
    DropDeletedEis(kelDocument);
}

void KelActionComponent::RemoveOrphanInsertionPoints(const hs::UIDRef& document)
{
    KelDocument kelDocument(document);
    kelDocument.RemoveOrphanInsertionPoints();
    ShowTranslatedItemActionMessage(L"Process completed.", true);
}
