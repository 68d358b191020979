#include "ui/dam/VyDAMBinaryActions.h"

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyUserRepository.h"
#include "session/KelRepositorioLocal.h"
#include "session/SoapUserContext.h"
#include "session/ZelClientConfig.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCCheckOutBinaries.h"
#include "soap/Commands/SCDeleteBinaries.h"
#include "soap/Commands/SCGetBinaryInfo.h"
#include "soap/Commands/SCUndoCheckoutBinaries.h"
#include "soap/Commands/SDInfoBinaries.h"
#include "ui/browser/ZelItemBinary.h"
#include "ui/browser/ZelUpdateManager.h"
#include "ui/dam/VyDAMAssignEditFileDlg.h"
#include "ui/dam/VyDAMProgramStart.h"
#include "ui/dam/VyEditBinaryMainComp.h"
#include "ui/dam/VyImportBinaryDialog.h"
#include "ui/toolkit/VyMessageBoxes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kUndoOthersCheckOutPrivilege = 1055;
constexpr int kProgramChoiceWidth = 460;
constexpr int kProgramChoiceHeight = 80;

ZelItemBinary* AsBinary(ZelItem* item)
{
    return dynamic_cast<ZelItemBinary*>(item);
}

int CurrentUserId()
{
    return ZelLoginData::GetInstance().GetUserId();
}

void ShowAssetMessage(const wchar_t* text)
{
    ShowMessageBox(3, "Zel", juce::String(Translate(text).c_str()));
}

// The extension's configured program, else the shared one unless forced; empty when the file it
// names does not exist.
std::wstring FindEditingProgram(const std::wstring& extension, bool force, const std::wstring* sharedProgram)
{
    std::wstring program = extension.empty() ? std::wstring() : ZelClientConfig::GetInstance().GetDefaultApp(extension);
    if (program.empty() && !force && sharedProgram != nullptr)
        program = *sharedProgram;
    std::error_code ignored;
    if (!program.empty() && !fs::is_regular_file(fs::path(program), ignored))
        program.clear();
    return program;
}

// Asks for the extension's program; empty when cancelled or nothing was chosen.
std::wstring ChooseEditingProgram(const std::wstring& extension, const std::wstring& program)
{
    VyEditBinaryMainComp dialog;
    dialog.setSize(kProgramChoiceWidth, kProgramChoiceHeight);
    dialog.SetApplication(program);
    dialog.SetExtension(extension);
    if (RunModalDialog(dialog, Translate(L"Edit binary"), false) == 0)
        return {};
    return dialog.GetApplication().getFullPathName().toWideCharPointer();
}

// Where a check-out's files arrive before they take the place of the local copies: a failed or cut
// transfer never touches a local copy, and one the user may have changed is compared first.
fs::path IncomingFolder()
{
    return ToFileSystemPath(GetLocalBinariesFolder()) / ".incoming";
}

// Whether the two files hold the same bytes; false when either cannot be read.
bool SameFileContents(const fs::path& first, const fs::path& second)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(first, error);
    if (error || fs::file_size(second, error) != size || error)
        return false;
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    constexpr std::streamsize kChunk = 64 * 1024;
    std::vector<char> bufferA(kChunk);
    std::vector<char> bufferB(kChunk);
    while (a && b) {
        a.read(bufferA.data(), kChunk);
        b.read(bufferB.data(), kChunk);
        if (a.gcount() != b.gcount() || !std::equal(bufferA.begin(), bufferA.begin() + a.gcount(), bufferB.begin()))
            return false;
    }
    return a.eof() && b.eof();
}

// Asks whether the local copy of a binary the user holds checked out stays; true unless the user
// picks the server's copy.
bool KeepLocalCopy(const std::wstring& localName)
{
    const std::wstring message =
        Translate(L"You already have this file checked out, and your local copy differs from the server's: it may hold "
                  L"changes that are not checked in. Keep your local copy?") +
        L"\n\n" + localName;
    return AskQuestion(1, "Zel", juce::String(message.c_str()), juce::String(Translate(L"Keep my copy").c_str()),
                       juce::String(Translate(L"Use the server's copy").c_str())) != 2;
}

