/*
 * Decides before a text command whether it may go ahead, and records the tags that the command is
 * about to destroy. The records go to the shared text update manager, where the post-process hook
 * picks them up once the text has changed. Read-only stories go straight to the host base without
 * any record. For other stories, refusal is tested before recording, so a refused edit leaves no
 * runs behind. A deletion also opens a depth level here that the post-process hook closes.
 */
#include "InDesignModel/ContentManager/CVyKelTextPreProcess.h"

#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/ContentManager/ZelTextEditChecks.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/UIDList.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/ObjectModel.h"
#include "host/text/ITextModel.h"

HS_REGISTER_IMPLEMENTATION(CVyKelTextPreProcess, kCVyKelTextPreProcessImpl);

CVyKelTextPreProcess::CVyKelTextPreProcess(hs::IPMUnknown* boss) : CTextCommandPreProcess(boss) {}

// Pasted editorial-item tags are compared with this id to tell the story's own from foreign ones.
hs::int32 CVyKelTextPreProcess::GetStoryEiId(const hs::UIDRef& story)
{
    const hs::UIDRef frame = GetStoryFirstFrame(story);
    return frame.GetUID() != hs::kInvalidUID ? KelPageItem(frame).GetStoredEiId() : 0;
}

std::shared_ptr<hs::WideString> CVyKelTextPreProcess::InsertPreProcess(hs::ITextModel* model, hs::int32 start,
                                                                       const std::shared_ptr<hs::WideString>& text,
                                                                       hs::ILanguage* language)
{
    const auto base = [&] { return CTextCommandPreProcess::InsertPreProcess(model, start, text, language); };
    return GuardEntryPoint("text hook: insert pre-process", text, [&] {
        // A refused insertion is answered with an empty string, so the command has nothing to
        // insert.
        if (!IsStoryReadOnly(model) && IsEditingRefused(model))
            return std::make_shared<hs::WideString>();
        return base();
    });
}

std::shared_ptr<hs::WideString> CVyKelTextPreProcess::ReplacePreProcess(hs::ITextModel* model, hs::int32& start,
                                                                        hs::int32& length,
                                                                        const std::shared_ptr<hs::WideString>& text,
                                                                        hs::ILanguage* language)
{
    const auto base = [&] { return CTextCommandPreProcess::ReplacePreProcess(model, start, length, text, language); };
    return GuardEntryPoint("text hook: replace pre-process", text, [&] {
        if (IsStoryReadOnly(model))
            return base();
        // Both results are needed: an empty string alone would turn the replacement into a
        // deletion of the selected text, so the length is set to 0 as well.
        if (IsEditingRefused(model)) {
            // Nothing is replaced: the selected text stays.
            length = 0;
            return std::make_shared<hs::WideString>();
        }
        // The runs have to be recorded now, because after the command the replaced text and its
        // tags are gone. The post-process hook works through them and then clears them.
        if (!IsSessionMerging() && IsStoryManaged(model) && !HasHostHold(model))
            VyKelTextUpdateManager::GetInstance().RecordReplacedRuns(
                hs::TextRange(hs::GetUIDRef(model), start, start + length));
        return base();
    });
}

hs::bool16 CVyKelTextPreProcess::DeletePreProcess(hs::ITextModel* model, hs::int32& start, hs::int32& length)
{
    const auto base = [&] { return CTextCommandPreProcess::DeletePreProcess(model, start, length); };
    return GuardEntryPoint("text hook: delete pre-process", hs::kFalse, [&] {
        if (IsStoryReadOnly(model))
            return base();
        // Comes before the merging and managed tests because the post-process hook calls EndDelete
        // without regard to them; moved below, the two calls would no longer pair up.
        VyKelTextUpdateManager::GetInstance().BeginDelete();
        if (IsSessionMerging() || !IsStoryManaged(model))
            return hs::bool16(hs::kFalse);
        return DeleteTaggedText(model, start, length);
    });
}

