#pragma once
// The asset actions on binaries of the store: check out, edit, check in, undo check-out, delete.

#include <string>
#include <vector>

class ZelItem;

/**
    The actions take a binary item (kind 16; null allowed) and run on the main thread. Server
    failures are reported by the server-call layer; the actions then answer false. Messages are the
    toolkit's information box titled "Zel" with the translated text.
*/

/** The "Binaries" folder of the logged-in user's local repository, made when missing: where
    checked-out binaries are written. */
std::wstring GetLocalBinariesFolder();

/** The id of the user who has the binary checked out (SCGetBinaryInfo): 0 for nobody or a null
    item, -1 when the command failed. */
int GetBinaryCheckedOutBy(ZelItem* binary);

/** Checks the binary out into the local repository's "Binaries" folder. With extra -1 a lock of
    another user (or a failed lock query) refuses with a message. `localName` receives the name of
    the written file: the attachment's, else the item's file name. A server-given name that is not
    one plain name component fails the check-out. */
bool CheckOutBinary(ZelItem* binary, bool readOnly, std::wstring& localName, int extra);

/** Checks the binary out and starts its editing program on the local copy. The program is the
    extension's configured one, else `*sharedProgram` (unless `force`); the program-choice dialog
    asks when there is none or `force` is set. An empty `*sharedProgram` receives the program used,
    for the next binaries of the same run. False when the program cannot be started. */
bool EditBinary(ZelItem* binary, bool force, bool readOnly, int extra, std::wstring* sharedProgram);

/** Opens the check-in dialog for the binary when the user holds its lock (or extra is not -1). */
bool CheckInBinary(ZelItem* binary, int extra);

/** Undoes the check-out (the lock holder, or another user with privilege 1055) and deletes the
    local copy. False when the binary is not checked out, refused, or the command failed. */
bool UndoCheckOutBinary(ZelItem* binary);

/** Opens the assign-edit-file dialog for the binary; whether it ended with OK. */
bool AssignEditableFile(ZelItem* binary);

/** Asks once, then deletes the binaries in order; stops at the first failure. True when every one
    was deleted. */
bool DeleteBinaries(const std::vector<ZelItem*>& binaries);
