/*
 * Moves PDF export presets between the server and the host's preset list. Downloads go from
 * SyncPreset, which learns the name and version, to InstallPreset, which compares versions,
 * removes an outdated preset, fetches the bytes and has the host read them from a temporary file.
 * Uploads run the other way: the host writes the file, and its bytes are sent. The instance
 * methods share the stored name, id and workspace, so a name has to be set before presets are
 * looked up, added or removed. Changes to the list run as host commands, except the version
 * marker, which is written straight into an entry's settings.
 */
#include "commonclient/Presets/VyPresetSync.h"

#include "common/VyFileUtils.h"
#include "common/VyReplacingFile.h"
#include "common/VyUserRepository.h"
#include "commonclient/Presets/detail/PresetText.h"
#include "host/base/IDFile.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/export/ExportIDs.h"
#include "host/export/IPDFExportPrefs.h"
#include "host/export/IPDFPresetCmdData.h"
#include "host/export/IPDFPresetList.h"
#include "host/objects/ObjectModel.h"
#include "host/session/ISession.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetPresets.h"
#include "soap/Commands/SCSetPresets.h"
#include "soap/Commands/SDPresetInfo.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

constexpr int kAppendIndex = -2;
constexpr hs::int32 kDescriptionKind = 1;

const std::wstring kNoNameToAdd = L"No hay nombre en addpreset.";
const std::wstring kNoNameToRemove = L"No hay nombre en removepreset.";
const std::wstring kCannotReadFile = L"Error leyendo archivo JobOptions del disco.";
const std::wstring kAddCommandFailed = L"Error procesando comando para a\u00f1adir preset a InDesign";
const std::wstring kDeleteCommandFailed = L"Error procesando comando para borrar preset en InDesign";
const std::wstring kNoServer = L"Error de comunicacion con el server";
const std::wstring kInstallFailed = L"Error adding preset to Indesign.";

// The session workspace's preset list, or null.
hs::InterfacePtr<hs::IPDFPresetList> QuerySessionPresetList()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return {};
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    return hs::InterfacePtr<hs::IPDFPresetList>(workspace.get(), hs::IID_IPDFPRESETLIST);
}

// The settings of the list's entry at the index, or null.
hs::InterfacePtr<hs::IPDFExportPrefs> QueryEntrySettings(const hs::IPDFPresetList& list, int index)
{
    // An entry that yields a null reference ends here, so callers need to test only the returned
    // settings.
    const hs::UIDRef entry = list.GetNthPresetRef(index);
    if (entry.IsNull())
        return {};
    return hs::InterfacePtr<hs::IPDFExportPrefs>(entry, hs::IID_IPDFEXPORTPREFS);
}

std::wstring DescriptionOf(const hs::IPDFExportPrefs& settings)
{
    // Read with the same kind that SetDescription writes, so a version marker is found again where
    // it was put.
    hs::PMString description;
    settings.GetDescription(description, kDescriptionKind);
    return description.GetWString();
}

void SetDescription(hs::IPDFExportPrefs& settings, const std::wstring& description)
{
    settings.SetDescription(hs::PMString(description), kDescriptionKind);
}

// The server's bytes as a new file renamed into place: never written through a link.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    VyReplacingFile file(ToFileSystemPath(path));
    return file.Write(bytes.data(), bytes.size()) && file.Commit();
}

