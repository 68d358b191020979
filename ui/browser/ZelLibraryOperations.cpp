/*
 * Checks libraries out from the server into the local repository, and collects the ids of
 * libraries to autoload and of those open in the host. CheckoutLibraries sends all ids in one
 * command, finds the downloads in the temp folder and handles the answered rows in order;
 * PlaceAndOpen moves a file to its library path and opens it. Both id getters add to the caller's
 * set without clearing it.
 */
#include "ui/browser/ZelLibraryOperations.h"

#include "common/VyFileUtils.h"
#include "common/VyTextUtils.h"
#include "common/VyUserRepository.h"
#include "commonZi/ZelLibrary.h"
#include "host/libraries/ILibraryList.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/session/ISession.h"
#include "session/KelRepositorioLocal.h"
#include "session/SoapUserContext.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCCheckoutLibraries.h"
#include "soap/Commands/SCGetAutoloadLibrary.h"
#include "ui/browser/ZelErrorOperations.h"
#include "ui/browser/ZelUpdateManager.h"

#include <fmt/xchar.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

constexpr int kErrOpenDocument = 34;
constexpr int kErrInternal = 36;

// Places the downloaded file of one answered library and opens it; false when it does not open.
bool PlaceAndOpen(const KelRepositorioLocal& repository, int32_t id, const std::wstring& downloaded,
                  const std::wstring& fileName, bool readOnly, bool reportErrors)
{
    std::wstring target = (fs::path(repository.GetLibrariesPath(id)) / fileName).wstring();
    // Takes the id in parentheses out from before the extension: with id 42, "Logos(42).abc"
    // becomes "Logos.abc".
    ReplaceAll(target, fmt::format(L"({:d}).", id), L".");
    MoveFileIfExists(downloaded, target, true);
    ZelLibrary library;
    if (!library.Open(target)) {
        if (reportErrors)
            ShowErrorByCode(kErrOpenDocument, target);
        // The file has already been moved, so it is removed here to keep one that does not open
        // out of the libraries folder.
        DeleteFileIfExists(target);
        return false;
    }
    // At most one of the two ids is nonzero, and GetOpenLibraryIds relies on this to tell
    // read-only libraries apart.
    library.SetId(readOnly ? 0 : id);
    library.SetReadOnlyId(readOnly ? id : 0);
    return true;
}
} // namespace

void CheckoutLibraries(const std::set<int32_t>& ids, bool readOnly, bool replaceOpen, bool reportErrors)
{
    ZelServerCall call;
    SCCheckoutLibraries command;
    for (const int32_t id : ids)
        command.AddIntParam0(id);
    command.SetBoolParam1(readOnly);

    const KelRepositorioLocal repository = UserRepository();
    const std::wstring tempFolder = repository.GetTempPath();
    SoapUserContext context;
    context.SetAttachmentFolder(tempFolder);
    // A failed call and an answer with an error list are both reported by the call when asked.
    if (!call.Execute(command, &context, reportErrors) || ids.empty())
        return;

    const int rows = command.GetResultCount0();
    for (int row = 0; row < rows; ++row) {
        SDLibrary record;
        // An unreadable record and a record without a file name both give an empty name, which
        // ends the whole run; libraries from earlier rows stay as they are.
        const std::wstring fileName = command.GetLibrary(row, record) ? record.GetFileNameField2() : std::wstring();
        if (fileName.empty()) {
            if (reportErrors)
                ShowErrorByCode(kErrInternal, L"");
            return;
        }
        const int32_t id = record.GetIntField0();
        const std::wstring downloaded = (fs::path(tempFolder) / fileName).wstring();

        ZelLibrary open = ZelLibrary::FindOpen(id, readOnly);
        if (open.IsValid() && replaceOpen) {
            open.CloseAndDelete();
            // Looked up again so that the choice below rests on whether a library is still open
            // after the close.
            open = ZelLibrary::FindOpen(id, readOnly);
        }
        bool opened = true;
        // A library that is still open keeps its present file, and the new download is discarded.
        if (open.IsValid())
            DeleteFileIfExists(downloaded);
        else
            opened = PlaceAndOpen(repository, id, downloaded, fileName, readOnly, reportErrors);
        // Comes before the check on `opened`, so the update group is applied even for a library
        // that did not open; the rows after it are then skipped.
        ZelUpdateManager::GetInstance().ApplyUpdateGroup(command.GetUpdateGroup());
        if (!opened)
            return;
    }
}

void GetAutoloadLibraryIds(std::set<int32_t>& ids)
{
    ZelServerCall call;
    SCGetAutoloadLibrary command;
    command.SetIntParam0(ZelLoginData::GetInstance().GetUserId());
    // Errors are always reported here, and a failed call leaves the set as it was.
    if (!call.Execute(command, nullptr, true))
        return;
    for (int index = 0; index < command.GetResultCount0(); ++index)
        ids.insert(command.GetLibraryId(index));
}

void GetOpenLibraryIds(std::set<int32_t>& ids)
{
    // Without a session the set is left unchanged, as it is when the library list is not
    // available.
    if (hs::GetExecutionContextSession() == nullptr)
        return;
    const hs::InterfacePtr<hs::ILibraryList> list(hs::Host::Get()->GetApplicationBoss(), hs::IID_ILIBRARYLIST);
    if (!list)
        return;
    for (hs::int32 index = 0; index < list->GetLibraryCount(); ++index) {
        // Libraries that PlaceAndOpen opened for writing have a read-only id of 0, so they are
        // left out of the set.
        const int id = ZelLibrary(list->GetNthLibrary(index)).GetReadOnlyId();
        if (id != 0)
            ids.insert(id);
    }
}
