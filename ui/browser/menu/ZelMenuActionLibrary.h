#pragma once
// The popup-menu action of libraries (kind 8): check-out, check-in, undo and delete.

#include <cstdint>

#include "ui/browser/menu/ZelMenuAction.h"

class ZelItemLibrary;

/**
    Entries 1043 "Check out" (privilege 1088), 1044 "Check out read only" (1089), 1047 "Undo check
    out", 1045 "Check in", 1046 "Check in version" (these three when a selected library is open in
    the host for editing) and 1048 "Delete" (1092). Only the selected libraries take part in a
    command; other items are skipped. Server errors inside an answer are shown by the server call
    and stop the command for that library.
*/
class ZelMenuActionLibrary final : public ZelMenuAction
{
public:
    static constexpr int kCheckout = 1043;
    static constexpr int kCheckoutReadOnly = 1044;
    static constexpr int kCheckin = 1045;
    static constexpr int kCheckinVersion = 1046;
    static constexpr int kUndoCheckout = 1047;
    static constexpr int kDelete = 1048;

    void Execute(int commandId, const std::vector<ZelItem*>& items) override;
    void FillMenu(const std::vector<ZelItem*>& items, juce::PopupMenu& menu) override;

    /** One CheckoutLibraries of the libraries' ids (ascending, once each); nothing without any. */
    static void CheckoutSelected(const std::vector<ZelItem*>& items, bool readOnly);
    static void CheckinSelected(const std::vector<ZelItem*>& items);
    static void CheckinVersionSelected(const std::vector<ZelItem*>& items);
    /** Uploads the open library's file and, on success, reopens it (keep) or deletes it. A library
        whose check-in the server refuses is opened again from its file. */
    static void CheckinLibrary(const ZelItemLibrary& library, bool keep);
    /** One undo request for all; on success the open libraries are closed and their files deleted. */
    static void UndoCheckout(const std::vector<ZelItem*>& items);
    /** Asks once, then DeleteLibrary for each library in selection order. */
    static void DeleteLibraries(const std::vector<ZelItem*>& items);
    static void DeleteLibrary(std::int32_t libraryId);
};
