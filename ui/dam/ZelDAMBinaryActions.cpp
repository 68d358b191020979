/*
 * Connects the ZelBinaryActions interface to the free functions of the asset library through one
 * static object, which Register installs and Unregister removes.
 */
#include "ui/dam/ZelDAMBinaryActions.h"

#include "ui/dam/VyDAMBinaryActions.h"

namespace {

ZelDAMBinaryActions gDAMBinaryActions;

} // namespace

int ZelDAMBinaryActions::GetBinaryCheckedOutBy(ZelItem* binary)
{
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::GetBinaryCheckedOutBy(binary);
}

bool ZelDAMBinaryActions::EditBinary(ZelItem* binary, bool choose, std::wstring& program)
{
    return ::EditBinary(binary, choose, false, -1, &program);
}

bool ZelDAMBinaryActions::CheckInBinary(ZelItem* binary)
{
    return ::CheckInBinary(binary, -1);
}

bool ZelDAMBinaryActions::UndoCheckOutBinary(ZelItem* binary)
{
    return ::UndoCheckOutBinary(binary);
}

bool ZelDAMBinaryActions::AssignEditableFile(ZelItem* binary)
{
    return ::AssignEditableFile(binary);
}

bool ZelDAMBinaryActions::DeleteBinaries(const std::vector<ZelItem*>& binaries)
{
    return ::DeleteBinaries(binaries);
}

void ZelDAMBinaryActions::Register()
{
    // An implementation that is already registered stays in place, whichever it is.
    if (ZelBinaryActions::Get() == nullptr)
        ZelBinaryActions::Register(&gDAMBinaryActions);
}

void ZelDAMBinaryActions::Unregister()
{
    // The comparison keeps an implementation registered by someone else from being removed here.
    if (ZelBinaryActions::Get() == &gDAMBinaryActions)
        ZelBinaryActions::Register(nullptr);
}
