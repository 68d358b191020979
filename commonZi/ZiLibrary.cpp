/*
 * Wraps a reference to one host library and checks that reference against the host's list of open
 * libraries before reading its file or metadata. Opening sets the reference, and closing leaves it
 * in place, so a closed library is recognised by that check and not by a null reference. The
 * integer metadata calls are thin layers over the text calls, which convert keys and values
 * between UTF-16 and the UTF-8 that the host interface takes.
 */
#include "commonZi/ZiLibrary.h"

#include "common/VyConversions.h"
#include "common/VyFileUtils.h"
#include "common/VyTextUtils.h"
#include "host/base/IDFile.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/libraries/ILibraryList.h"
#include "host/libraries/ILibraryMetadata.h"
#include "host/libraries/ILibraryPanelService.h"
#include "host/libraries/ILibraryReference.h"
#include "host/libraries/ILibraryUtils.h"
#include "host/libraries/LibraryIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/runtime/Host.h"
#include "host/services/IK2ServiceRegistry.h"
#include "host/session/ISession.h"

#include <string>
#include <typeinfo>

namespace
{

// Whether the reference is a library the host has open; a closed library's database is gone, so
// nothing may be read through its reference.
bool IsOpenLibrary(const hs::UIDRef& ref)
{
    const hs::InterfacePtr<hs::ILibraryList> list(hs::Host::Get()->GetApplicationBoss(), hs::IID_ILIBRARYLIST);
    if (!list || ref.IsNull())
        return false;
    for (hs::int32 i = 0; i < list->GetLibraryCount(); ++i) {
        if (list->GetNthLibrary(i) == ref)
            return true;
    }
    return false;
}

}  // namespace

// The host writes into a local reference, and the member changes only after success, so a failed
// open keeps the library referred to before.
bool ZiLibrary::Open(const std::wstring& path)
{
    const hs::InterfacePtr<hs::ILibraryUtils> utils(hs::UtilsBoss::QueryUtils<hs::ILibraryUtils>());
    if (!utils)
        return false;
    hs::UIDRef library;
    if (utils->OpenLibrary(hs::IDFile(path), &library) != hs::kSuccess)
        return false;
    ref_ = library;
    return true;
}

void ZiLibrary::Close()
{
    std::wstring path;
    // The path has to be read before the close, because afterwards the library is no longer in the
    // open list and GetFilePath would refuse. Its result can be ignored: on failure the path stays
    // empty, which rules out the deletion below.
    GetFilePath(path);
    const hs::InterfacePtr<hs::IK2ServiceRegistry> registry(hs::Host::Get()->GetSession(), hs::IID_IK2SERVICEREGISTRY);
    if (!registry)
        return;
    const hs::InterfacePtr<hs::IPMUnknown> provider(registry->QueryDefaultServiceProvider(hs::kLibraryPanelService));
    const hs::InterfacePtr<hs::ILibraryPanelService> panels(provider, hs::IID_ILIBRARYPANELSERVICE);
    if (!panels)
        return;
    for (hs::int32 i = 0; i < panels->GetPanelCount(); ++i) {
        const hs::InterfacePtr<hs::IPMUnknown> entry(panels->QueryNthPanel(i));
        const hs::InterfacePtr<hs::ILibraryReference> reference(entry, hs::IID_ILIBRARYREFERENCE);
        // Panels are matched by the library they refer to; an entry without a library reference is
        // passed over.
        if (!reference || reference->GetLibraryRef() != ref_)
            continue;
        const hs::InterfacePtr<hs::ICommand> close(panels->CreateCloseLibraryCommand(entry.get()));
        // The order of the tests matters: the close command runs first, and the file is removed
        // only if it succeeded, the flag is set and a path was found.
        if (close && hs::CmdUtils::ProcessCommand(close) == hs::kSuccess && deleteOnClose_ && !path.empty())
            DeleteFileIfExists(path);
        // The first matching panel ends the search, whether or not its close succeeded.
        return;
    }
}

bool ZiLibrary::GetFilePath(std::wstring& path) const
{
    if (!IsOpenLibrary(ref_))
        return false;
    hs::IDataBase* db = ref_.GetDataBase();
    const hs::IDFile* file = db->GetSysFile();
    if (file == nullptr)
        file = db->GetOpenedFromFile();
    if (file == nullptr)
        return false;
    path = file->GetFullPath();
    return true;
}

bool ZiLibrary::GetMetadataText(const std::wstring& key, std::wstring& value, const std::wstring& defaultValue) const
{
    if (!IsOpenLibrary(ref_))
        return false;
    const hs::InterfacePtr<hs::ILibraryMetadata> metadata(ref_, hs::IID_ILIBRARYMETADATA);
    if (!metadata)
        return false;
    // Keys are converted in the same way here and in SetMetadataText, so a key written there is
    // found again here.
    value = Utf8ToUtf16(metadata->GetValue(Utf16ToUtf8(key)));
    if (value.empty())
        value = defaultValue;
    return true;
}

// True means that the metadata interface was reached and given the value; SetValue itself reports
// nothing that is checked here.
bool ZiLibrary::SetMetadataText(const std::wstring& key, const std::wstring& value)
{
    if (!IsOpenLibrary(ref_))
        return false;
    const hs::InterfacePtr<hs::ILibraryMetadata> metadata(ref_, hs::IID_ILIBRARYMETADATA);
    if (!metadata)
        return false;
    metadata->SetValue(Utf16ToUtf8(key), Utf16ToUtf8(value));
    return true;
}

bool ZiLibrary::GetMetadataInt(const std::wstring& key, int& value, int defaultValue) const
{
    std::wstring text;
    // The default travels as text and is parsed like a stored value: 5 becomes "5" and comes back
    // as 5.
    if (!GetMetadataText(key, text, std::to_wstring(defaultValue)))
        return false;
    try {
        // The fixed "C" locale matches the plain digits that SetMetadataInt writes, whatever the
        // user's regional settings. If the parser throws, the assignment never happens and value
        // keeps what it held.
        value = ParseIntForLocale(text, "C");
    } catch (const std::bad_cast&) {
        return false;
    }
    return true;
}

bool ZiLibrary::SetMetadataInt(const std::wstring& key, int value)
{
    return SetMetadataText(key, std::to_wstring(value));
}
