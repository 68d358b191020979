#pragma once
// The undo record of one edit of a story's text (host-internal).

#include "host/database/RecordedEdit.h"
#include "host/text/detail/StoryData.h"

#include <memory>
#include <vector>

namespace hs::text {

// Keeps what an edit changes, not the whole story: for a change of text (an insertion, or a
// deletion or replacement that takes no owned item's anchor and no whole thread) the units and
// runs of the range before it; for a change of runs the runs of the changed range of each strand
// before it. Undo first keeps what the range holds then (for redo) and puts the earlier state
// back; the runs merge with their neighbours as after any edit, so the story comes back as it was,
// byte for byte.
//
// A short story is kept whole instead (the factories answer null): one copy of it costs less than
// the records of the many small edits a step may make (a content update writes a paragraph at a
// time), and the step then records none of its further edits.
class StoryEdit final : public RecordedEdit {
public:
  // Stories of fewer units are kept whole.
  static constexpr int32 kRecordedFrom = 4096;

  // The units [start, start + length) are about to give way to inserted units of the count.
  static std::unique_ptr<StoryEdit> Text(const StoryData& story, int32 start, int32 length, int32 inserted);
  // The runs of the strands (false: characters, true: paragraphs) over the range are about to
  // change (the paragraph strand's range widened as StoryData::ChangeRuns widens it).
  static std::unique_ptr<StoryEdit> Runs(const StoryData& story, const std::vector<bool>& strands, int32 start,
                                         int32 length);

  void Undo(DataBase& db, UID uid) override;
  void Redo(DataBase& db, UID uid) override;

private:
  struct Strand {
    bool paragraph = false;
    int32 start = 0;
    std::vector<Run> before;
    std::vector<Run> after;
  };

  static StoryData* EditOf(DataBase& db, UID uid);

  bool text_ = false;
  int32 start_ = 0;
  int32 inserted_ = 0;
  Fragment before_;
  Fragment after_;
  std::vector<Strand> strands_;
};

}  // namespace hs::text
