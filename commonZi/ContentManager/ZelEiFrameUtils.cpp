/*
 * Works out which frames belong together and which editorial item (EI) they carry, and tests or
 * changes that assignment. KelPageItem answers what a frame stores, KelDocument what is checked
 * out and which EIs lie on a page. The functions on the selection reach the host's suites through
 * ActiveSelection and do nothing when it is null. CanModifyFrame rests on IsFrameCheckedOut for
 * the frames a story carries. No state is kept between calls.
 */
#include "commonZi/ContentManager/ZelEiFrameUtils.h"

#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/VyZiItemData.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/IActiveContext.h"
#include "host/session/ISession.h"
#include "host/text/ITextModel.h"

#include <algorithm>
#include <set>

namespace {

// The first frame of the work list that is the same host object as the frame is removed.
void RemoveFromWorkList(std::vector<KelPageItem>& work, const ZiPageItem& frame)
{
    if (const auto found = FindPageItem(work, frame); found != work.end())
        work.erase(found);
}

// A frame appended to the output leaves the work list.
void Take(const KelPageItem& frame, std::vector<KelPageItem>& work, std::vector<KelPageItem>& output)
{
    output.push_back(frame);
    RemoveFromWorkList(work, frame);
}

// The frames anchored in the story the frame shows follow it once per story, with the flag.
void HandleStory(const KelPageItem& frame, std::vector<hs::UIDRef>& stories, std::vector<KelPageItem>& work,
                 std::vector<KelPageItem>& output, int includeTableFrames)
{
    const hs::UIDRef story = GetFrameStoryRef(frame.GetUIDRef());
    if (story.IsNull() || std::find(stories.begin(), stories.end(), story) != stories.end())
        return;
    stories.push_back(story);
    if (includeTableFrames != 1)
        return;
    hs::UIDList anchored(story.GetDataBase());
    CollectStoryFrames(story, anchored, 1, 1, 0, 0);
    for (int i = 0; i < anchored.Length(); ++i)
        Take(KelPageItem(anchored.GetRef(i)), work, output);
}

// The source of the id, eiOf, is the one difference between the two public variants. Ids 0, 7, 7
// give 7; ids 7, 0, 9 give -1, and frames after the 9 are not looked at. Since 0 is skipped,
// common can use it to mean that no EI has been seen yet.
template <class EiOf>
int CommonEi(const hs::UIDList& frames, int& eiType, EiOf eiOf)
{
    int common = 0;
    for (int i = 0; i < frames.Length(); ++i)
    {
        const KelPageItem frame(frames.GetRef(i));
        const int id = eiOf(frame);
        if (id == 0)
            continue;
        if (common != 0 && id != common)
        {
            // The type taken from an earlier frame is withdrawn, or the caller would see it beside
            // the answer -1.
            eiType = 0;
            return -1;
        }
        common = id;
        eiType = frame.GetEiType();
    }
    return common;
}

// The active context's selection manager, on which the selection's suites are asked; null without
// an active context.
hs::IPMUnknown* ActiveSelection()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    hs::IActiveContext* context = session != nullptr ? session->GetActiveContext() : nullptr;
    return context != nullptr ? context->GetContextSelection() : nullptr;
}

}  // namespace

// Handles the first frame of the work list until none is left, moving its whole thread to the
// output and off the list. For input A1, B, A2 with A1 and A2 threaded and B alone, the first
// round outputs A1 and A2 and leaves B, so the result is A1, A2, B.
void ExpandFrameList(const std::vector<KelPageItem>& input, std::vector<KelPageItem>& output, int includeTableFrames)
{
    std::vector<KelPageItem> work(input);
    std::vector<hs::UIDRef> stories;
    while (!work.empty())
    {
        // A copy, not a reference: the erasures below remove the element it came from.
        const KelPageItem frame = work.front();
        std::vector<KelPageItem> thread;
        frame.GetThreadFrames(thread);
        if (thread.empty())
        {
            output.push_back(frame);
            work.erase(work.begin());
            HandleStory(frame, stories, work, output, includeTableFrames);
            continue;
        }
        for (const KelPageItem& threadFrame : thread)
        {
            Take(threadFrame, work, output);
            HandleStory(threadFrame, stories, work, output, includeTableFrames);
        }
        // A thread that does not list the frame itself must not hold the walk forever.
        RemoveFromWorkList(work, frame);
    }
}

int GetCommonEi(const hs::UIDList& frames, int& eiType)
{
    return CommonEi(frames, eiType, [](const KelPageItem& frame) { return frame.GetEiId(); });
}

int GetCommonStoredEi(const hs::UIDList& frames, int& eiType)
{
    return CommonEi(frames, eiType, [](const KelPageItem& frame) { return frame.GetStoredEiId(); });
}

// Page and EI are searched independently and may come from different frames: with frames on pages
// 5 and 3 whose EIs are 12 and 8, the answer is page 3 and EI 12.
void GetFirstPageInfo(const hs::UIDList& frames, int& pageId, int& eiId, std::wstring& pageString)
{
    pageId = 0;
    eiId = 0;
    pageString.clear();
    int lowest = 0;
    for (int i = 0; i < frames.Length(); ++i)
    {
        const KelPageItem frame(frames.GetRef(i));
        if (eiId == 0)
            eiId = frame.GetEiId();
        KelPage page;
        if (!frame.GetPage(page) || !page.IsValid())
            continue;
        const int number = page.GetPageNumber();
        // Zero means no page found yet; the strict comparison keeps the earlier frame's page when
        // numbers are equal.
        if (lowest == 0 || number < lowest)
        {
            lowest = number;
            pageId = page.GetPageId();
            pageString = page.GetPageString();
        }
    }
}

