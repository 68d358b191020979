// The menu actions on documents, styles, images and the local login.

#include "ui/shell/KelActionComponent.h"

#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "common/VyException.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyUserRepository.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/TextAttributes/DocStylesCheck.h"
#include "commonZi/ZiDocument.h"
#include "host/base/HostConstants.h"
#include "host/base/PMString.h"
#include "host/commands/ErrorUtils.h"
#include "host/documents/IDocument.h"
#include "host/documents/utils/IDocumentUtils.h"
#include "host/layout/items/IDescription.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/views/HostStatus.h"
#include "session/KelRepositorioLocal.h"
#include "session/SoapUserContext.h"
#include "session/ZelClientConfig.h"
#include "session/ZelErrorReporter.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCDownloadDocStyles.h"
#include "ui/panels/ZelImageDescription.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/shell/KelActionOperations.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"
#include "ui/toolkit/ZelErrorManager.h"

#include <fmt/xchar.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Passed as the icon kind of the message boxes below: 2 goes with failures, 3 with the success
// message and with the question before an undo.
constexpr int kDocumentActionsIconWarning = 2;
constexpr int kDocumentActionsIconInformation = 3;
constexpr int kDocumentActionsOrderFailedCode = 36;
const wchar_t* const kDocumentStylesTitle = L"Document styles";

/** A type-1 document of the host's open list whose user holds the layout or content of some EI. */
struct DocumentWithHeldEis
{
    // The reference is kept, not the ZiDocument, so that a later loop can look the document up in
    // a fresh open list before touching it.
    hs::UIDRef ref;
    bool layout = false;
    bool content = false;
};

/** The open page documents with held EIs, in the host's order. */
std::vector<DocumentWithHeldEis> CollectDocumentsWithHeldEis()
{
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    std::vector<DocumentWithHeldEis> found;
    for (const ZiDocument& each : open) {
        const KelDocument document(each);
        if (document.GetDocType() != kPageDocumentType)
            continue;
        // Layout and content are asked for separately because the check-in takes a flag for each.
        // A document with three layout EIs and no content EIs is recorded as {ref, true, false};
        // one with neither is left out.
        std::set<int> layout;
        std::set<int> content;
        document.GetLayoutCheckedOutEis(layout);
        document.GetContentCheckedOutEis(content);
        if (layout.empty() && content.empty())
            continue;
        found.push_back({each.GetUIDRef(), !layout.empty(), !content.empty()});
    }
    return found;
}

/** Whether the document is still in the host's open list: an earlier check-in or undo may have
    closed it. */
bool IsDocumentStillOpen(const hs::UIDRef& ref)
{
    // The list is fetched anew on each call. The one gathered before a loop began would still name
    // documents that were closed in the meantime.
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    for (const ZiDocument& each : open)
        if (each.GetUIDRef() == ref)
            return true;
    return false;
}

/** Downloads the document's styles document into its own folder under Temp/StylesCheck and answers
    its path; empty when the server has none, the call failed or the name is not a plain file name.
    The server call shows its own errors. */
std::wstring DownloadStylesDocument(std::int32_t documentId)
{
    namespace fs = std::filesystem;
    // Each document id has its own folder, so files of the same name from two documents do not
    // overwrite each other: document 52 uses StylesCheck/52 under the temp path.
    const std::wstring folder = KelRepositorioLocal::EnsureFolder(
        (fs::path(UserRepository().GetTempPath()) / L"StylesCheck" / std::to_wstring(documentId)).wstring());
    ZelServerCall call;
    SCDownloadDocStyles download;
    download.AddIntParam0(documentId);
    SoapUserContext context;
    // Has to be set before Execute, which receives this context. The path answered at the end is
    // built from the same folder, so the two must stay in step.
    context.SetAttachmentFolder(folder);
    if (!call.Execute(download, &context, true))
        return {};
    SDDocStyle row;
    // Only row 0 is read; further rows are ignored. No rows and an unreadable row both end in the
    // empty path.
    if (download.GetResultCount0() == 0 || !download.GetDocStyle(0, row))
        return {};
    const std::wstring name = row.GetFileNameField2();
    // The name comes from the server and is joined to the folder below. A name with directory
    // parts could lead out of that folder, so it is logged and refused, not shortened.
    if (name.empty() || !IsPlainFileName(name)) {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn,
                                             L"document styles not updated, not a plain file name: \"{}\"", name);
        return {};
    }
    return (fs::path(folder) / name).wstring();
}

