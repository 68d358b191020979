#include "commonZi/ZelMergeDoc.h"

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyUserRepository.h"
#include "commonZi/CommandSequenceScope.h"
#include "commonZi/DocObserverSuspension.h"
#include "commonZi/IZelContentMerger.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "commonZi/ZelMergingScope.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommandSequence.h"
#include "host/database/IDataBase.h"
#include "host/notify/IObserver.h"
#include "host/objects/InterfacePtr.h"
#include "session/SoapUserContext.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCDownloadDoc.h"
#include "soap/Commands/SCGetLastDocument.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoPages.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace
{

constexpr std::int32_t kEditorDocument = 10;

void DetachObserver(const KelDocument& document)
{
    if (const hs::InterfacePtr<hs::IObserver> observer(document.GetUIDRef(), DocObserverSuspension::kObserverIID); observer)
        observer->AutoDetach();
}

// The folder joined with a plain server file name; empty when the name is empty or the joined
// path is not a regular file.
std::wstring ServerFilePath(const std::wstring& folder, const std::wstring& name)
{
    if (name.empty())
        return {};
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    return path.wstring();
}

// Where an editor file's previews go when no folder was given: beside the open document's file.
std::wstring PreviewFolderBeside(const KelDocument& open)
{
    std::wstring path;
    const std::filesystem::path folder =
        open.GetFilePath(path) && !path.empty() ? std::filesystem::path(path).parent_path()
                                                : std::filesystem::path(UserRepository().GetTempPath());
    return (folder / "previews").wstring();
}

// The position and edit locks of every frame of a document (spreads and masters, groups expanded,
// frames anchored in stories included), in the order the document lists them.
class FrameLocks
{
public:
    explicit FrameLocks(const KelDocument& document)
    {
        for (const bool masters : {false, true}) {
            std::vector<KelPageItem> frames;
            document.GetPageItems(frames, true, masters, true, false);
            for (const KelPageItem& frame : frames)
                locks_.push_back({frame.GetUIDRef(), frame.IsPositionLocked(), frame.IsEditLocked()});
        }
    }

    /** Gives every frame that is still there the locks it had, in the order they were read (a
        lock set on a frame also sets the items below it). */
    void Restore() const
    {
        for (const Lock& lock : locks_) {
            hs::IDataBase* database = lock.frame.GetDataBase();
            if (database == nullptr || !database->IsValidUID(lock.frame.GetUID()))
                continue;
            KelPageItem frame(lock.frame);
            if (frame.IsPositionLocked() != lock.position)
                frame.SetPositionLocked(lock.position);
            if (frame.IsEditLocked() != lock.edit)
                frame.SetEditLocked(lock.edit);
        }
    }

private:
    struct Lock {
        hs::UIDRef frame;
        bool position = false;
        bool edit = false;
    };
    std::vector<Lock> locks_;
};

}  // namespace

void ZelMergeDoc::SetMergeOptions(bool flag, const std::wstring& text)
{
    mergeFlag_ = flag;
    mergeText_ = text;
}

bool ZelMergeDoc::MergeServerVersion(std::int32_t documentId)
{
    KelDocument open = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
    if (!open.IsValid() || open.GetDocumentId() != documentId)
        return false;
    KelDocument version;
    if (!OpenLastVersion(version, open))
        return false;
    const bool merged = MergeDocuments(version, open);
    version.CloseDeletingFile();
    return merged;
}

bool ZelMergeDoc::OpenLastVersion(KelDocument& version, KelDocument& open)
{
    SDInfoDoc record;
    {
        ZelServerCall call;
        SCGetLastDocument command;
        command.SetIntParam0(open.GetDocumentId());
        command.SetBoolParam2(false);
        command.SetIntParam1(open.GetVersion());
        versionFolder_ = UserRepository().GetDocumentosPath(open.GetDocumentId());
        SoapUserContext context;
        context.SetAttachmentFolder(versionFolder_);
        if (!call.Execute(command, &context, false) || !command.GetInfoDoc(record))
            return false;
        // The record is read while the call still holds the answer.
        versionPath_ = ServerFilePath(versionFolder_, record.GetFileNameField5());
        if (versionPath_.empty())
            return false;
        if (!version.Open(versionPath_, false))
            return false;
        ApplyServerDocInfo(version, record);
    }
    DetachObserver(version);
    return true;
}

