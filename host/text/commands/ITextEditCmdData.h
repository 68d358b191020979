#pragma once
// What a text edit command does.

#include "host/base/WideString.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/AttributeBossList.h"
#include "host/text/TextIDs.h"
#include "host/text/detail/StoryData.h"

#include <memory>
#include <vector>

namespace hs {

class PasteData;

// One edit of a story's text. Ranges are checked when the command runs: a range outside the
// story, across a thread or reaching a terminator fails the command (error 1), nothing changed.
struct TextEdit {
  enum class Kind {
    kInsert,           // text at start
    kDelete,           // [start, start + length)
    kReplace,          // the range by text, which takes the attributes of the range's first character
    kApplyAttributes,  // attributes on the range, strand 0x235 or 0x236
    kApplyStyle,       // style on the range, strand 0x235 or 0x236
    kClearOverrides,   // every override of both strands on the range
    kClearAttributes,  // the overrides of the classes on the range's strand
    kInsertFragment,   // copied text with exactly its runs
  };
  Kind kind = Kind::kInsert;
  int32 start = 0;
  int32 length = 0;
  std::shared_ptr<WideString> text;
  std::shared_ptr<AttributeBossList> attributes;
  ClassID strand = kCharAttrStrandBoss;
  UID style = kInvalidUID;
  std::vector<ClassID> classes;
  text::Fragment fragment;
  // kInsertFragment: pasted with its owned items (in place of the fragment) when set.
  std::shared_ptr<PasteData> pasteData;
};

// On the text edit command (kTextEditCmdBoss); the command's item list is the story.
class ITextEditCmdData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTEDITCMDDATA;
  virtual void Set(const TextEdit& edit) = 0;
  virtual const TextEdit& Get() const = 0;
};

class ICommand;

namespace text {
// A text edit command on the story with one reference for the caller, or null.
ICommand* MakeEditCommand(const UIDRef& story, const TextEdit& edit);
}  // namespace text

}  // namespace hs
