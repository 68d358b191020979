/*
 * Carries out check-out, check-in, undo and delete for the libraries in a selection. Each command
 * first filters the items down to libraries, then works with two sides: the server, through a
 * call, and the library open in the host, found by its id. Local files are deleted only after the
 * server has accepted the request, so a refusal does not cost the user the working file. The
 * update group of a successful answer is applied last, or just before old versions are pruned, to
 * bring the cached items up to date.
 */
#include "ui/browser/menu/ZelMenuActionLibrary.h"

#include <filesystem>
#include <set>

#include <fmt/xchar.h>

#include "common/VyControlVersionUtil.h"
#include "common/VyFile.h"
#include "common/VyFileUtils.h"
#include "common/VyUserRepository.h"
#include "commonZi/ZelLibrary.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCCheckinLibraries.h"
#include "soap/Commands/SCDeleteLibraries.h"
#include "soap/Commands/SDLibrary.h"
#include "ui/browser/ZelErrorOperations.h"
#include "ui/browser/ZelItemLibrary.h"
#include "ui/browser/ZelLibraryOperations.h"
#include "ui/browser/ZelUpdateManager.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"

namespace {

// Keeps selection order and duplicates; commands that need each id once must remove repeats
// themselves. The pointers are borrowed from the items.
std::vector<const ZelItemLibrary*> SelectedLibraries(const std::vector<ZelItem*>& items)
{
    std::vector<const ZelItemLibrary*> libraries;
    for (const ZelItem* item : items)
    {
        if (const auto* library = dynamic_cast<const ZelItemLibrary*>(item))
            libraries.push_back(library);
    }
    return libraries;
}

bool IsOpenForEditing(std::int32_t libraryId)
{
    return ZelLibrary::FindOpen(libraryId, false).IsValid();
}

bool AnyOpenForEditing(const std::vector<ZelItem*>& items)
{
    for (const ZelItemLibrary* library : SelectedLibraries(items))
    {
        if (IsOpenForEditing(library->GetId()))
            return true;
    }
    return false;
}

// The part of the path after its last '\' or '/'.
std::wstring FileNameOf(const std::wstring& path)
{
    // For "C:\work\a.lib" the last separator is at index 7, so the result is "a.lib". A path
    // without a separator is returned whole, and one ending in a separator gives an empty name.
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

} // namespace

void ZelMenuActionLibrary::Execute(int commandId, const std::vector<ZelItem*>& items)
{
    switch (commandId)
    {
    case kCheckout:
        CheckoutSelected(items, false);
        break;
    case kCheckoutReadOnly:
        CheckoutSelected(items, true);
        break;
    case kCheckin:
        CheckinSelected(items);
        break;
    case kCheckinVersion:
        CheckinVersionSelected(items);
        break;
    case kUndoCheckout:
        UndoCheckout(items);
        break;
    case kDelete:
        DeleteLibraries(items);
        break;
    default:
        break;
    }
}

void ZelMenuActionLibrary::FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu)
{
    const ZelPrivileges& privileges = ZelPrivileges::GetInstance();
    // Computed once for the three entries that depend on it. One open library is enough to enable
    // them, so those commands must cope with selected libraries that are not open.
    const bool anyOpen = AnyOpenForEditing(items);
    menu.addItem(kCheckout, TranslatedText(L"Check out"), privileges.HasPrivilege(1088, 0, 0), false);
    menu.addItem(kCheckoutReadOnly, TranslatedText(L"Check out read only"), privileges.HasPrivilege(1089, 0, 0), false);
    menu.addItem(kUndoCheckout, TranslatedText(L"Undo check out"), anyOpen, false);
    menu.addSeparator();
    menu.addItem(kCheckin, TranslatedText(L"Check in"), anyOpen, false);
    menu.addItem(kCheckinVersion, TranslatedText(L"Check in version"), anyOpen, false);
    menu.addSeparator();
    menu.addItem(kDelete, TranslatedText(L"Delete"), privileges.HasPrivilege(1092, 0, 0), false);
}

void ZelMenuActionLibrary::CheckoutSelected(const std::vector<ZelItem*>& items, bool readOnly)
{
    // The set merges repeated selections: ids 7, 3, 7 become 3, 7 in one request.
    std::set<std::int32_t> ids;
    for (const ZelItemLibrary* library : SelectedLibraries(items))
        ids.insert(library->GetId());
    if (!ids.empty())
        CheckoutLibraries(ids, readOnly, false, true);
}

void ZelMenuActionLibrary::CheckinSelected(const std::vector<ZelItem*>& items)
{
    // Each library gets its own request, so a failure of one does not stop the rest.
    for (const ZelItemLibrary* library : SelectedLibraries(items))
        CheckinLibrary(*library, false);
}

