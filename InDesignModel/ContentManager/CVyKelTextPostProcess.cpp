/*
 * Repairs the tags of text that a command has just inserted, pasted or replaced, and reports the
 * changed ranges. It relies on state that the pre-process hook left in the shared text update
 * manager: the saved tag, the head and tail ranges, the replaced runs and the deletion depth. New
 * text is first matched against the saved tag, then against its neighbours, and pasted text is
 * searched for duplicates only if both fail. Each hook does its tag work inside a guard and then
 * calls the host base.
 */
#include "InDesignModel/ContentManager/CVyKelTextPostProcess.h"

#include "InDesignModel/ContentManager/CVyKelTextPreProcess.h"
#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/ContentManager/ZelTextEditChecks.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ContentManager/ZelInsPointIterator.h"
#include "commonZi/KelTagInfo.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/ObjectModel.h"
#include "host/text/IStoryList.h"
#include "host/text/ITextModel.h"

HS_REGISTER_IMPLEMENTATION(CVyKelTextPostProcess, kCVyKelTextPostProcessImpl);

namespace {

void MarkChanged(const hs::ITextModel* model, hs::int32 start, hs::int32 end)
{
    VyKelTextUpdateManager::GetInstance().MarkRangeChanged(hs::TextRange(hs::GetUIDRef(model), start, end));
}

// Removes the insertion points of [start, end) of the story.
void RemoveInsertionPoints(const hs::UIDRef& story, hs::int32 start, hs::int32 end)
{
    // A new iterator is made for each removal, since the text has become one character shorter.
    // With two points in 10 to 15 the end drops to 13, and the third search finds nothing and
    // stops. A failed removal stops too, so the loop cannot spin on one point.
    while (start < end) {
        ZelInsPointIterator points(hs::TextRange(story, start, end));
        if (!points.Next(false) || !points.RemoveCurrent())
            return;
        --end;
    }
}

bool SameTag(const KelTagInfo& tag, const CVyKelTagIterator& run)
{
    return tag.GetObjectType() == run.GetContentType() && tag.GetObjectId() == run.GetContentId() &&
           tag.GetIndex() == run.GetNode();
}

} // namespace

CVyKelTextPostProcess::CVyKelTextPostProcess(hs::IPMUnknown* boss) : CTextCommandPostProcess(boss) {}

void CVyKelTextPostProcess::InsertPostProcess(hs::ITextModel* model, hs::int32 position,
                                              const std::shared_ptr<hs::WideString>& text, hs::ILanguage* language)
{
    GuardEntryPoint("text hook: insert post-process", [&] {
        // These returns leave only the guarded block; the host base below still runs.
        if (IsStoryReadOnly(model) || IsSessionMerging() || !IsStoryManaged(model) || HasHostHold(model))
            return;
        const hs::int32 length = text ? text->CharCount() : 0;
        // The saved tag wins, and the neighbours are asked only when it does not match. The tag is
        // applied even with XML update off; just the marking depends on that setting.
        if ((ApplySavedTag(model, position, length) || ContinueTag(model, position, length)) && IsXmlUpdateEnabled())
            MarkChanged(model, position, position + length);
    });
    CTextCommandPostProcess::InsertPostProcess(model, position, text, language);
}

void CVyKelTextPostProcess::DeletePostProcess(hs::ITextModel* model, hs::int32 start, hs::int32 length)
{
    // Kept outside the guarded block because the closing step below needs it.
    bool readOnly = false;
    GuardEntryPoint("text hook: delete post-process", [&] {
        readOnly = IsStoryReadOnly(model);
        if (readOnly || !IsXmlUpdateEnabled() || IsSessionMerging() || !IsStoryManaged(model))
            return;
        const VyKelTextUpdateManager& manager = VyKelTextUpdateManager::GetInstance();
        // Head and tail were recorded for the outermost deletion, so a nested one must not mark
        // them.
        if (manager.GetDeleteDepth() >= 2)
            return;
        // The pre-process hook computed both ranges for the text as it stands after the deletion,
        // so they can be used here without a shift.
        for (const hs::RangeData& range : {manager.GetHeadRange(), manager.GetTailRange()})
            if (!range.IsEmpty())
                MarkChanged(model, range.Start(), range.End());
    });
    CTextCommandPostProcess::DeletePostProcess(model, start, length);
    // Pairs with BeginDelete, which the pre-process hook calls for each story that is not
    // read-only, merging and unmanaged ones included. Skipping it on one of the early returns
    // above would leave the depth too high and make later deletions look nested.
    if (!readOnly)
        VyKelTextUpdateManager::GetInstance().EndDelete();
}

