#include "ui/dam/VyDAMBinaryActions.h"

int GetBinaryCheckedOutBy(ZelItem* binary)
{
    (void)binary;
    return 0;
}

bool CheckOutBinary(ZelItem* binary, bool readOnly, std::wstring& localName, int extra)
{
    (void)binary, (void)readOnly, (void)localName, (void)extra;
    return false;
}

bool EditBinary(ZelItem* binary, bool force, bool readOnly, int extra, std::wstring* sharedProgram)
{
    (void)binary, (void)force, (void)readOnly, (void)extra, (void)sharedProgram;
    return false;
}

bool CheckInBinary(ZelItem* binary, int extra)
{
    (void)binary, (void)extra;
    return false;
}

bool UndoCheckOutBinary(ZelItem* binary)
{
    (void)binary;
    return false;
}

bool AssignEditableFile(ZelItem* binary)
{
    (void)binary;
    return false;
}

bool DeleteBinaries(const std::vector<ZelItem*>& binaries)
{
    (void)binaries;
    return false;
}