std::string ReadFileBytes(const std::wstring& path)
{
    // Binary mode keeps the CR LF pairs for FromTextFile to convert. A file that cannot be opened
    // gives an empty string, the same as an empty file.
    std::ifstream in(ToFileSystemPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

VyPresetSync::VyPresetSync()
{
    AttachWorkspace();
}

VyPresetSync::VyPresetSync(const std::wstring& presetName)
{
    AttachWorkspace();
    SetPresetName(presetName);
}

VyPresetSync::~VyPresetSync() = default;

void VyPresetSync::AttachWorkspace()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return;
    hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    if (!workspace)
        return;
    // Taken before the move below, which empties the local pointer.
    workspaceRef_ = hs::GetUIDRef(workspace.get());
    workspace_ = std::move(workspace);
    // UploadPreset treats id 0 as a preset the server does not know yet.
    presetId_ = 0;
}

bool VyPresetSync::SetPresetName(const std::wstring& presetName)
{
    presetName_ = presetName;
    hostPresetName_ = hs::PMString(presetName);
    // The name is data, so the host must not treat it as a key to translate.
    hostPresetName_.SetTranslatable(hs::kFalse);
    // An empty name counts as set too; this flag, not the text, is what the other methods test.
    presetNameSet_ = true;
    return true;
}

int VyPresetSync::GetPresetIndex() const
{
    if (!presetNameSet_)
        return -1;
    const hs::InterfacePtr<hs::IPDFPresetList> list(workspace_.get(), hs::IID_IPDFPRESETLIST);
    // Searches the list of the workspace attached to this object, while the static methods ask the
    // session for its workspace on each call.
    return list ? list->FindPreset(hostPresetName_) : -1;
}

bool VyPresetSync::IsPresetInstalled() const
{
    return presetNameSet_ && GetPresetIndex() != -1;
}

int VyPresetSync::GetInstalledVersion() const
{
    const hs::InterfacePtr<hs::IPDFPresetList> list(workspace_.get(), hs::IID_IPDFPRESETLIST);
    if (!list)
        return -1;
    const hs::InterfacePtr<hs::IPDFExportPrefs> settings = QueryEntrySettings(*list, list->FindPreset(hostPresetName_));
    // InstallPreset compares this number with the server's, so a preset whose description holds no
    // version (-1) is replaced by the server's copy.
    return settings ? preset_text::ReadVersion(DescriptionOf(*settings)) : -1;
}

void VyPresetSync::SetInstalledVersion(int index, int version)
{
    const hs::InterfacePtr<hs::IPDFPresetList> list(workspace_.get(), hs::IID_IPDFPRESETLIST);
    if (!list)
        return;
    // Without an entry at the index nothing is written and the caller is not told.
    if (const hs::InterfacePtr<hs::IPDFExportPrefs> settings = QueryEntrySettings(*list, index))
        SetDescription(*settings, preset_text::WriteVersion(DescriptionOf(*settings), version));
}

int VyPresetSync::AddPresetFromFile(const std::wstring& path, int version)
{
    if (!presetNameSet_) {
        errorText_ = kNoNameToAdd;
        return hs::kFailure;
    }
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kAddPDFPresetCmdBoss));
    const hs::InterfacePtr<hs::IPDFPresetCmdData> data(command.get(), hs::IID_IPDFPRESETCMDDATA);
    // The settings belong to the command itself: whatever is filled in here travels with it when
    // it is processed.
    const hs::InterfacePtr<hs::IPDFExportPrefs> settings(command.get(), hs::IID_IPDFEXPORTPREFS);
    if (!data || !settings) {
        errorText_ = kAddCommandFailed;
        return hs::kFailure;
    }
    data->SetWorkspace(workspaceRef_);
    data->SetTarget(workspaceRef_);
    data->SetName(hostPresetName_);
    data->SetIndex(kAppendIndex);
    // Read before the name and description are set, so that those two replace what the file
    // brought along. Any answer other than 0 is a failure, and the command is then dropped
    // unprocessed.
    if (settings->ReadFromFile(hs::IDFile(path)) != 0) {
        errorText_ = kCannotReadFile;
        return hs::kFailure;
    }
    settings->SetName(hostPresetName_); // the server's name, not the one inside the file
    SetDescription(*settings, preset_text::WriteVersion(DescriptionOf(*settings), version));
    const hs::ErrorCode result = hs::CmdUtils::ProcessCommand(command.get());
    if (result != hs::kSuccess) {
        errorText_ = kAddCommandFailed;
        // The failure is already reported by the return value and the error text, so the host's
        // global error is cleared to keep it from affecting later host work.
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    }
    return result;
}

int VyPresetSync::RemovePreset()
{
    if (!presetNameSet_) {
        errorText_ = kNoNameToRemove;
        return hs::kFailure;
    }
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kDeletePDFPresetCmdBoss));
    const hs::InterfacePtr<hs::IPDFPresetCmdData> data(command.get(), hs::IID_IPDFPRESETCMDDATA);
    if (!data) {
        errorText_ = kDeleteCommandFailed;
        return hs::kFailure;
    }
    // Looked up at the moment of removal, so no stored index can go stale. An absent preset gives
    // -1, which is passed on untested; InstallPreset therefore asks IsPresetInstalled first.
    data->SetIndex(GetPresetIndex());
    data->SetTarget(workspaceRef_);
    const hs::ErrorCode result = hs::CmdUtils::ProcessCommand(command.get());
    if (result != hs::kSuccess) {
        errorText_ = kDeleteCommandFailed;
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    }
    return result;
}

void VyPresetSync::SetServerErrorText(const SoapCommand& command)
{
    // A command that carries its own error gives, for code 7 and text "x", "Error 7: x". A failed
    // call without one is reported as a communication failure.
    errorText_ = command.HasError()
                     ? L"Error " + std::to_wstring(command.GetErrorCode()) + L": " + command.GetErrorText()
                     : kNoServer;
}

std::wstring VyPresetSync::TemporaryPresetPath(const std::wstring& presetName)
{
    const KelRepositorioLocal repository = UserRepository();
    // The folder is ensured first, since the file is later written by this class on download and
    // by the host on upload.
    const std::wstring temp = KelRepositorioLocal::EnsureFolder(repository.GetTempPath());
    return ToWidePath(ToFileSystemPath(temp) / ToFileSystemPath(preset_text::TemporaryFileName(presetName)));
}

bool VyPresetSync::SyncPreset(int presetId)
{
    ZelServerCall call;
    SCGetPresets command;
    command.SetIntParam0(presetId);
    // Only the name and version are used from this answer; InstallPreset makes a second request,
    // with this flag false, for the file's bytes.
    command.SetBoolParam1(true);
    if (!call.Execute(command, nullptr, false)) {
        SetServerErrorText(command);
        return false;
    }
    SDPresetInfo row;
    if (command.GetResultCount0() == 0 || !command.GetPreset(0, row)) {
        errorText_ = kInstallFailed; // nothing to install under this id
        return false;
    }
    return InstallPreset(presetId, row.GetStringField1(), row.GetIntField2());
}