void CVyKelTextPostProcess::PastePostProcess(hs::ITextModel* model, hs::int32 position, const hs::PasteData* data,
                                             hs::int32 count)
{
    GuardEntryPoint("text hook: paste post-process", [&] {
        if (IsStoryReadOnly(model) || IsSessionMerging())
            return;
        const hs::UIDRef story = hs::GetUIDRef(model);
        // In an unmanaged story the pasted tags have no meaning, so each tagged run in the pasted
        // range loses its tag and nothing is marked.
        if (!IsStoryManaged(model)) {
            if (HasHostHold(model))
                return;
            CVyKelTagIterator runs(hs::TextRange(story, position, position + count));
            while (runs.Next())
                runs.RemoveCurrentTag();
            return;
        }
        // The order matters: a saved or continued tag is applied over the whole pasted range, so
        // the pasted tags are examined only when neither applies.
        if ((ApplySavedTag(model, position, count) || ContinueTag(model, position, count) ||
             CleanPastedTags(model, position, count)) &&
            IsXmlUpdateEnabled())
            MarkChanged(model, position, position + count);
    });
    CTextCommandPostProcess::PastePostProcess(model, position, data, count);
}

void CVyKelTextPostProcess::ReplacePostProcess(
    hs::ITextModel* model, const std::shared_ptr<const std::vector<hs::SingleReplacement>>& replacements)
{
    VyKelTextUpdateManager& manager = VyKelTextUpdateManager::GetInstance();
    GuardEntryPoint("text hook: replace post-process", [&] {
        if (!replacements || IsStoryReadOnly(model) || IsSessionMerging() || !IsStoryManaged(model) ||
            HasHostHold(model))
            return;
        // Walks the list from its back and sums the length differences, so each start is moved by
        // the replacements already handled. With start 10 (5 characters become 8) at the back and
        // start 30 before it, the second is handled with shift 3, at 33.
        hs::int32 shift = 0;
        for (auto replacement = replacements->rbegin(); replacement != replacements->rend(); ++replacement) {
            const hs::int32 start = replacement->start;
            const hs::int32 newLength = replacement->newLength;
            if (manager.ProcessReplacedRuns(model, start + newLength, start + replacement->replacedLength, shift,
                                            start))
                ApplySavedTag(model, shift + start, newLength);
            shift += newLength - replacement->replacedLength;
        }
    });
    // Outside the guard, so the records are dropped even after an early return or a failure and
    // cannot affect the next command.
    manager.ClearReplacedRuns();
    manager.ClearSavedTag();
    CTextCommandPostProcess::ReplacePostProcess(model, replacements);
}

bool CVyKelTextPostProcess::ApplySavedTag(hs::ITextModel* model, hs::int32 position, hs::int32 length)
{
    hs::UIDRef story;
    hs::int32 savedPosition = 0;
    IVyKelDataTagTextAttr* tag = VyKelTextUpdateManager::GetInstance().GetSavedTag(story, savedPosition);
    // The tag fits only text that arrives exactly where the deletion began, in the same story.
    if (tag == nullptr || story != hs::GetUIDRef(model) || savedPosition != position)
        return false;
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (tagUtils) {
        hs::int32 start = position;
        (void)tagUtils->ApplyTagAttribute(model, start, length, tag);
    }
    // True means that a saved tag matched, even if applying it failed or the utilities were
    // missing; the caller then does not try the neighbours.
    return true;
}