void ZelMenuActionLibrary::CheckinVersionSelected(const std::vector<ZelItem*>& items)
{
    for (const ZelItemLibrary* library : SelectedLibraries(items))
        CheckinLibrary(*library, true);
}

// Works in a fixed order: find the open library, read its path, close it, copy the file, upload
// it, then reopen or delete it. With keep the library stays in use after the check-in; without it
// the local file goes. A library that is not open is reported with its id and left alone.
void ZelMenuActionLibrary::CheckinLibrary(const ZelItemLibrary& library, bool keep)
{
    const std::int32_t id = library.GetId();
    ZelLibrary open = ZelLibrary::FindOpen(id, false);
    if (!open.IsValid())
    {
        ShowErrorByCode(9, fmt::format(L"Library Id {:d}", id));
        return;
    }
    // The path is read while the library is still open, because the copy, the upload and any
    // reopening after Close all depend on it.
    std::wstring path;
    if (!open.GetFilePath(path))
    {
        ShowErrorByCode(36, L"ZelMenuJuceActionLibrary::CheckinLibrary");
        return;
    }
    open.Close();

    const KelRepositorioLocal repository = UserRepository();
    const std::filesystem::path copies(repository.GetCopiasLibrariesPath(id));
    // The copy keeps the file's own name inside the folder for this library id. It is made before
    // the request, so a refused check-in does not remove it.
    CopyFileIfExists(path, (copies / FileNameOf(path)).wstring(), true);

    std::unique_ptr<VyFile> file = OpenFileIfExists(path);
    if (!file)
    {
        ShowErrorByCode(2, path);
        return;
    }

    ZelServerCall call;
    SCCheckinLibraries command;
    SDLibrary record;
    record.SetIntField0(id);
    // release() ends this function's ownership of the file object and hands the raw pointer to the
    // record, so it must not be used or deleted here afterwards.
    record.SetLibraryFile(file.release(), L"");
    command.AddRecordParam0(record);
    command.SetBoolParam2(keep);
    // A refused check-in leaves the library open as it was, so the user's work goes on.
    if (!call.Execute(command))
    {
        open.Open(path);
        return;
    }

    if (keep)
        open.Open(path);
    else
        DeleteFileIfExists(path);
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
    // Reached only after an accepted check-in; the early returns above leave the stored versions
    // as they are.
    VyControlVersionUtil::PruneLibraryVersions(id);
}

// Uses the same command as a check-in, but the records carry only ids and no file, and the flag
// set below marks the request as an undo. All selected libraries go into one request, so a refusal
// leaves every local library as it was.
void ZelMenuActionLibrary::UndoCheckout(const std::vector<ZelItem*>& items)
{
    const std::vector<const ZelItemLibrary*> libraries = SelectedLibraries(items);
    ZelServerCall call;
    SCCheckinLibraries command;
    for (const ZelItemLibrary* library : libraries)
    {
        SDLibrary record;
        record.SetIntField0(library->GetId());
        command.AddRecordParam0(record);
    }
    command.SetBoolParam1(true);
    if (!call.Execute(command))
        return;
    for (const ZelItemLibrary* library : libraries)
    {
        // Looked up again for each id: a library that is not open, or a repeated one already
        // closed by an earlier pass, is not valid here and is skipped.
        ZelLibrary open = ZelLibrary::FindOpen(library->GetId(), false);
        if (open.IsValid())
            open.CloseAndDelete();
    }
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
}

void ZelMenuActionLibrary::DeleteLibraries(const std::vector<ZelItem*>& items)
{
    if (AskYesNo(3, "Zel", TranslatedText(L"Are you sure you want to delete all selected libraries.")) != 1)
        return;
    std::set<std::int32_t> deleted;
    for (const ZelItemLibrary* library : SelectedLibraries(items))
    {
        // insert reports false in second for an id already seen, so a selection of 5, 5, 7 sends
        // two deletions, for 5 and then 7.
        if (deleted.insert(library->GetId()).second)
            DeleteLibrary(library->GetId());
    }
}

// Asks no question itself; the confirmation is in DeleteLibraries, so a direct caller deletes at
// once. The server goes first, and the local library is closed and its file removed only if it
// agrees. A library that is not open needs just the update of the cached items.
void ZelMenuActionLibrary::DeleteLibrary(std::int32_t libraryId)
{
    ZelServerCall call;
    SCDeleteLibraries command;
    command.AddIntParam0(libraryId);
    if (!call.Execute(command))
        return;
    ZelLibrary open = ZelLibrary::FindOpen(libraryId, false);
    if (open.IsValid())
        open.CloseAndDelete();
    ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
}