// Moves the files a check-out received into the binaries folder, each replacing the local file of
// its name. A local file that differs from the one received may hold changes not checked in: the
// user is asked whether it stays. For the file the row names, when the user held the binary
// checked out before this check-out; for every other file of the answer (which may be the copy of
// another asset the user holds) whenever one stands there.
void PlaceReceivedFiles(const fs::path& incoming, const std::wstring& localName, bool heldByUser)
{
    const fs::path binaries = ToFileSystemPath(GetLocalBinariesFolder());
    for (const fs::path& received : ListFolderEntries(incoming)) {
        const fs::path local = binaries / received.filename();
        const bool rowFile = received.filename() == ToFileSystemPath(localName);
        std::error_code error;
        const bool guarded = (heldByUser || !rowFile) && fs::is_regular_file(local, error) &&
                             !SameFileContents(received, local);
        const std::wstring name = rowFile ? localName : ToWidePath(received.filename());
        if (guarded && KeepLocalCopy(name)) {
            VyLogger::GetInstance().Log(VyLogLevel::kInfo, "check-out: the local copy of " + Utf16ToUtf8Lossy(name) +
                                                               " differs from the server's and is kept");
            continue;
        }
        fs::rename(received, local, error);
        if (error)
            VyLogger::GetInstance().Log(VyLogLevel::kError, "check-out: " + received.filename().string() +
                                                                " could not be placed: " + error.message());
    }
}

} // namespace

std::wstring GetLocalBinariesFolder()
{
    const KelRepositorioLocal repository = UserRepository();
    return repository.GetBinariesPath(false);
}

int GetBinaryCheckedOutBy(ZelItem* binary)
{
    if (binary == nullptr)
        return 0;
    ZelServerCall call;
    SCGetBinaryInfo command;
    command.SetIntParam0(binary->GetId());
    command.SetIntParam1(-1);
    if (!call.Execute(command))
        return -1;
    return command.GetResultInt0();
}

namespace {

// The check-out with the lock holder `holder` already asked for: with extra -1 a lock of another
// user (or a failed query, -1) refuses it.
bool CheckOutBinaryHeldBy(ZelItemBinary* item, int holder, bool readOnly, std::wstring& localName, int extra)
{
    if (extra == -1 && holder != 0 && holder != CurrentUserId()) {
        ShowAssetMessage(L"The file is check out by another user");
        return false;
    }

    // The files arrive apart and take their places once the check-out has succeeded.
    const fs::path incoming = IncomingFolder();
    std::error_code ignored;
    fs::remove_all(incoming, ignored);
    fs::create_directories(incoming, ignored);
    const auto clearIncoming = [&incoming] {
        std::error_code error;
        fs::remove_all(incoming, error);
    };

    ZelServerCall call;
    SCCheckOutBinaries command;
    command.AddIntParam0(item->GetId());
    command.SetBoolParam1(readOnly);
    command.SetIntParam2(extra);
    SoapUserContext context;
    context.SetAttachmentFolder(ToWidePath(incoming));
    if (!call.Execute(command, &context)) {
        clearIncoming();
        return false;
    }

    // An empty or missing name means the item's own file name; a name that is not one plain name
    // component never becomes a local path.
    SDInfoBinaries row;
    const bool hasRow = command.GetInfoBinaries(0, row);
    if (hasRow && row.IsFileNameField3Refused()) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, "check-out of binary " + std::to_string(item->GetId())
                                                            + ": the server named its file with a path, refused");
        clearIncoming();
        ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
        return false;
    }
    localName = hasRow ? row.GetFileNameField3() : std::wstring();
    if (localName.empty())
        localName = item->GetFileName();
    try {
        PlaceReceivedFiles(incoming, localName, holder != 0 && holder == CurrentUserId());
    } catch (const std::exception& error) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, std::string("check-out: the received files could not be placed: ") +
                                                            error.what());
    }
    clearIncoming();
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
    return true;
}

} // namespace

