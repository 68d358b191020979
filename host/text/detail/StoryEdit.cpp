/*
 * Records are made before the edit they describe, since the factories copy out of the story what
 * the edit is about to replace. Undo fetches the other state from the live story just before
 * overwriting it, so Redo has something to put back only once Undo has run. Both reach the story
 * through the text model of the UID they are given and do nothing when there is no such model.
 */
#include "host/text/detail/StoryEdit.h"

#include "host/database/DataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/ITextModel.h"

namespace hs::text {

std::unique_ptr<StoryEdit> StoryEdit::Text(const StoryData& story, int32 start, int32 length, int32 inserted) {
  if (story.Total() < kRecordedFrom) return nullptr;
  auto edit = std::make_unique<StoryEdit>();
  edit->text_ = true;
  edit->start_ = start;
  edit->inserted_ = inserted;
  if (length > 0) edit->before_ = story.Copy(start, length);
  return edit;
}

std::unique_ptr<StoryEdit> StoryEdit::Runs(const StoryData& story, const std::vector<bool>& strands, int32 start,
                                           int32 length) {
  if (story.Total() < kRecordedFrom) return nullptr;
  auto edit = std::make_unique<StoryEdit>();
  for (bool paragraph : strands) {
    Strand strand;
    strand.paragraph = paragraph;
    strand.start = start;
    int32 count = length;
    story.RunRange(paragraph, strand.start, count);
    strand.before = story.Strand(paragraph).Slice(strand.start, count);
    edit->strands_.push_back(std::move(strand));
  }
  return edit;
}

StoryData* StoryEdit::EditOf(DataBase& db, UID uid) {
  InterfacePtr<ITextModel> model(UIDRef(&db, uid), IID_ITEXTMODEL);
  return model ? &model->EditData() : nullptr;
}

void StoryEdit::Undo(DataBase& db, UID uid) {
  StoryData* story = EditOf(db, uid);
  if (!story) return;
  if (text_) {
    // With 5 units replaced by 2 at 100, this keeps [100, 102), erases those 2 and puts the 5
    // back; Redo erases the 5 and puts the 2 back.
    after_ = story->Copy(start_, inserted_);
    story->Erase(start_, inserted_);
    story->InsertFragment(start_, before_);
    return;
  }
  for (auto it = strands_.rbegin(); it != strands_.rend(); ++it) {
    // The strand's length is not stored; the lengths of the kept runs add up to it.
    int32 count = 0;
    for (const Run& run : it->before) count += run.length;
    it->after = story->Strand(it->paragraph).Slice(it->start, count);
    story->RestoreRuns(it->paragraph, it->start, it->before);
  }
}

void StoryEdit::Redo(DataBase& db, UID uid) {
  StoryData* story = EditOf(db, uid);
  if (!story) return;
  if (text_) {
    story->Erase(start_, static_cast<int32>(before_.units.size()));
    story->InsertFragment(start_, after_);
    return;
  }
  for (const Strand& strand : strands_) story->RestoreRuns(strand.paragraph, strand.start, strand.after);
}

}  // namespace hs::text
