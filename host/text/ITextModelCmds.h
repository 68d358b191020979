#pragma once
// The commands that edit a story's text.

#include "host/base/WideString.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

#include <memory>

namespace hs {

class AttributeBossList;
class ICommand;

// On a story (0x2FE). Each answers a new command (one reference for the caller) whose item list
// is the story; it runs like any command (0x1012 notifications, undo) and tells the story's
// subject through protocol 0x202. Null when the command cannot be made. Ranges are checked when
// the command runs (see TextEdit).
class ITextModelCmds : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTMODELCMDS;

  virtual ICommand* InsertCmd(int32 position, const std::shared_ptr<WideString>& text, int32 unused = 0) = 0;
  // The flag is accepted as the host takes it.
  virtual ICommand* DeleteCmd(int32 start, int32 length, bool16 flag = kFalse) = 0;
  virtual ICommand* ReplaceCmd(int32 start, int32 length, const std::shared_ptr<WideString>& text, bool16 last = kTrue) = 0;
  // strand: kCharAttrStrandBoss (0x235) or kParaAttrStrandBoss (0x236).
  virtual ICommand* ApplyCmd(int32 start, int32 length, const std::shared_ptr<AttributeBossList>& attributes,
                             ClassID strand) = 0;
  // kind: 0x235 a character style, 0x236 a paragraph style; the further arguments are accepted as
  // the host takes them (1, 0, 0).
  virtual ICommand* ApplyStyleCmd(int32 start, int32 length, UID style, ClassID kind, int32 a = 1, int32 b = 0,
                                  int32 c = 0) = 0;
  // Removes every character and paragraph override on the range.
  virtual ICommand* ClearOverridesCmd(int32 start, int32 length) = 0;
};

}  // namespace hs