bool CheckOutBinary(ZelItem* binary, bool readOnly, std::wstring& localName, int extra)
{
    ZelItemBinary* item = AsBinary(binary);
    if (item == nullptr)
        return false;
    // Only a check-out with extra -1 minds the lock.
    const int holder = extra == -1 ? GetBinaryCheckedOutBy(item) : 0;
    return CheckOutBinaryHeldBy(item, holder, readOnly, localName, extra);
}

bool EditBinary(ZelItem* binary, bool force, bool readOnly, int extra, std::wstring* sharedProgram)
{
    ZelItemBinary* item = AsBinary(binary);
    if (item == nullptr)
        return false;
    const int holder = GetBinaryCheckedOutBy(item);
    if (holder >= 1 && holder != CurrentUserId())
        return false;

    const std::wstring extension = item->GetFileExtension();
    std::wstring program = FindEditingProgram(extension, force, sharedProgram);
    if (program.empty() || force) {
        program = ChooseEditingProgram(extension, program);
        if (program.empty())
            return false;
    }

    std::wstring localName;
    if (!CheckOutBinaryHeldBy(item, holder, readOnly, localName, extra))
        return false;
    std::error_code ignored;
    const fs::path localFile = fs::path(GetLocalBinariesFolder()) / localName;
    if (!IsPlainFileName(localName) || !fs::exists(localFile, ignored)) {
        ShowAssetMessage(L"The file is missing");
        return false;
    }
    if (sharedProgram != nullptr && sharedProgram->empty())
        *sharedProgram = program;
    return StartEditingProgram(program, localFile.wstring());
}

bool CheckInBinary(ZelItem* binary, int extra)
{
    if (binary == nullptr)
        return false;
    if (extra != -1)
        return VyImportBinaryDialog::Run(binary->GetId(), true, extra);
    const int holder = GetBinaryCheckedOutBy(binary);
    if (holder == CurrentUserId())
        return VyImportBinaryDialog::Run(binary->GetId(), true, -1);
    ShowAssetMessage(holder != 0 ? L"The file is checked out by another user." : L"The file is not checked out.");
    return false;
}

bool UndoCheckOutBinary(ZelItem* binary)
{
    ZelItemBinary* item = AsBinary(binary);
    if (item == nullptr)
        return false;
    const int holder = GetBinaryCheckedOutBy(item);
    if (holder == 0) {
        ShowAssetMessage(L"The file is not checked out");
        return false;
    }
    if (holder != CurrentUserId() && !ZelPrivileges::GetInstance().HasPrivilege(kUndoOthersCheckOutPrivilege, 0, 0)) {
        ShowAssetMessage(L"This file is checked out by another user.");
        return false;
    }

    const std::wstring fileName = item->GetFileName();
    ZelServerCall call;
    SCUndoCheckoutBinaries command;
    command.AddIntParam0(item->GetId());
    if (!call.Execute(command))
        return false;
    if (IsPlainFileName(fileName))
        DeleteFileIfExists((fs::path(GetLocalBinariesFolder()) / fileName).wstring());
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
    return true;
}

bool AssignEditableFile(ZelItem* binary)
{
    if (binary == nullptr)
        return false;
    return VyDAMAssignEditFileDlg::Run(binary->GetId());
}

bool DeleteBinaries(const std::vector<ZelItem*>& binaries)
{
    if (binaries.empty())
        return false;
    const int answer = AskQuestion(1, "Zel", juce::String(Translate(L"Are you sure to delete these binaries?").c_str()),
                                   "OK", "Cancel");
    if (answer != 1)
        return false;

    // The ids first: an applied update group may take an item of the list away.
    std::vector<int> ids;
    for (ZelItem* binary : binaries) {
        if (binary == nullptr)
            return false;
        ids.push_back(binary->GetId());
    }
    for (const int id : ids) {
        ZelServerCall call;
        SCDeleteBinaries command;
        command.SetIntParam0(id);
        if (!call.Execute(command))
            return false;
        ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
    }
    return true;
}
