/*
 * Sends local files with their previews to the asset store as one record and keeps the list of
 * file types that such a record can name. ImportFileAsBinary only prepares arguments for
 * ImportBinary, which attaches the asset files, makes the previews, runs the command and removes
 * the previews again. An asset file that cannot be attached stops the import before the server is
 * called, while a preview problem is at most logged and the import goes on.
 */
#include "ui/dam/ZelBinaryImport.h"

#include "common/VyModuleState.h"

#include <filesystem>
#include <memory>

#include "common/VyFile.h"
#include "common/VyLogger.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetFileTypes.h"
#include "soap/Commands/SCImportBinaries.h"
#include "soap/Commands/SDInfoBinaries.h"
#include "ui/browser/ZelUpdateManager.h"
#include "ui/toolkit/VyThumbCreator.h"

namespace
{

constexpr const char* kBinariesFileType = "BinariesFile";

// Makes the previews of the file and attaches them at 14 and 15 (their names at 12 and 13) when
// both were made and can be opened; anything less leaves those fields empty.
void AttachPreviews(VyThumbCreator& previews, const std::wstring& sourcePath, SDInfoBinaries& record)
{
    bool made = false;
    try
    {
        made = previews.CreateThumbnails(sourcePath);
    }
    catch (const std::filesystem::filesystem_error& error)
    {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, "asset previews of an import: {}", error.what());
    }
    if (!made)
        return;
    // Both previews are opened before either is attached, so when one is missing the record gets
    // neither, and the unique pointers close whichever was opened.
    std::unique_ptr<VyFile> small = OpenFileIfExists(previews.GetSmallThumbPath());
    std::unique_ptr<VyFile> medium = OpenFileIfExists(previews.GetMediumThumbPath());
    if (small == nullptr || medium == nullptr)
        return;
    try
    {
        // release() ends the unique pointer's ownership, so this function must not use or delete
        // the file after the call.
        record.SetBinaryFile14(small.release(), kBinariesFileType);
        record.SetBinaryFile15(medium.release(), kBinariesFileType);
    }
    catch (const std::filesystem::filesystem_error& error)
    {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, "asset previews of an import: {}", error.what());
    }
}

// Attaches the file at the path to field 3 (the editable file) or 9 (the exchange file); false when
// nothing exists there or its size cannot be read (logged).
bool AttachAssetFile(SDInfoBinaries& record, bool exchange, const std::wstring& path)
{
    std::unique_ptr<VyFile> file = OpenFileIfExists(path);
    if (file == nullptr)
        return false;
    try
    {
        if (exchange)
            record.SetBinaryFile9(file.release(), kBinariesFileType);
        else
            record.SetBinaryFile3(file.release(), kBinariesFileType);
        return true;
    }
    catch (const std::filesystem::filesystem_error& error)
    {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, "asset file of an import: {}", error.what());
        // A size that cannot be read counts like a missing file, so ImportBinary stops instead of
        // sending a record without its asset file.
        return false;
    }
}

void DeletePreviews(VyThumbCreator& previews)
{
    // The exception is kept inside because the import has already run by now; letting it out would
    // lose the id that ImportBinary is about to return.
    try
    {
        previews.DeleteThumbnails();
    }
    catch (const std::filesystem::filesystem_error& error)
    {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, "asset previews of an import: {}", error.what());
    }
}

} // namespace

const std::vector<ZelBinaryFileType>& GetBinaryFileTypes()
{
    struct Loaded
    {
        std::vector<ZelBinaryFileType> fileTypes;
        bool loaded = false;
    };
    static VyModuleInstance<Loaded> kept([] { return new Loaded(); });
    std::vector<ZelBinaryFileType>& fileTypes = kept.Get().fileTypes;
    if (kept.Get().loaded)
        return fileTypes;
    // Set before the request, so that a failed or empty answer also counts as loaded and later
    // calls do not ask the server again.
    kept.Get().loaded = true;

    ZelServerCall call;
    SCGetFileTypes command;
    if (!call.Execute(command))
        return fileTypes;
    for (int row = 0; row < command.GetResultCount0(); ++row)
    {
        SDInfoBinaries record;
        // Rows that cannot be read are left out, so the list may be shorter than the result count.
        if (command.GetInfoBinaries(row, record))
            fileTypes.push_back({record.GetIntField10(), record.GetStringField11()});
    }
    return fileTypes;
}

int ImportBinary(int assetId, const std::wstring& name, const std::wstring& editablePath, int fileTypeId,
                 int stageId, const std::wstring& exchangePath, bool checkIn, bool exchangeIsEditable,
                 bool requestFlag, int transactionType, int transactionId)
{
    SDInfoBinaries record;
    record.SetStringField2(name);
    record.SetIntField0(assetId);
    record.SetIntField10(fileTypeId);
    record.SetIntField19(stageId);

    // An empty path means that no editable file is sent, which is allowed; only a given path that
    // cannot be attached ends the import.
    if (!editablePath.empty() && !AttachAssetFile(record, false, editablePath))
        return 0;

    VyThumbCreator previews;
    // When the exchange file is the editable one, exchangePath is not read: the file goes out
    // once, at field 3, and field 18 tells the server that it serves as both. The previews then
    // come from the editable file.
    if (exchangeIsEditable)
    {
        if (!editablePath.empty())
            AttachPreviews(previews, editablePath, record);
    }
    else if (!exchangePath.empty())
    {
        // Attached before the previews are made, so this early return leaves no preview files
        // behind to delete.
        if (!AttachAssetFile(record, true, exchangePath))
            return 0;
        AttachPreviews(previews, exchangePath, record);
    }

    record.SetBoolField16(checkIn);
    record.SetBoolField18(exchangeIsEditable);

    // Stays 0 when the command fails or returns no readable row, which callers take as failure.
    int importedId = 0;
    {
        ZelServerCall call;
        SCImportBinaries command;
        command.SetTransactionOfKind(transactionType, transactionId);
        command.AddRecordParam0(record);
        command.SetBoolParam1(requestFlag);
        if (call.Execute(command))
        {
            SDInfoBinaries imported;
            if (command.GetResultCount1() > 0 && command.GetInfoBinaries(0, imported))
                importedId = imported.GetIntField0();
            // Applied after every successful command, even when no id could be read from the
            // answer.
            ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
        }
    }
    // Must follow the command, because the record sent by it holds files opened on the previews.
    DeletePreviews(previews);
    return importedId;
}

int ImportFileAsBinary(const std::wstring& fileName, const std::wstring& filePath, int fileTypeId, int stageId,
                       bool useAsEditable, int assetId, int transactionType, int transactionId)
{
    // Only the last extension is removed: "logo.v2.psd" becomes "logo.v2".
    const std::wstring name = std::filesystem::path(fileName).stem().wstring();
    // The path is passed as exchange file in both cases. With useAsEditable it is sent as the
    // editable file at field 3; without it the editable path is empty and the file goes to field
    // 9.
    return ImportBinary(assetId, name, useAsEditable ? filePath : std::wstring(), fileTypeId, stageId, filePath,
                        true, useAsEditable, false, transactionType, transactionId);
}
