// A story's text model (0x202): its index space, kept as the story's host state.
//
// Stored form: see StoryData::Write.

#include "host/commands/CmdUtils.h"
#include "host/commands/CommandProcessor.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/notify/ISubject.h"
#include "host/objects/ObjectModel.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/streams/IPMStream.h"
#include "host/text/PasteData.h"
#include "host/text/commands/ITextEditCmdData.h"
#include "host/text/detail/ItemMementos.h"
#include "host/text/detail/OwnedObjects.h"
#include "host/text/detail/StoryData.h"

#include <algorithm>

namespace hs {

namespace {

// Gives access to one StoryData, which holds the units, threads, runs and owned items of the
// story. Reads go straight to it; changes go through EditData, so that PreDirty has run before the
// data is touched. InsertStoryThread and DeleteRange edit directly and then call Changed, while
// Paste runs an edit command instead.
class TextModel final : public CPMUnknown<ITextModel> {
public:
  explicit TextModel(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 TotalLength() const override { return data_.Total(); }
  // The first thread is the primary one, so the story data must hold at least one thread.
  int32 GetPrimaryStoryThreadSpan() const override { return data_.Threads().front().length; }
  // The index of the last unit, one less than the total length.
  int32 GetStoryTextEnd() const override { return data_.Total() - 1; }

  char16_t GetUnit(int32 index) const override {
    // An index outside the text gives a null unit instead of failing; GetCodePoint relies on this
    // when it looks one unit ahead.
    return index >= 0 && index < data_.Total() ? data_.Units()[static_cast<std::size_t>(index)] : u'\0';
  }

  char32_t GetCodePoint(int32 index, int32* unitCount) const override {
    if (unitCount) *unitCount = 1;
    const char16_t unit = GetUnit(index);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const char16_t next = GetUnit(index + 1);
      // A high surrogate at the very end is followed by the null unit from GetUnit, so it fails
      // this test and needs no bounds check of its own.
      if (next >= 0xDC00 && next <= 0xDFFF) {
        if (unitCount) *unitCount = 2;
        // Joins ten bits from each half. For D83D DE00 the high half gives 0x3D << 10 = 0xF400 and
        // the low half 0x200, so the sum is 0x1F600.
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (next - 0xDC00);
      }
      // The unit count stays 1 for a lone surrogate, so a caller that steps by it moves on to the
      // next unit.
      return 0xFFFD;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) return 0xFFFD;
    return unit;
  }

