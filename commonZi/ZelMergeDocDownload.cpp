/*
 * Fetches an editor document from the server into the user's Temp folder, merges it into an open
 * page document and deletes the download again. DownloadDocument empties the failure text first
 * and the steps after it fill it when they fail, so GetFailure speaks of the last call. EI
 * adjustments have to be set before the merge, because MergeEditorFile hands the map to the
 * merger.
 */
#include "commonZi/ZelMergeDoc.h"

#include "common/VyException.h"
#include "common/VyFileUtils.h"
#include "common/VyTextUtils.h"
#include "common/VyLocalDataFolder.h"
#include "session/KelRepositorioLocal.h"
#include "session/SoapUserContext.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCDownloadDoc.h"

#include <filesystem>

namespace merge_download
{

// What the download asks the server for: a file of the document.
constexpr int kDocumentFileKind = 10;

}  // namespace merge_download

void ZelMergeDoc::SetEiAdjustment(std::int32_t eiId, std::int32_t value)
{
    // Erasing first lets the later call win, as emplace alone keeps an existing entry: (5, 8)
    // followed by (5, 9) leaves 9.
    eiAdjustments_.erase(eiId);
    eiAdjustments_.emplace(eiId, value);
}

bool ZelMergeDoc::DownloadDocument(std::int32_t documentId, const std::wstring& fileName, std::wstring& path)
{
    failure_.clear();
    // The name is joined to the Temp folder: only one plain component may be.
    if (!IsPlainFileName(fileName)) {
        failure_ = L"the editor document's name \"" + fileName + L"\" is not a plain file name";
        return false;
    }
    const ZelLoginData& login = ZelLoginData::GetInstance();
    const std::wstring temp = KelRepositorioLocal(GetLocalDataFolder(login.GetLoginName())).GetTempPath();
    {
        ZelServerCall call;
        SCDownloadDoc command;
        command.SetStringParam0(fileName);
        command.SetIntParam1(merge_download::kDocumentFileKind);
        command.SetIntParam2(documentId);
        command.SetIntParam3(login.GetClientType());
        SoapUserContext context;
        context.SetAttachmentFolder(temp);
        if (!call.Execute(command, &context, false)) {
            // A non-zero error code means the command has its own text; with code 0 the reason is
            // taken from the call. When both leave the cause empty, the sentence ends without a
            // colon.
            const std::wstring cause = command.GetErrorCode() != 0 ? command.GetErrorText() : command.GetCallFailure();
            failure_ = L"the download of the editor document failed" + (cause.empty() ? L"" : L": " + cause);
            return false;
        }
    }
    path = ToWidePath(ToFileSystemPath(temp) / ToFileSystemPath(fileName));
    return true;
}

bool ZelMergeDoc::MergeServerDocument(std::int32_t documentId, const std::wstring& fileName, KelDocument& open)
{
    std::wstring path;
    if (!DownloadDocument(documentId, fileName, path))
        return false;
    bool merged = false;
    try {
        merged = MergeEditorFile(path, open);
    } catch (const VyException& error) {
        // A damaged download goes with the failure, which names the editor document and the damage.
        DeleteFileIfExists(path);
        failure_ = L"the editor document " + std::to_wstring(documentId) + L" could not be merged: " +
                   Utf8ToUtf16(error.GetMessage());
        return false;
    }
    // Reached for a true and a false answer alike; the catch branch deletes for itself because it
    // returns early.
    DeleteFileIfExists(path);
    if (!merged)
        failure_ = L"the editor document could not be merged into the page document";
    return merged;
}

bool ZelMergeDoc::MergeEditorDocument(std::int32_t documentId, const std::wstring& fileName, KelDocument& open)
{
    return MergeServerDocument(documentId, fileName, open);
}
