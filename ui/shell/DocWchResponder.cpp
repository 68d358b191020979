#include "ui/shell/DocWchResponder.h"

#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/VyLogger.h"
#include "common/VyUserRepository.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZiPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/FileUtils.h"
#include "host/base/PMString.h"
#include "host/commands/data/ISysFileData.h"
#include "host/documents/DocumentConstants.h"
#include "host/documents/IDocument.h"
#include "host/documents/signals/IDocumentSignalData.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/services/ISignalMgr.h"
#include "host/session/ISession.h"
#include "host/session/ISessionDocumentOptions.h"
#include "session/ZelClientConfig.h"
#include "session/ZelLoginData.h"
#include "ui/annotations/ZelAnnotPanel.h"
#include "ui/panels/ZelTagTaskManager.h"
#include "ui/session/VyLocalLoginUtils.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/orders/KelOShowVersionDoc.h"

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

HS_REGISTER_IMPLEMENTATION(DocWchResponder, kDocWchResponderImpl);

namespace {

// The file URLs of the targets of the last writes to another file (0xE14) since the last 0xE16:
// of a document whose transient value 13 was set, and of any other document. Empty: none.
hs::PMString gDocWchPendingValue13Copy;
hs::PMString gDocWchPendingCopy;

void SetPlacingImage(bool placing)
{
    const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils());
    if (utils)
        utils->SetPlacingImage(placing);
}

bool IsSilentOpen()
{
    hs::Host* host = hs::Host::Get();
    const hs::InterfacePtr<hs::ISessionDocumentOptions> options(host ? host->GetSession() : nullptr,
                                                                hs::IID_ISESSIONDOCUMENTOPTIONS);
    return options && options->IsSilentOpen();
}

// "<name>.indd" for the file name with its extension (from the last dot) replaced.
std::wstring RepositoryFileName(const hs::IDFile& file)
{
    std::wstring name = file.GetFileName().GetWString();
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos)
        name.erase(dot);
    return name + L".indd";
}

// A system document opened from anywhere is saved again under its id in the local repository,
// after the open completes: the repository holds the working copies. A read-only copy and a version
// that the show-versions order opens are none, and the working copy open at the target (a file of
// its name opened from elsewhere) is never written over.
void SaveIntoRepository(const hs::UIDRef& documentRef, const hs::IDFile& openedFile)
{
    const hs::InterfacePtr<hs::IDocument> host(documentRef, hs::IID_IDOCUMENT);
    if (!host || host->IsConverted() || host->IsReadOnly() || KelOShowVersionDoc::IsOpeningVersion())
        return;
    KelDocument document(documentRef);
    const int documentId = document.GetDocumentId();
    if (documentId == 0 || document.IsReadOnly())
        return;
    const std::wstring folder = UserRepository().GetPaginasPath(documentId);
    const std::wstring target = (std::filesystem::path(folder) / RepositoryFileName(openedFile)).wstring();
    if (const KelDocument there = KelDocument::FindOpenDocumentByPath(target);
        there.IsValid() && there.GetUIDRef() != documentRef) {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn,
                                             L"document responder: {} is open, the document opened is not saved over it",
                                             target);
        return;
    }
    document.SaveAs(target, true);
}

void RemoveCopiedSystemData(const hs::UIDRef& documentRef, const hs::IDFile& openedFile)
{
    const hs::PMString url = hs::FileUtils::SysFileToFileURL(openedFile);
    if (!gDocWchPendingCopy.IsEmpty() && url == gDocWchPendingCopy) {
        KelDocument document(documentRef);
        document.DetachFromSystem();
    }
    if (!gDocWchPendingValue13Copy.IsEmpty() && url == gDocWchPendingValue13Copy) {
        KelDocument document(documentRef);
        document.ResetAllSystemData();
    }
}

void StoreLocalUsers(const hs::UIDRef& document)
{
    VyLocalLoginUtils& login = VyLocalLoginUtils::GetInstance();
    if (login.IsLocalMode())
        login.StoreToDocument(document);
}