  WideString GetText(int32 start, int32 length) const override {
    start = std::clamp(start, 0, data_.Total());
    // Start is clamped first because the room left depends on it: with 10 units, start 8 and
    // length 5 give the last 2. A negative start becomes 0 without shortening the length.
    length = std::clamp(length, 0, data_.Total() - start);
    return WideString(data_.Units().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
  }

  bool16 GetThreadAt(int32 index, int32* start, int32* length, UID* owner, ClassID* ownerClass, int32* key) const override {
    // An index that lies in no thread returns kFalse and leaves the outputs untouched.
    const int32 n = data_.ThreadIndexAt(index);
    if (n < 0) return kFalse;
    const text::Thread& thread = data_.Threads()[static_cast<std::size_t>(n)];
    if (start) *start = thread.start;
    if (length) *length = thread.length;
    if (owner) *owner = thread.owner;
    if (ownerClass) *ownerClass = thread.ownerClass;
    if (key) *key = thread.key;
    return kTrue;
  }

  int32 GetThreadCount() const override { return static_cast<int32>(data_.Threads().size()); }
  UID GetThreadOwner(int32 n) const override {
    return n >= 0 && n < GetThreadCount() ? data_.Threads()[static_cast<std::size_t>(n)].owner : kInvalidUID;
  }
  int32 GetParagraphStart(int32 index) const override { return data_.ParagraphStart(index); }

  IPMUnknown* QueryStrand(ClassID strandClass, PMIID iid) const override {
    // Strands receive the story's reference and not a pointer to this model, and find the model
    // through it when called.
    const UIDRef story = GetUIDRef();
    if (strandClass == kOwnedItemStrandBoss) {
      InterfacePtr<IOwnedItemStrand> strand(CreateObject2<IOwnedItemStrand>(strandClass, IID_IOWNEDITEMSTRAND));
      if (!strand) return nullptr;
      strand->SetStory(story);
      // QueryInterface takes a reference for the caller, so the object outlives the local pointer
      // that created it.
      return strand->QueryInterface(iid);
    }
    if (strandClass != kCharAttrStrandBoss && strandClass != kParaAttrStrandBoss) return nullptr;
    InterfacePtr<IAttributeStrand> strand(CreateObject2<IAttributeStrand>(strandClass, IID_IATTRIBUTESTRAND));
    if (!strand) return nullptr;
    strand->SetStory(story);
    return strand->QueryInterface(iid);
  }

  const text::StoryData& GetData() const override { return data_; }
  // The caller changes the data through the returned reference, after this method has ended, so
  // PreDirty has to run here.
  text::StoryData& EditData() override {
    PreDirty();
    return data_;
  }
  // Works like the plain form but hands PreDirty a maker for the recorded edit.
  text::StoryData& EditData(const RecordedEditMaker& edit) override {
    PreDirty(edit);
    return data_;
  }

  bool16 GetStoryThreadSpan(UID dictionary, int32 key, int32* start, int32* length) const override {
    // kInvalidUID is refused before the search, so it cannot match a thread.
    const int32 n = dictionary == kInvalidUID ? -1 : data_.FindThread(dictionary, key);
    if (n < 0) return kFalse;
    const text::Thread& thread = data_.Threads()[static_cast<std::size_t>(n)];
    if (start) *start = thread.start;
    if (length) *length = thread.length;
    return kTrue;
  }

  ErrorCode InsertStoryThread(int32 at, UID dictionary, int32 key, const WideString& text) override {
    IDataBase* db = GetDataBase();
    // A dictionary may have only one thread for each key, and a new thread may start only where
    // threads meet. The database test stands before IsValidUID because that call goes through the
    // pointer.
    if (dictionary == kInvalidUID || data_.FindThread(dictionary, key) >= 0 || !data_.IsThreadBoundary(at) || !db ||
        !db->IsValidUID(dictionary))
      return kFailure;
    text::Fragment fragment;
    // The added return ends the thread, so an empty text still makes a thread of one unit.
    fragment.units = text.GetUTF16() + kTextChar_CR;
    const int32 length = static_cast<int32>(fragment.units.size());
    // One run with no style and no overrides covers the text and its return, "Hi" giving a run of
    // 3. The paragraph strand gets the same run, so both strands match the length of the units.
    fragment.charRuns = {text::Run{length, kInvalidUID, text::RunStore::EmptyList()}};
    fragment.paraRuns = fragment.charRuns;
    if (EditData().InsertThread(at, dictionary, db->GetClass(dictionary), key, fragment) < 0) return kFailure;
    Changed();
    return kSuccess;
  }

  ErrorCode DeleteRange(int32 start, int32 length, std::shared_ptr<PasteData>* keep) override {
    // A range passes either as a whole thread or as a stretch of positive length that IsEditable
    // accepts. The whole-thread test comes first so that such a range is not held to the second
    // rule.
    if (!data_.IsWholeThread(start, length) && (length <= 0 || !data_.IsEditable(start, length))) return kFailure;
    if (keep) {
      // The paste data copies the story and the mementos are taken while the text is still there,
      // so both steps must come before Erase. The last argument marks the objects as held, which
      // lets the first paste anchor them instead of copying.
      auto taken = std::make_shared<PasteData>(GetDataBase(), data_, start, length, true);
      taken->SetMementos(text::TakeOutItemMementos(*this, start, length));
      EditData().Erase(start, length);
      *keep = std::move(taken);
    } else {
      // Without a receiver for the text no paste data is made, and RemoveText does the whole
      // removal.
      text::RemoveText(*this, start, length);
    }
    Changed();
    return kSuccess;
  }

  ErrorCode CopyRange(int32 start, int32 length, std::shared_ptr<PasteData>& out) const override {
    if (!data_.IsWholeThread(start, length) && (length <= 0 || !data_.IsEditable(start, length))) return kFailure;
    // Not held: the objects stay with this story, so a paste has to copy them.
    out = std::make_shared<PasteData>(GetDataBase(), data_, start, length, false);
    out->SetMementos(text::CopyItemMementos(*this, start, length));
    return kSuccess;
  }

  // Does not touch data_ itself. The edit carries the plain fragment and the shared paste data,
  // and the command does the insertion and tells the subject, so Changed is not called here. The
  // position is not checked at this point.
  ErrorCode Paste(int32 position, const std::shared_ptr<PasteData>& data) override {
    if (!data) return kFailure;
    TextEdit edit;
    edit.kind = TextEdit::Kind::kInsertFragment;
    edit.start = position;
    edit.fragment = data->GetFragment();
    edit.pasteData = data;
    InterfacePtr<ICommand> command(text::MakeEditCommand(GetUIDRef(), edit));
    return command ? CmdUtils::ProcessCommand(command) : kFailure;
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    if (stream->IsWriting()) {
      data_.Write(stream);
      return;
    }
    std::string error;
    // A failed read is noted in the journal with the story's UID and is not reported to the
    // caller.
    if (!data_.Read(stream, error)) Journal::Write("text", "story " + std::to_string(GetUIDRef().GetUID()) + ": " + error);
  }

private:
  // Tells the story's subject of a change made here (as the text edit command does).
  void Changed() {
    // A story without a subject skips only this notice; the update on undo is still requested
    // below.
    if (InterfacePtr<ISubject> subject{this, IID_ISUBJECT}) subject->ModelChange(kTextEditCmdBoss, IID_ITEXTMODEL_STORY, nullptr);
    // Passes the same class and protocol as the notice above, so that undoing the change is
    // announced in the same terms. It needs a running command processor.
    CommandProcessor::Running()->RepeatUpdateOnUndo(GetUIDRef(), kTextEditCmdBoss, IID_ITEXTMODEL_STORY);
  }

  text::StoryData data_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(TextModel, kTextModelImpl);

}  // namespace hs
