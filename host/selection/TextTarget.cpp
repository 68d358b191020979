// The text of a text selection (0x27E) and the host's text selection suite (0x1D30F).

#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ISelectionData.h"
#include "host/selection/ITextSelectionSuite.h"
#include "host/selection/ITextTarget.h"
#include "host/text/ITextModel.h"

namespace hs {

namespace {

// The text selection the concrete selection stands for; kNone once it is not a text selection.
SelectionState TextSelectionState(const IPMUnknown* concrete, IDataBase** db) {
  // Shared by the text target's methods; nothing is cached, so each call sees the current
  // selection.
  InterfacePtr<ISelectionOwner> owner(concrete, IID_ISELECTIONOWNER);
  ISelectionData* data = owner ? owner->GetOwner() : nullptr;
  // Returns before db is written, so the caller's null stays. Callers must check the kind before
  // they use the database.
  if (!data) return SelectionState();
  *db = data->GetDataBase();
  const SelectionState state = selection::GetState(*db);
  // A default state stands in for a layout selection, so its items never reach the text target.
  return state.kind == SelectionState::Kind::kText ? state : SelectionState();
}

class TextTarget final : public CPMUnknown<ITextTarget> {
public:
  explicit TextTarget(IPMUnknown* boss) : CPMUnknown(boss) {}

  ITextModel* QueryTextModel() const override {
    const UIDRef story = GetTextModelRef();
    // Only a missing text selection is caught here; whether the story can still be instantiated is
    // decided by the call itself.
    return story.IsNull() ? nullptr : static_cast<ITextModel*>(InstantiateInterface(story, IID_ITEXTMODEL));
  }

  // Names the story without checking that it is live or that the range fits; IsValid does both.
  UIDRef GetTextModelRef() const override {
    IDataBase* db = nullptr;
    const SelectionState state = TextSelectionState(this, &db);
    return state.kind == SelectionState::Kind::kText ? UIDRef(db, state.story) : UIDRef();
  }

  // Gives 0 without a text selection, the same as for a caret at the start of a story, so callers
  // need IsValid to tell them apart.
  int32 GetStart() const override {
    IDataBase* db = nullptr;
    return TextSelectionState(this, &db).start;
  }

  int32 GetEnd() const override {
    IDataBase* db = nullptr;
    return TextSelectionState(this, &db).end;
  }

  // The range is checked against the story's present length, since the text may have become
  // shorter after the selection was set.
  bool16 IsValid() const override {
    IDataBase* db = nullptr;
    const SelectionState state = TextSelectionState(this, &db);
    if (state.kind != SelectionState::Kind::kText) return kFalse;
    InterfacePtr<ITextModel> model(UIDRef(db, state.story), IID_ITEXTMODEL);
    return model && 0 <= state.start && state.start <= state.end && state.end <= model->TotalLength() ? kTrue : kFalse;
  }
};

class TextSelectionSuite final : public CPMUnknown<ITextSelectionSuite> {
public:
  explicit TextSelectionSuite(IPMUnknown* boss) : CPMUnknown(boss) {}

  ErrorCode SetTextSelection(const UIDRef& story, int32 start, int32 end) override {
    IDataBase* db = story.GetDataBase();
    // The database is tested first because a null reference has none to ask about the UID.
    if (!db || !db->IsValidUID(story.GetUID())) return kFailure;
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    // The end may equal the length: in a story of length 12, a caret at 12 is accepted and the
    // range 12 to 13 fails. All checks come before the state is touched, so a failure leaves the
    // old selection in place.
    if (!model || start < 0 || start > end || end > model->TotalLength()) return kFailure;
    // The story's own database decides which document's selection changes, not the boss this suite
    // sits on.
    selection::SetState(db, SelectionState::Text(story.GetUID(), start, end));
    return kSuccess;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TextTarget, kTextTargetImpl);
HS_REGISTER_IMPLEMENTATION(TextSelectionSuite, kTextSelectionSuiteImpl);

}  // namespace hs