bool VyPresetSync::InstallPreset(int presetId, const std::wstring& presetName, int version)
{
    // Stored before anything else because the lookups below work on the stored name. Name and id
    // stay set even if the installation fails, and UploadCurrentPreset uses them later.
    SetPresetName(presetName);
    presetId_ = presetId;
    if (IsPresetInstalled()) {
        // Any difference counts, not just an older version: installed 3 against server 3 returns
        // without a download, while installed 2, 5 or -1 leads to a replacement.
        if (GetInstalledVersion() == version)
            return true;
        // The old entry goes first, so the new one can take its name. From here until the add
        // succeeds the host has no preset of this name.
        if (RemovePreset() != hs::kSuccess)
            return false;
    }
    ZelServerCall call;
    SCGetPresets command;
    command.SetIntParam0(presetId);
    command.SetBoolParam1(false);
    if (!call.Execute(command, nullptr, false)) {
        SetServerErrorText(command);
        return false;
    }
    std::string bytes;
    SDPresetInfo row;
    if (command.GetResultCount0() > 0 && command.GetPreset(0, row)) {
        int length = 0;
        const unsigned char* data = row.GetBase64Field3(length);
        // The bytes are copied into a string of their own; a null pointer or a length of 0 or less
        // leaves it empty.
        if (data != nullptr && length > 0)
            bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    }
    const std::wstring path = TemporaryPresetPath(presetName);
    WriteFileBytes(path, preset_text::ToTextFile(bytes));
    const int result = AddPresetFromFile(path, version);
    // Deleted before the result is tested, so the file is removed after a failed add as well. It
    // must outlive AddPresetFromFile, which has the host read it.
    DeleteFileIfExists(path);
    if (result != hs::kSuccess) {
        // A fallback only, so that a more precise text from AddPresetFromFile is kept.
        if (errorText_.empty())
            errorText_ = kInstallFailed;
        return false;
    }
    return true;
}

bool VyPresetSync::UploadPreset(int index, int presetId, const std::wstring& presetName)
{
    const std::wstring path = TemporaryPresetPath(presetName);
    // Has to come before the export, so that the file sent to the server already carries version
    // 1. For a known id the description is sent as it stands.
    if (presetId == 0)
        SetInstalledVersion(index, 1);
    // True means the file could not be written.
    if (ExportPresetToFile(index, path))
        return false;
    const std::string bytes = preset_text::FromTextFile(ReadFileBytes(path));
    // SetPresetData takes the length as an int, so a size that would not survive the cast below is
    // refused.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    ZelServerCall call;
    SCSetPresets command;
    command.SetIntParam0(presetId);
    command.SetStringParam1(presetName);
    command.SetPresetData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    if (!call.Execute(command, nullptr, false)) {
        SetServerErrorText(command);
        return false;
    }
    DeleteFileIfExists(path);
    return true;
}

bool VyPresetSync::UploadCurrentPreset()
{
    const int index = GetPresetIndex();
    // Without an earlier InstallPreset the id is still 0, and the preset goes up as a new one. The
    // index comes from the attached workspace's list but is applied to the session's current list,
    // so both must be the same workspace.
    return index != -1 && UploadPreset(index, presetId_, presetName_);
}

bool VyPresetSync::ExportPresetToFile(int index, const std::wstring& path)
{
    const hs::InterfacePtr<hs::IPDFPresetList> list = QuerySessionPresetList();
    if (!list)
        return true;
    const hs::InterfacePtr<hs::IPDFExportPrefs> settings = QueryEntrySettings(*list, index);
    if (!settings)
        return true;
    // WriteToFile answers 0 on success, which the comparison turns into this method's false.
    return settings->WriteToFile(hs::IDFile(path)) != 0;
}

std::vector<std::wstring> VyPresetSync::CollectPresetNames(bool all)
{
    std::vector<std::wstring> names;
    const hs::InterfacePtr<hs::IPDFPresetList> list = QuerySessionPresetList();
    if (!list)
        return names;
    for (hs::int32 index = 0; index < list->GetNumPresets(); ++index) {
        // One flag is enough to keep an entry. With A unflagged, B the user's own and C changed,
        // the result is B and C, or A, B and C when all are asked for.
        if (!all && !list->IsNthPresetUserPreset(index) && !list->IsNthPresetChanged(index))
            continue;
        hs::PMString name;
        list->GetNthPresetName(index, name);
        names.push_back(name.GetWString());
    }
    return names;
}

std::wstring VyPresetSync::GetDefaultPresetName()
{
    std::vector<std::wstring> names = CollectPresetNames(false);
    // The second pass takes in unflagged presets, so the result is empty only when the list has no
    // presets or cannot be reached.
    if (names.empty())
        names = CollectPresetNames(true);
    return names.empty() ? std::wstring() : names.front();
}