void RememberCopyTarget(const hs::UIDRef& document, hs::IDocumentSignalData& data)
{
    const hs::InterfacePtr<hs::ISysFileData> target(data.GetTargetData(), hs::IID_ISYSFILEDATA);
    if (!target)
        return;
    const hs::PMString url = hs::FileUtils::SysFileToFileURL(target->GetSysFile());
    const hs::InterfacePtr<IVyTransDocData> transient(document, IVyTransDocData::kDefaultIID);
    if (transient && transient->GetValue13())
        gDocWchPendingValue13Copy = url;
    else
        gDocWchPendingCopy = url;
}

void OnDocumentOpened(const hs::UIDRef& document, const hs::IDFile& file)
{
    SetPlacingImage(false);
    if (document.IsNull() || IsSilentOpen())
        return;
    // A copy loses the system's records first: it is no system document to keep in the repository.
    RemoveCopiedSystemData(document, file);
    SaveIntoRepository(document, file);
    const ZelLoginData& loginData = ZelLoginData::GetInstance();
    VyLocalLoginUtils& login = VyLocalLoginUtils::GetInstance();
    if (loginData.IsInitialised() && login.IsLocalMode())
        login.LoadFromDocument(document);
    const ZelClientConfig& config = ZelClientConfig::GetInstance();
    if (config.GetReimportImages() && !config.GetReimportPath().empty())
        DocWchResponder::ReimportImages(document, config.GetReimportPath());
}

void DispatchDocumentSignal(hs::ServiceID signal, hs::IDocumentSignalData& data)
{
    const hs::UIDRef document = data.GetDocument();
    if (signal == hs::kBeforeOpenDocSignal) {
        SetPlacingImage(true);
    } else if (signal == hs::kAfterOpenDocSignal) {
        OnDocumentOpened(document, data.GetFile());
    } else if (signal == hs::kBeforeSaveDocSignal || signal == hs::kBeforeSaveAsDocSignal) {
        if (!document.IsNull())
            StoreLocalUsers(document);
    } else if (signal == hs::kBeforeSaveACopyDocSignal) {
        if (document.IsNull())
            return;
        StoreLocalUsers(document);
        RememberCopyTarget(document, data);
    } else if (signal == hs::kAfterSaveACopyDocSignal) {
        gDocWchPendingCopy = hs::PMString();
        gDocWchPendingValue13Copy = hs::PMString();
    } else if (signal == hs::kBeforeCloseDocSignal) {
        if (ZelAnnotPanel* panel = ZelAnnotPanel::GetCurrent())
            panel->SetShapes({}, false);
        if (ZelTagTaskManager* tagTasks = ZelTagTaskManager::GetInstance())
            tagTasks->DocumentClosing(document);
    }
}

} // namespace

DocWchResponder::DocWchResponder(hs::IPMUnknown* boss) : CResponder(boss) {}

void DocWchResponder::Respond(hs::ISignalMgr* signalMgr)
{
    if (!signalMgr)
        return;
    const hs::InterfacePtr<hs::IDocumentSignalData> data(signalMgr, hs::IID_IDOCUMENTSIGNALDATA);
    if (!data)
        return;
    // Nothing may leave a host callback: a failure (a repository folder that cannot be made, a
    // model call that throws) is logged and the signal goes on without this responder.
    try {
        DispatchDocumentSignal(signalMgr->GetSignal(), *data);
    } catch (const std::exception& error) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, std::string("document responder: ") + error.what());
    }
}

void DocWchResponder::ReimportImages(const hs::UIDRef& documentRef, const std::wstring& folder)
{
    const KelDocument document(documentRef);
    std::vector<ZiPageItem> items;
    document.GetPageItems(items, true, false, true, true);
    for (ZiPageItem& item : items)
        if (item.IsGraphicFrame())
            item.RelinkContent(folder, false);
}
