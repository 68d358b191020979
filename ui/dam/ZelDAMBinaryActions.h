#pragma once
// The asset library's implementation of the binary actions that the item lists' asset menu runs.

#include "ui/browser/ZelBinaryActions.h"

/**
    Forwards each binary action to the asset actions of this library (VyDAMBinaryActions.h). The
    instance is registered with ZelBinaryActions when the UI plug-in loads and unregistered when it
    unloads. Message thread only.
*/
class ZelDAMBinaryActions final : public ZelBinaryActions
{
public:
    int GetBinaryCheckedOutBy(ZelItem* binary) override;
    bool EditBinary(ZelItem* binary, bool choose, std::wstring& program) override;
    bool CheckInBinary(ZelItem* binary) override;
    bool UndoCheckOutBinary(ZelItem* binary) override;
    bool AssignEditableFile(ZelItem* binary) override;
    bool DeleteBinaries(const std::vector<ZelItem*>& binaries) override;

    /** Registers the process-wide instance; a second call without Unregister between does nothing.
        Called at the UI plug-in's load on the main thread. */
    static void Register();
    /** Unregisters the instance when it is the registered one. Called at unload. */
    static void Unregister();
};
