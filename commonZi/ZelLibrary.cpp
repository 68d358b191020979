/*
 * Keeps two integer ids in a library's metadata and finds an open library by either of them. An id
 * that cannot be read comes back as 0, so 0 stands for no id.
 */
#include "commonZi/ZelLibrary.h"

#include "host/libraries/ILibraryList.h"
#include "host/libraries/LibraryIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"

namespace
{

const wchar_t* const kIdKey = L"ID";
const wchar_t* const kReadOnlyKey = L"ReadOnly";

}  // namespace

int ZelLibrary::GetId() const
{
    int id = 0;
    return GetMetadataInt(kIdKey, id, 0) ? id : 0;
}

bool ZelLibrary::SetId(int id)
{
    return SetMetadataInt(kIdKey, id);
}

int ZelLibrary::GetReadOnlyId() const
{
    int id = 0;
    return GetMetadataInt(kReadOnlyKey, id, 0) ? id : 0;
}

bool ZelLibrary::SetReadOnlyId(int id)
{
    return SetMetadataInt(kReadOnlyKey, id);
}

void ZelLibrary::CloseAndDelete()
{
    // The mark has to be set while the library is still open.
    SetDeleteOnClose(true);
    Close();
}

ZelLibrary ZelLibrary::FindOpen(int id, bool readOnly)
{
    const hs::InterfacePtr<hs::ILibraryList> list(hs::Host::Get()->GetApplicationBoss(), hs::IID_ILIBRARYLIST);
    if (!list)
        return ZelLibrary();
    for (hs::int32 i = 0; i < list->GetLibraryCount(); ++i) {
        const ZelLibrary library(list->GetNthLibrary(i));
        // Only the asked key counts: a library holding 7 only under "ReadOnly" is passed over by
        // FindOpen(7, false).
        if ((readOnly ? library.GetReadOnlyId() : library.GetId()) == id)
            return library;
    }
    return ZelLibrary();
}
