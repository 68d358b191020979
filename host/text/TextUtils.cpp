// The text utilities (0x28A) and the story list of a document (0x238).

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/DataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/ObjectModel.h"
#include "host/selection/SelectionFrames.h"
#include "host/text/IFrameList.h"
#include "host/text/IStoryList.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextUtils.h"
#include "host/text/detail/Composer.h"
#include "host/text/detail/StoryData.h"
#include "host/textattrs/detail/TextFormatUtils.h"

namespace hs {

namespace {

// Mostly a thin front: selection frames, font names and list numbers are passed straight to free
// functions, and the object itself holds no state.
class TextUtils final : public CPMUnknown<ITextUtils> {
public:
  explicit TextUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  std::vector<OwnedItemInfo> CollectOwnedItems(const ITextModel* model, int32 start, int32 length) const override {
    std::vector<OwnedItemInfo> out;
    // A null model gives an empty list, the same answer as a range without owned items.
    if (!model) return out;
    for (const text::OwnedItem& item : model->GetData().OwnedItems()) {
      // Comparing the distance from start, not start + length, avoids overflowing that sum when
      // length is very large. With start 10 and length 5, positions 10 to 14 are taken and 15 is
      // not; a length of 0 takes none.
      if (item.position >= start && item.position - start < length) out.push_back({item.position, item.uid, item.itemClass});
    }
    return out;
  }

  ICommand* MakeThreadWithTextCmd(const UIDRef& first, const UIDRef& second) const override {
    // The list made below takes its database from the first item and only a bare UID from the
    // second, so a UID of another database would name the wrong object.
    if (first.GetDataBase() != second.GetDataBase()) return nullptr;
    ICommand* command = CmdUtils::CreateCommand(kThreadWithTextCmdBoss);
    if (!command) return nullptr;
    UIDList items(first);
    items.Append(second.GetUID());
    // Order matters to the receiver: first is item 0 and second is item 1. The command is returned
    // without being run.
    command->SetItemList(items);
    return command;
  }

  void CollectSelectionFrames(const ITextTarget* target, UIDList* frames) const override {
    selection::CollectSelectionFrames(target, frames);
  }

  bool16 GetFontNames(const IPMUnknown* familyAttribute, const IPMUnknown* styleAttribute, IDataBase* db, bool16,
                      PMString* family, PMString* style) const override {
    return textattrs::GetFontNames(familyAttribute, styleAttribute, db, family, style);
  }

  bool16 GetListNumber(ITextScanner* scanner, int32 position, PMString* text, int32* count) const override {
    return textattrs::GetListNumber(scanner, position, text, count);
  }

  bool16 IsOverset(IFrameList* frameList) const override {
    return frameList && frameList->GetComposition().Overset() > 0 ? kTrue : kFalse;
  }
};

// The document's stories in UID order. Callers walk them by index (count, then each one), so the
// list is kept until the database changes, instead of being collected again for every story.
class StoryList final : public CPMUnknown<IStoryList> {
public:
  explicit StoryList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetUserAccessibleStoryCount() const override { return static_cast<int32>(Stories().size()); }
  UID GetNthUserAccessibleStoryUID(int32 n) const override {
    const std::vector<UID>& stories = Stories();
    // An index past the end answers kInvalidUID, which also covers a caller whose count was taken
    // before a story went away.
    return n >= 0 && n < static_cast<int32>(stories.size()) ? stories[static_cast<std::size_t>(n)] : kInvalidUID;
  }

private:
  // The reference points at the member vector, so its contents may be replaced by the next call;
  // use it at once and do not hold it across database changes.
  const std::vector<UID>& Stories() const {
    auto* db = static_cast<DataBase*>(GetDataBase());
    if (!db) {
      stories_.clear();
      // Forgetting the list here makes the next call with a database collect afresh.
      kept_ = false;
      return stories_;
    }
    // kept_ is needed beside the count, because keptAt_ starts at 0 and a database could report 0
    // too. Any change of the count, whether or not it concerns stories, causes a new collection.
    if (!kept_ || keptAt_ != db->GetChangeCount()) {
      stories_ = db->GetUIDsOfClass(kTextStoryBoss);
      keptAt_ = db->GetChangeCount();
      kept_ = true;
    }
    return stories_;
  }

  // Mutable because the const getters fill the list on demand.
  mutable std::vector<UID> stories_;
  mutable uint64 keptAt_ = 0;
  mutable bool kept_ = false;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TextUtils, kTextUtilsImpl);
HS_REGISTER_IMPLEMENTATION(StoryList, kStoryListImpl);

}  // namespace hs
