#pragma once
// A story's text.

#include "host/base/WideString.h"
#include "host/database/RecordedEdit.h"
#include "host/objects/IPMUnknown.h"
#include "host/text/TextIDs.h"

#include <memory>

namespace hs {

class PasteData;

namespace text {
class StoryData;
}

// On a story (0x202). One index space per story: the primary thread, then the owned threads
// (table cells, footnotes, hidden texts), each ending in its terminator U+000D. The total length
// counts the story's final character, which no edited range includes. Text is UTF-16 code units.
class ITextModel : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTMODEL;

  // Every unit of the index space (>= 1).
  virtual int32 TotalLength() const = 0;
  // Slot 12: the primary thread's length, its terminator included.
  virtual int32 GetPrimaryStoryThreadSpan() const = 0;
  // Slot 13: the end of the story's text, TotalLength() - 1 (the final character's index).
  virtual int32 GetStoryTextEnd() const = 0;

  // The UTF-16 unit at the index (0 outside the story).
  virtual char16_t GetUnit(int32 index) const = 0;
  // The code point at the index: a surrogate pair read as one; a lone surrogate reads U+FFFD.
  virtual char32_t GetCodePoint(int32 index, int32* unitCount = nullptr) const = 0;
  // The units of the range, clamped to the story.
  virtual WideString GetText(int32 start, int32 length) const = 0;

  // The thread holding the index: its start, length and owner (kInvalidUID for the primary
  // thread) with the owner's class and key (a cell's grid id); false outside the story.
  virtual bool16 GetThreadAt(int32 index, int32* start, int32* length, UID* owner = nullptr,
                             ClassID* ownerClass = nullptr, int32* key = nullptr) const = 0;
  // The threads in the story's order (0 is the primary thread).
  virtual int32 GetThreadCount() const = 0;
  virtual UID GetThreadOwner(int32 n) const = 0;
  // The start of the paragraph holding the index.
  virtual int32 GetParagraphStart(int32 index) const = 0;

  // Slot 6: the strand of the class (0x235 character, 0x236 paragraph attributes; 0x208 owned
  // items) queried for iid, with a reference for the caller.
  virtual IPMUnknown* QueryStrand(ClassID strandClass, PMIID iid) const = 0;

  // The host's own access to the stored text; EditData marks it changed (undo, modified). With a
  // maker, the edit about to be made is kept for undo as the record it makes (see RecordedEdit)
  // instead of the whole text, unless the step keeps the whole text already.
  virtual const text::StoryData& GetData() const = 0;
  virtual text::StoryData& EditData() = 0;
  virtual text::StoryData& EditData(const RecordedEditMaker& edit) = 0;

  // Owned threads and paste data. The edits belong to the running command's undo step and are
  // told to the story's subject as a text edit is (Update, LazyUpdate, both again on undo/redo).
  // The span of the thread of the dictionary (its owner's UID) with the key; false when none.
  virtual bool16 GetStoryThreadSpan(UID dictionary, int32 key, int32* start, int32* length) const = 0;
  // A new thread of the dictionary with the key at a thread boundary (an owned thread's start or
  // the total length), holding the text and a terminator. 1 when the index is no boundary or the
  // dictionary already has a thread with the key.
  virtual ErrorCode InsertStoryThread(int32 at, UID dictionary, int32 key, const WideString& text) = 0;
  // Deletes an editable range or a whole owned thread (its terminator included). With keep, the
  // text is taken out: *keep receives it as paste data holding the objects of its owned items;
  // without, those objects are deleted. Items that look after themselves (IOwnedItem) are asked
  // first, as IOwnedItem says.
  virtual ErrorCode DeleteRange(int32 start, int32 length, std::shared_ptr<PasteData>* keep = nullptr) = 0;
  // A copy of an editable range or of a whole owned thread as paste data (holding the mementos of
  // the items that look after themselves, each having copied).
  virtual ErrorCode CopyRange(int32 start, int32 length, std::shared_ptr<PasteData>& out) const = 0;
  // Pastes at the index (a whole thread: at a thread boundary) through a text edit command, so the
  // paste hooks run; paste data of another database is transferred to this one first, inside
  // that command.
  virtual ErrorCode Paste(int32 position, const std::shared_ptr<PasteData>& data) = 0;
};

}  // namespace hs