/** A regular file at the path; any file-system error counts as none. */
bool IsStylesDocumentFile(const std::wstring& path)
{
    if (path.empty())
        return false;
    // The overload with an error code does not throw, so a missing or unreachable file simply
    // gives false.
    std::error_code error;
    return std::filesystem::is_regular_file(ToFileSystemPath(path), error) && !error;
}

// Takes untranslated texts and translates the message and the advice separately, then joins them
// with a blank line. A null advice leaves the message alone.
void ShowDocumentStylesMessage(int iconKind, const wchar_t* message, const wchar_t* advice = nullptr)
{
    std::wstring text = Translate(message);
    if (advice != nullptr)
        text += L"\n\n" + Translate(advice);
    ShowMessageBox(iconKind, juce::String(Translate(kDocumentStylesTitle).c_str()), juce::String(text.c_str()));
}

/** Clears the document's transient value 13 when it goes, whatever happened while it was set. */
class SystemCopyMark
{
public:
    // Keeps a reference only, so the data must outlive the mark.
    explicit SystemCopyMark(IVyTransDocData& data) : data_(data) { data_.SetValue13(true); }
    ~SystemCopyMark() { data_.SetValue13(false); }
    // A copy would clear the value in its own destructor while the first mark still needs it set,
    // hence no copying.
    SystemCopyMark(const SystemCopyMark&) = delete;
    SystemCopyMark& operator=(const SystemCopyMark&) = delete;

private:
    IVyTransDocData& data_;
};

}  // namespace

void KelActionComponent::CheckInAllDocuments()
{
    // Walks a list gathered beforehand, because a check-in may close documents and so change the
    // host's open list during the loop. Each document is looked up again just before its turn.
    for (const DocumentWithHeldEis& each : CollectDocumentsWithHeldEis()) {
        if (!IsDocumentStillOpen(each.ref))
            continue;
        // The operation below is given no document and works on the active one, so this call for
        // the document has to come first.
        ZiDocument(each.ref).ExecuteDocCommand();
        const KelActionOperations& operations = KelActionOperations::Current();
        if (operations.checkInActiveDocument)
            operations.checkInActiveDocument(false, each.layout, each.content);
    }
}

void KelActionComponent::UndoCheckOutAllDocuments()
{
    const std::vector<DocumentWithHeldEis> documents = CollectDocumentsWithHeldEis();
    // The question appears from two documents on; with a single one the undo goes ahead without
    // asking here.
    if (documents.size() >= 2) {
        const int answer =
            AskYesNo(kDocumentActionsIconInformation, "Zel",
                     juce::String(Translate(L"Careful, you could lose the work of several documents. Are you sure you "
                                            L"want to proceed?")
                                      .c_str()));
        // Only the answer 1 goes on. With any other answer no document is touched, since the
        // question comes before the loop.
        if (answer != 1)
            return;
    }
    for (const DocumentWithHeldEis& each : documents) {
        if (!IsDocumentStillOpen(each.ref))
            continue;
        ZiDocument(each.ref).ExecuteDocCommand();
        const KelActionOperations& operations = KelActionOperations::Current();
        if (operations.undoCheckOutActiveDocument)
            operations.undoCheckOutActiveDocument();
    }
}

void KelActionComponent::UpdateDocumentStyles(const hs::UIDRef& document)
{
    const std::int32_t documentId = KelDocument(document).GetDocumentId();
    // Stays empty when the document id is 0, when the download gives nothing or when it throws a
    // file-system error, so these cases all meet in the one check below.
    std::wstring reference;
    if (documentId != 0) {
        try {
            reference = DownloadStylesDocument(documentId);
        } catch (const std::filesystem::filesystem_error& error) {
            VyLogger::GetInstance().LogString(VyLogLevel::kError, "document styles not downloaded: {}", error.what());
        }
    }
    // Looks at the disk as well as the path: a download that named a file but left none in the
    // folder ends here too, before any style is changed.
    if (!IsStylesDocumentFile(reference)) {
        ShowDocumentStylesMessage(kDocumentActionsIconWarning, L"Error: styles document does not exists.",
                                  L"The server holds no styles document for this document, or the document is not "
                                  L"one of the server's. It keeps the styles it has; ask the system administrator "
                                  L"about the styles of its publication.");
        return;
    }
    DocStylesCheck check(document);
    if (!check.Update(reference, true)) {
        // The downloaded file is removed after a failed update. The error code keeps a failed
        // removal from throwing, so the user still gets the message. After a successful update the
        // file stays in its folder.
        std::error_code error;
        std::filesystem::remove(ToFileSystemPath(reference), error);
        ShowDocumentStylesMessage(kDocumentActionsIconWarning, L"Document styles could not be updated.");
        return;
    }
    ShowDocumentStylesMessage(kDocumentActionsIconInformation, L"Document styles succesfully updated");
}