bool ZelMergeDoc::MergeDocuments(KelDocument& newer, KelDocument& open)
{
    bool framesMerged = false;
    {
        const CommandSequenceScope sequence;
        const ZelDBObserverLocker locker;
        const DocObserverSuspension openObserver(open.GetUIDRef());
        const DocObserverSuspension newerObserver(newer.GetUIDRef());
        const ZelMergingScope merging;

        open.MergeAnnotationsFrom(newer, ZelLoginData::GetInstance().GetUserId());
        std::set<int> checkedOut;
        open.GetLayoutCheckedOutEis(checkedOut);
        open.GetContentCheckedOutEis(checkedOut);
        open.MergeFramesFrom(checkedOut, newer, true);
        // A command the host refused stops the later ones and undoes the sequence when it ends:
        // the document then keeps its frames, so it must keep its version too.
        framesMerged = hs::ErrorUtils::PMGetGlobalErrorCode() == hs::kSuccess;
        if (framesMerged) {
            open.ApplyCheckoutLocks();
            open.SetVersion(newer.GetVersion());
            open.ExecuteDocCommand();
            open.InvalidateViews();
            // The record holds the new version and locks in memory only until it is stored.
            open.SaveDocData();
            open.Save();
        }
    }
    if (!framesMerged) {
        // The sequence is undone by now; the refusal is logged and cleared so that the caller's
        // own commands still run.
        VyLogger::LogErrorString("{}", "Newer version " + std::to_string(newer.GetVersion()) + " of document " +
                                           std::to_string(open.GetDocumentId()) +
                                           " not merged: the host refused a command; the document keeps version " +
                                           std::to_string(open.GetVersion()));
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    }
    return framesMerged;
}

bool ZelMergeDoc::MergeDownloadedDocument(const SDInfoDoc& record, KelDocument& open)
{
    const std::wstring temp = UserRepository().GetTempPath();
    std::wstring name = record.GetStringField2();
    if (!IsPlainFileName(name))
        name.clear();
    const std::int32_t type = record.GetIntField3();
    if (name.empty())
        return false;
    {
        ZelServerCall call;
        SCDownloadDoc command;
        command.SetStringParam0(name);
        command.SetIntParam1(type);
        command.SetIntParam3(ZelLoginData::GetInstance().GetClientType());
        SoapUserContext context;
        context.SetAttachmentFolder(temp);
        if (!call.Execute(command, &context, true))
            return false;
    }
    const std::wstring path = ServerFilePath(temp, name);
    if (path.empty())
        return false;
    if (type == kPageDocumentType) {
        KelDocument copy;
        if (!copy.Open(path, true))
            return false;
        DetachObserver(copy);
        ApplyServerDocInfo(copy, record);
        const bool merged = ZelMergeDoc().MergeDocuments(copy, open);
        copy.CloseDeletingFile();
        return merged;
    }
    if (type == kEditorDocument) {
        ZelMergeDoc merge;
        merge.SetMergeOptions(mergeFlag_, mergeText_);
        return merge.MergeEditorFile(path, open);
    }
    return false;
}

bool ZelMergeDoc::MergeEditorFile(const std::wstring& path, KelDocument& open)
{
    std::unique_ptr<IZelContentMerger> merger = CreateContentMerger(open);
    if (!merger) {
        LogErrorCString("{}", "No content merger installed: the editor file was not merged");
        return false;
    }
    const ZelDBObserverLocker locker;
    const DocObserverSuspension observer(open.GetUIDRef());
    const ZelMergingScope merging;

    std::set<int> checkedOut;
    open.GetContentCheckedOutEis(checkedOut);
    merger->SetEiIds(checkedOut);
    merger->SetEiAdjustments(eiAdjustments_);
    merger->SetMergeOptions(mergeFlag_, mergeFlag_ && mergeText_.empty() ? PreviewFolderBeside(open) : mergeText_);
    // The merge writes the EIs the user has not checked out, whose frames the check-out locked
    // against the user's edits: the locks are lifted while it runs. Afterwards the frames it made
    // take the check-out's locks and every frame that was there gets back its own (a band or folio
    // the user locked, a frame on the pasteboard), also when the merge is left by an exception.
    struct Relock {
        KelDocument& document;
        FrameLocks before;
        bool done = false;
        void operator()()
        {
            done = true;
            document.ApplyCheckoutLocks();
            before.Restore();
        }
        ~Relock()
        {
            if (!done) {
                document.ApplyCheckoutLocks();
                before.Restore();
            }
        }
    } relock{open, FrameLocks(open)};
    open.UnlockAllFrames();
    const bool merged = merger->MakeMerge(path);
    relock();
    open.ExecuteDocCommand();
    open.InvalidateViews();
    return merged;
}

bool ZelMergeDoc::ApplyServerDocInfo(KelDocument& document, const SDInfoDoc& record)
{
    document.SetDocumentId(record.GetIntField0());
    document.SetVersion(record.GetIntField1());
    document.SetDocType(record.GetIntField3());
    for (int i = 0; i < record.GetInfoPageCount(); ++i) {
        SDInfoPages row;
        if (!record.GetInfoPage(i, row))
            continue;
        const std::int32_t number = row.GetIntField7();
        const ZiPage page = document.GetPageByIndex(number - 1);
        if (!page.IsValid())
            continue;
        VyZiPageData data(page);
        data.SetPageId(row.GetIntField0());
        data.SetOrder(row.GetIntField8());
        data.SetPageIndex(number - 1);
        data.SetEiId(row.GetIntField19());
    }
    document.SaveDocData();
    return true;
}