bool CVyKelTextPostProcess::ContinueTag(hs::ITextModel* model, hs::int32 position, hs::int32 length)
{
    if (position < 1)
        return false;
    const hs::InterfacePtr<IVyKelDataTagTextAttr> before(QueryRunTag(model, position - 1));
    if (!before)
        return false;
    hs::InterfacePtr<IVyKelDataTagTextAttr> after;
    // For 3 characters inserted at 10, the neighbours are the characters at 9 and 13. At the end
    // of the story there is no run after, and only the continue tag setting can extend the tag.
    if (position + length < model->TotalLength())
        after.reset(QueryRunTag(model, position + length));
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (!tagUtils)
        return false;
    // Equal tags on both sides mean the text landed inside tagged content, which keeps its tag
    // whatever the setting says.
    if (!(after && after->IsEqual(before.get())) && !tagUtils->IsContinueTag())
        return false;
    hs::int32 start = position;
    (void)tagUtils->ApplyTagAttribute(model, start, length, before.get());
    return true;
}

bool CVyKelTextPostProcess::CleanPastedTags(hs::ITextModel* model, hs::int32 position, hs::int32 length)
{
    const hs::UIDRef story = hs::GetUIDRef(model);
    const hs::int32 storyEi = CVyKelTextPreProcess::GetStoryEiId(story);
    std::vector<KelTagInfo> kept;
    std::vector<hs::RangeData> keptRanges;
    bool removed = false;
    CVyKelTagIterator runs(hs::TextRange(story, position, position + length));
    while (runs.Next()) {
        // Kept are the tags of the story's own editorial item and those of other object types,
        // whatever their id. Both lists grow together, so one index names a tag and its range.
        if (runs.GetContentType() != kSObjectTypeEditorialItem || runs.GetContentId() == storyEi) {
            KelTagInfo info;
            info.SetObjectId(runs.GetContentId());
            info.SetIndex(runs.GetNode());
            info.SetObjectType(runs.GetContentType());
            kept.push_back(info);
            keptRanges.push_back(runs.GetRange());
            continue;
        }
        runs.RemoveCurrentTag();
        removed = true;
    }
    bool answer = false;
    if (!kept.empty()) {
        const std::vector<bool> found = FindDuplicateTags(story, position, position + length, kept);
        const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (!found[i] || !tagUtils)
                continue;
            hs::int32 start = keptRanges[i].Start();
            (void)tagUtils->RemoveTagAttribute(model, start, keptRanges[i].Length());
            removed = true;
        }
        // Set as soon as there were tags to look for, even if they were all removed as duplicates.
        answer = true;
    }
    // Must come last: removing a point shortens the text, and the kept ranges used above would no
    // longer fit.
    if (removed)
        RemoveInsertionPoints(story, position, position + length);
    return answer;
}

std::vector<bool> CVyKelTextPostProcess::FindDuplicateTags(const hs::UIDRef& story, hs::int32 start, hs::int32 end,
                                                           const std::vector<KelTagInfo>& tags)
{
    std::vector<bool> marks(tags.size(), false);
    // Counts the tags not yet marked, so that the search through the document's stories ends once
    // it reaches zero.
    std::size_t left = tags.size();
    hs::IDataBase* db = story.GetDataBase();
    const hs::InterfacePtr<hs::ITextModel> own(story, hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<hs::IStoryList> stories(GetStoryDocument(own.get()), hs::IID_ISTORYLIST);
    // Without the story list nothing is marked, and the caller keeps the tags.
    if (!stories)
        return marks;
    for (hs::int32 s = 0; s < stories->GetUserAccessibleStoryCount() && left > 0; ++s) {
        const hs::UIDRef other(db, stories->GetNthUserAccessibleStoryUID(s));
        const hs::InterfacePtr<hs::ITextModel> model(other, hs::IID_ITEXTMODEL);
        if (!model)
            continue;
        CVyKelTagIterator runs(hs::TextRange(other, 0, model->TotalLength()));
        while (left > 0 && runs.Next()) {
            const hs::RangeData run = runs.GetRange();
            // Runs wholly inside the pasted range are the tags being checked and would match
            // themselves. A run that crosses its edge is compared: for range 10 to 20, a run 12 to
            // 15 is skipped and a run 8 to 12 is not.
            if (other == story && start <= run.Start() && run.End() <= end)
                continue;
            for (std::size_t i = 0; i < tags.size(); ++i) {
                if (marks[i] || !SameTag(tags[i], runs))
                    continue;
                marks[i] = true;
                --left;
                break;
            }
        }
    }
    return marks;
}