hs::bool16 CVyKelTextPreProcess::DeleteTaggedText(hs::ITextModel* model, hs::int32& start, hs::int32& length)
{
    const hs::UIDRef story = hs::GetUIDRef(model);
    if (IsEditingRefused(model)) {
        // Length 0 together with kTrue is how this method refuses; start stays as it was.
        length = 0;
        return hs::kTrue;
    }
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    hs::UIDList frames(story.GetDataBase());
    CollectTextRangeFrames(story, start, start + length, frames, 1, 1, 1, 0);
    // One frame that may not be modified refuses the whole deletion. Listeners are told about the
    // first such frame only, as the loop ends there.
    for (hs::int32 i = 0; i < frames.Length(); ++i) {
        if (CanModifyFrame(frames.GetRef(i), false))
            continue;
        length = 0;
        if (tagUtils)
            tagUtils->NotifyTaggedTextEdited(frames.GetRef(i));
        return hs::kTrue;
    }

    // A host hold skips just the recording; the refusals above still apply.
    if (!HasHostHold(model)) {
        VyKelTextUpdateManager& manager = VyKelTextUpdateManager::GetInstance();
        const hs::RangeData deleted(start, start + length);
        CVyKelTagIterator runs(hs::TextRange(story, deleted.Start(), deleted.End()));
        if (manager.GetDeleteDepth() > 1) {
            // A deletion inside another one: the nodes of its runs are cleared.
            while (runs.Next()) {
                if (!tagUtils)
                    continue;
                // The run's own node, not the others sharing its id.
                const hs::InterfacePtr<IVyKelDataTagTextAttr> tag = runs.GetTag();
                // Value 4 is taken only if the tag found really belongs to the run's node,
                // otherwise 0. The predicate below then limits the clearing to entries with that
                // same value.
                const hs::int32 place = tag && tag->GetValue1() == runs.GetNode() ? tag->GetValue4() : 0;
                VyKelTextUpdateManager::ClearNode(*tagUtils, story, runs.GetContentType(), runs.GetContentId(),
                                                  runs.GetNode(), [place](int other) { return other == place; });
            }
        } else {
            // Emptied first, so that a deletion touching no partial run does not leave the ranges
            // of an earlier one to be marked.
            manager.SetHeadRange(hs::RangeData());
            manager.SetTailRange(hs::RangeData());
            bool first = true;
            while (runs.Next()) {
                const hs::RangeData run = runs.GetRange();
                if (first) {
                    first = false;
                    // The first run decides what text typed next will get. If the deletion starts
                    // in untagged text, no tag is kept; otherwise the run's tag is saved with the
                    // deletion's start, the position that ApplySavedTag later compares.
                    if (deleted.Start() < run.Start()) {
                        manager.ClearSavedTag();
                    } else {
                        const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(QueryRunTag(model, run.Start()));
                        manager.SaveTag(tag.get(), story, deleted.Start());
                    }
                }
                // For a deletion of 10 to 20: run 12 to 15 disappears whole and is marked at once.
                // Run 5 to 12 leaves its head, 5 to 10. Run 18 to 25 leaves 5 characters that move
                // up to the deletion's start, so the tail is 10 to 10 + 25 - 20 = 15. Head and
                // tail are marked by the post-process hook, when the text has these positions.
                if (deleted.Start() <= run.Start() && run.End() <= deleted.End())
                    manager.MarkRangeChanged(hs::TextRange(story, run.Start(), run.End()));
                else if (run.Start() < deleted.Start())
                    manager.SetHeadRange(hs::RangeData(run.Start(), deleted.Start()));
                else if (deleted.End() < run.End())
                    manager.SetTailRange(
                        hs::RangeData(deleted.Start(), deleted.Start() + run.End() - deleted.End()));
            }
        }
    }
    // The host base comes last, after the runs were recorded from the unchanged start and length.
    return CTextCommandPreProcess::DeletePreProcess(model, start, length);
}
