#pragma once
// The host's document commands: open, save, save to a file, and the save-as command.

#include "host/base/IDFile.h"
#include "host/base/UIDRef.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class ICommand;

// A utility interface (0x16309; UtilsBoss::QueryUtils). See DocumentManager for what each
// operation does and signals.
class IDocumentCommands : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDOCUMENTCOMMANDS;

  // Opens the file; withView true opens it with a layout view and makes it the front document.
  // The user-interface flags, open flags, lock policy and file type are accepted and ignored.
  // On failure the document is the null reference, the result non-zero and the global error set.
  virtual ErrorCode Open(UIDRef* document, const IDFile& file, int32 uiFlags = 0, int32 openFlags = 0,
                         int32 lockPolicy = 0, bool16 withView = kTrue, int32 fileType = 0) = 0;
  // Saves to the current file; nothing is written when the document has no unsaved changes; a
  // changed read-only document or one without a file fails.
  virtual ErrorCode Save(const UIDRef& document, int32 uiFlags = 0) = 0;
  // Saves to the file (a converted document to the file it was opened from), which becomes current.
  virtual ErrorCode SaveTo(const UIDRef& document, const IDFile& file, int32 uiFlags = 0) = 0;
  // A new save-as command (class kSaveAsCmdBoss) with one reference for the caller: item list =
  // the document, file data (0xE03) = the new file, user-interface flags (0xE20) and the document
  // value (0x16319) it writes to the document. The file becomes the document's current file.
  virtual ICommand* CreateSaveAsCommand() = 0;
};

}  // namespace hs
