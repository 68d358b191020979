#pragma once
// The asset operations behind the binaries' popup menu, given by the library that implements them.

#include <string>
#include <vector>

class ZelItem;

/**
    The operations of the image and asset store on binaries. The asset library implements them and
    registers its instance when the plug-in loads; without one the asset menu offers nothing. The
    permission checks are the user's privileges 1051, 1052 and 1055 (no configuration unit, no
    group). Message thread only.
*/
class ZelBinaryActions
{
public:
    virtual ~ZelBinaryActions();

    /** The id of the user who has the binary checked out: 0 for nobody or a null item, -1 when the
        server could not be asked. */
    virtual int GetBinaryCheckedOutBy(ZelItem* binary) = 0;
    /** Checks the binary out and opens it with its program; `choose` asks for the program, and
        `program` carries the one chosen for the next binaries of the same run. */
    virtual bool EditBinary(ZelItem* binary, bool choose, std::wstring& program) = 0;
    virtual bool CheckInBinary(ZelItem* binary) = 0;
    virtual bool UndoCheckOutBinary(ZelItem* binary) = 0;
    virtual bool AssignEditableFile(ZelItem* binary) = 0;
    virtual bool DeleteBinaries(const std::vector<ZelItem*>& binaries) = 0;

    static bool CanCheckInBinaries();
    static bool CanDeleteBinaries();
    static bool CanUndoOthersCheckOut();

    /** The registered implementation; null when none is. */
    static ZelBinaryActions* Get();
    /** Not owned; null unregisters. */
    static void Register(ZelBinaryActions* actions);
};