void KelActionComponent::GenerateImageDescriptions(const hs::UIDRef& document)
{
    // The construction is inside the try as well, so a VyException from either step is handled
    // here; other exception types pass on to the caller. The details are logged first, as the
    // dialog only points to the log.
    try {
        ZelImageDescription descriptions{KelDocument(document)};
        descriptions.Generate();
    } catch (const VyException& exception) {
        ZelErrorManager::LogException(exception);
        // The registered reporter is the plug-in's error manager, which shows the error dialog.
        ZelErrorReporter::Get().ShowError(kDocumentActionsOrderFailedCode,
                                          Translate(L"There is more information in Zel logs"), {});
    }
}

void KelActionComponent::LocalLogout()
{
    VyLocalLoginUtils::GetInstance().Logout();
    VyLocalLoginUtils::ActivateDefaultTool();
}

void KelActionComponent::SaveSystemCopy(hs::IDocument* document)
{
    if (document == nullptr)
        return;
    const hs::UIDRef ref = hs::GetUIDRef(document);
    const hs::InterfacePtr<IVyTransDocData> transient(ref, IVyTransDocData::kDefaultIID);
    if (!transient)
        return;
    // Set before the save and cleared on every way out, including the early return when the
    // utilities are missing. It is declared after the interface pointer and so destroyed before
    // it, which keeps the data reachable when the destructor clears the value.
    const SystemCopyMark mark(*transient);
    const hs::InterfacePtr<hs::IDocumentUtils> utils(hs::UtilsBoss::QueryUtils<hs::IDocumentUtils>());
    if (!utils)
        return;
    const std::wstring name = ZiDocument(ref).GetName();
    if (utils->DoSaveACopy(ref, 0) == hs::kSuccess)
    {
        hs::SetHostStatus(hs::StatusField::kNotice,
                          Utf16ToUtf8Lossy(fmt::format(fmt::runtime(Translate(L"Saved a system copy of \"{}\".")), name)));
        return;
    }
    // The host holds the reason; the user reads it, and it stays pending for no later command.
    std::string reason = hs::ErrorUtils::PMGetGlobalErrorString().GetUTF8String();
    hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    VyLogger::GetInstance().Log(VyLogLevel::kWarn, "the system copy of the document was not written: " + reason);
    std::wstring message = fmt::format(fmt::runtime(Translate(L"The system copy of \"{}\" could not be saved.")), name);
    // An empty reason has no first character to change, and the box then shows only the general
    // message.
    if (!reason.empty())
    {
        // Makes a sentence of the host's text: "disk is full" is shown as "Disk is full." The cast
        // is needed because toupper is undefined for negative char values, which bytes of
        // non-ASCII UTF-8 text can be.
        reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
        message += L"\n\n" + Utf8ToUtf16(reason) + L".";
    }
    ShowMessageBox(kDocumentActionsIconWarning, TranslatedText(L"Save System Copy"), juce::String(message.c_str()));
}

void KelActionComponent::DeveloperTest(hs::IDocument* document)
{
    // Does nothing unless the client configuration switches the developer test on. The null test
    // comes first, so without a document the configuration is not consulted.
    if (document == nullptr || !ZelClientConfig::GetInstance().GetDeveloperTest())
        return;
    std::vector<KelPageItem> items;
    KelDocument(hs::GetUIDRef(document)).GetSelectedPageItems(items, true, false);
    if (items.empty())
        return;
    // Of several selected items only the first is changed; an item without the description
    // interface ends the test silently.
    const hs::InterfacePtr<hs::IDescription> description(items.front().GetUIDRef(), hs::IID_IDESCRIPTION);
    if (!description)
        return;
    description->SetSourceChoice(0);
    description->SetDescription(hs::PMString("hola noi"));
}