// Expects an empty list: the text suite is asked when the list is still empty after the item
// suite, so frames left in it by the caller would suppress that fallback.
void GetSelectedFrames(hs::UIDList& frames)
{
    hs::IPMUnknown* selection = ActiveSelection();
    if (selection == nullptr)
        return;
    // The suites' dispatch may leave the global error of an empty selection behind: it must not
    // block the commands that follow.
    const hs::ErrorCode before = hs::ErrorUtils::PMGetGlobalErrorCode();
    if (const hs::InterfacePtr<IKelItemSuite> items(selection, IKelItemSuite::kDefaultIID);
        items && items->IsSelectionEmpty() == 0)
        items->GetSelectedItems(frames);
    if (frames.IsEmpty())
    {
        if (const hs::InterfacePtr<IVyKelTextSuite> text(selection, IVyKelTextSuite::kDefaultIID); text)
        {
            hs::UIDRef frame;
            text->GetSelectionFrames(frame);
            if (!frame.IsNull())
                frames = hs::UIDList(frame);
        }
    }
    // An error already pending on entry is left alone, since it belongs to earlier work; one
    // raised in between is cleared.
    if (before == hs::kSuccess && hs::ErrorUtils::PMGetGlobalErrorCode() != hs::kSuccess)
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
}

// The choice depends on which suite the selection offers: the item suite is reached when no text
// suite can be had.
void UnassignSelection()
{
    hs::IPMUnknown* selection = ActiveSelection();
    if (selection == nullptr)
        return;
    if (const hs::InterfacePtr<IVyKelTextSuite> text(selection, IVyKelTextSuite::kDefaultIID); text)
        text->CheckSelectionTagRuns();
    else if (const hs::InterfacePtr<IKelItemSuite> items(selection, IKelItemSuite::kDefaultIID); items)
        items->UnassignSelectedItem();
}

// The selection supplies the suite, while the frames come from the argument. A missing item suite
// skips the unassignment but not the tag removal of a text frame.
void UntagFrames(const std::vector<KelPageItem>& frames)
{
    hs::IPMUnknown* selection = ActiveSelection();
    if (selection == nullptr)
        return;
    for (const KelPageItem& frame : frames)
    {
        if (const hs::InterfacePtr<IKelItemSuite> items(selection, IKelItemSuite::kDefaultIID); items)
            items->UnassignItem(frame.GetUIDRef());
        if (!frame.IsTextFrame())
            continue;
        if (const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils()); tagUtils)
            tagUtils->RemoveTagsFromTable(frame.GetUIDRef());
    }
}

void SetFramesEi(const hs::UIDList& frames, int /*unused*/, int eiType, int eiId)
{
    for (int i = 0; i < frames.Length(); ++i)
    {
        VyZiItemData record{ZiPageItem(frames.GetRef(i))};
        record.SetEiId(eiId);
        record.SetEiType(eiType);
    }
}

// With the content mark set and the layout mark clear, the answer is true without withLayout and
// false with it.
bool IsFrameCheckedOut(const hs::UIDRef& frame, bool withLayout)
{
    const KelPageItem item(frame);
    const int stored = item.GetStoredEiId();
    if (item.GetEiType() == 1 || stored == 0)
        return true;
    const KelDocument document(item.GetDocumentUIDRef());
    // Starting at false makes a lookup that fills nothing in count as not checked out.
    bool content = false;
    document.IsEiContentCheckedOut(stored, content);
    if (!withLayout)
        return content;
    bool layout = false;
    document.IsEiLayoutCheckedOut(stored, layout);
    return layout && content;
}

// The order of the tests matters: an anchored text frame is answered by its own EI and its story
// is not examined. For other text frames one carried frame that is not checked out is enough to
// refuse; a story carrying none gives true.
bool CanModifyFrame(const hs::UIDRef& frame, bool withLayout)
{
    const KelPageItem item(frame);
    if (item.IsAnchored())
        return IsFrameCheckedOut(frame, withLayout);
    if (!item.IsTextFrame())
        return true;
    const hs::UIDRef story = GetFrameStoryRef(frame);
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    if (!model)
        return true;
    hs::UIDList carried(story.GetDataBase());
    CollectTextRangeFrames(story, 0, model->TotalLength(), carried, 1, 1, 1, 0);
    for (int i = 0; i < carried.Length(); ++i)
    {
        if (!IsFrameCheckedOut(carried.GetRef(i), withLayout))
            return false;
    }
    return true;
}

// The ordinal comes from a count, not from existing names. If the page records three EIs and two
// have the wanted type, base name News and page string 12 give News_3_p12.
std::wstring MakeDefaultEiName(const hs::UIDRef& document, const std::wstring& baseName, int eiType, int pageId,
                               const std::wstring& pageString)
{
    const KelDocument kelDocument(document);
    std::set<int> eis;
    kelDocument.GetEisOnPages({pageId}, eis, false);
    const auto sameType = std::count_if(eis.begin(), eis.end(),
                                        [&](int ei) { return kelDocument.GetEiType(ei) == eiType; });
    return FormatEiName(baseName, static_cast<int>(sameType) + 1, pageString);
}

std::wstring FormatEiName(const std::wstring& baseName, int ordinal, const std::wstring& pageString)
{
    return baseName + L"_" + std::to_wstring(ordinal) + L"_p" + pageString;
}
