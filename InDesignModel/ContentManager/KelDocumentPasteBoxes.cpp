// Pasting the boxes of source pages onto consecutive pages of a document, with the new EIs that
// come with them registered on the server.

#include "commonZi/KelDocument.h"

#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/ContentManager/ZelInsPointIterator.h"
#include "commonZi/KelTagFrames.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZelMergingScope.h"
#include "commonZi/ZiItemTraversal.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCRegisterDocBoxes.h"
#include "soap/Commands/SDArrayInfoEI.h"
#include "soap/Commands/SDCreateEI.h"
#include "soap/Commands/SDInfoEI.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <tuple>
#include <utility>

namespace {


std::vector<KelPage> SortedByOrder(std::vector<KelPage> pages)
{
    std::stable_sort(pages.begin(), pages.end(),
                     [](const KelPage& a, const KelPage& b) { return a.GetOrder() < b.GetOrder(); });
    return pages;
}

bool IsListed(const std::vector<KelPageItem>& items, const ZiPageItem& item)
{
    return std::any_of(items.begin(), items.end(), [&](const KelPageItem& listed) { return listed.IsSame(item); });
}

// A frame that is registered as (part of) a new EI: a stored EI id and an EI type above 100.
bool PastesAsNewEi(const KelPageItem& frame)
{
    return frame.GetStoredEiId() != 0 && frame.GetEiType() > kHighestPageEiType;
}

void DropPreviewName(KelPageItem& frame)
{
    if (!frame.GetPreviewName().empty())
        frame.SetPreviewName(std::wstring());
}

// The copies of each new EI, by the EI id the frames store, and the registration rows in the order
// the groups were opened: (EI id, page id of its first frame).
class PastedEiGroups
{
public:
    bool Contains(std::int32_t eiId, const KelPageItem& frame) const
    {
        const auto group = groups_.find(eiId);
        return group != groups_.end() && IsListed(group->second, frame);
    }
    void Add(std::int32_t eiId, const KelPageItem& frame, std::int32_t pageId)
    {
        auto [group, opened] = groups_.try_emplace(eiId);
        if (opened)
            rows_.emplace_back(eiId, pageId);
        group->second.push_back(frame);
    }
    const std::map<std::int32_t, std::vector<KelPageItem>>& Groups() const { return groups_; }
    const std::vector<std::pair<std::int32_t, std::int32_t>>& Rows() const { return rows_; }

private:
    std::map<std::int32_t, std::vector<KelPageItem>> groups_;
    std::vector<std::pair<std::int32_t, std::int32_t>> rows_;
};

hs::UIDList ToUIDList(const std::vector<KelPageItem>& frames)
{
    hs::UIDList list(frames.empty() ? nullptr : frames.front().GetUIDRef().GetDataBase());
    for (const KelPageItem& frame : frames)
        list.Append(frame.GetUIDRef().GetUID());
    return list;
}

// What the paste registers for one copy (already given its new box id): the copy's EI group, the
// new EIs among its members or the frames of its story's tables.
void GroupPastedCopy(KelPageItem& copy, PastedEiGroups& groups)
{
    KelPage page;
    copy.GetPage(page);
    const std::int32_t pageId = page.GetPageId();
    if (!PastesAsNewEi(copy))
        return;
    const std::int32_t eiId = copy.GetStoredEiId();
    groups.Add(eiId, copy, pageId);
    if (copy.IsGroup()) {
        std::vector<ZiPageItem> children;
        copy.GetChildren(children, true);
        for (const ZiPageItem& child : children) {
            KelPageItem member(child);
            if (!PastesAsNewEi(member) || groups.Contains(eiId, member))
                continue;
            member.AssignNewBoxId();
            groups.Add(eiId, member, pageId);
            DropPreviewName(member);
        }
    } else {
        DropPreviewName(copy);
    }
    const hs::UIDRef story = GetFrameStoryRef(copy.GetUIDRef());
    if (story.IsNull())
        return;
    hs::UIDList tableFrames(story.GetDataBase());
    CollectStoryFrames(story, tableFrames, 1, 1, 0, 1);
    for (hs::int32 i = 0; i < tableFrames.Length(); ++i) {
        KelPageItem frame(tableFrames.GetRef(i));
        if (!PastesAsNewEi(frame))
            continue;
        const std::int32_t frameEi = frame.GetStoredEiId();
        if (groups.Contains(eiId, frame) || groups.Contains(frameEi, frame))
            continue;
        frame.AssignNewBoxId();
        groups.Add(frameEi, frame, pageId);
        DropPreviewName(frame);
    }
}

}  // namespace

void KelDocument::PasteBoxes(const std::vector<KelPage>& sourcePages, std::int32_t targetPageId,
                             std::vector<std::int32_t>* registered)
{
    std::optional<ZelMergingScope> merging(std::in_place);

    std::vector<KelPage> pages;
    GetPages(pages);
    std::deque<KelPage> targets;
    for (const KelPage& page : SortedByOrder(std::move(pages)))
        targets.push_back(page);
    while (!targets.empty() && targets.front().GetPageId() != targetPageId)
        targets.pop_front();

    std::vector<KelPageItem> pasteList;
    std::map<std::int32_t, std::int32_t> pageMap;
    for (const KelPage& sourcePage : SortedByOrder(sourcePages)) {
        std::vector<KelPageItem> frames;
        // Groups listed and expanded, so that grouped frames bring their outermost group.
        sourcePage.GetItems(frames, true, false, true, false);
        for (const KelPageItem& frame : frames) {
            if ((frame.GetStoredEiId() == 0 && frame.GetBoxId() == 0) || frame.IsTemplate())
                continue;
            if (frame.GetParentGroup(nullptr, true) || frame.IsNestedKind()) {
                ZiPageItem outermost;
                if (!frame.GetParentGroup(&outermost, true))
                    continue;
                const KelPageItem group(outermost);
                if (group.IsNestedKind() || group.IsTemplate() || IsListed(pasteList, group))
                    continue;
                pasteList.push_back(group);
                continue;
            }
            if (IsListed(pasteList, frame))
                continue;
            pasteList.push_back(frame);
        }
        if (!targets.empty()) {
            pageMap[sourcePage.GetPageId()] = targets.front().GetPageId();
            targets.pop_front();
        }
    }

    KelDocument source = sourcePages.empty() ? *this : KelDocument(sourcePages.front().GetDocumentUIDRef());
    std::vector<CopiedFrame> copies;
    LocatePastePage locator(this, std::move(pageMap));
    CopyItemsToPages(source, pasteList, copies, locator);
    ThreadCopiedFrames(source, copies);

    PastedEiGroups groups;
    for (CopiedFrame& copied : copies) {
        copied.copy.AssignNewBoxId();
        GroupPastedCopy(copied.copy, groups);
    }

    {
        ZelServerCall call;
        SCRegisterDocBoxes command;
        for (const auto& [eiId, pageId] : groups.Rows()) {
            SDCreateEI row;
            row.SetIntField0(eiId);
            row.SetIntField5(pageId);
            command.AddCreateEI(row);
        }
        command.SetIntParam1(ZelLoginData::GetInstance().GetClientType());
        command.SetIntParam2(GetDocumentId());
        if (!call.Execute(command, nullptr, false) || command.HasError()) {
            const std::wstring text = command.GetErrorText();
            merging.reset();
            ThrowSoapException(VySoapException(ERR_ERROR_INTERNO, text));
        }

        // The answer's rows by the EI id sent (a later row wins): (field 1, server EI id, EI type).
        std::map<std::int32_t, std::tuple<std::int32_t, std::int32_t, std::int32_t>> created;
        for (int i = 0; i < command.GetCreateEICount(); ++i) {
            SDCreateEI row;
            if (command.GetCreateEI(i, row)) {
                created[row.GetIntField0()] = {row.GetIntField1(), row.GetIntField2(), row.GetIntField4()};
                if (registered != nullptr)
                    registered->push_back(row.GetIntField2());
            }
        }
        std::map<std::int32_t, std::int32_t> renumbered;
        for (const auto& [eiId, group] : groups.Groups()) {
            const auto found = created.find(eiId);
            if (found == created.end())
                continue;
            const auto [field1, serverId, eiType] = found->second;
            const hs::UIDList frames = ToUIDList(group);
            SetFramesEi(frames, field1, eiType, serverId);
            TagFrames(frames, serverId, kSObjectTypeEditorialItem);
            renumbered[eiId] = field1;
        }
        // Only the EIs sent are renumbered: a row for another EI changes nothing of the document.
        if (!created.empty())
            RenumberDocumentInsPoints(GetUIDRef(), renumbered);

        SDArrayInfoEI list;
        if (command.GetArrayInfoEI(list)) {
            const std::int32_t documentId = GetDocumentId();
            for (int i = 0; i < list.GetInfoEICount(); ++i) {
                SDInfoEI ei;
                if (!list.GetInfoEI(i, ei) || ei.GetIntField5() != documentId)
                    continue;
                // The check-out marks and the type go under the extra EI id, which the frames store.
                const std::int32_t extraId = ei.GetIntField20();
                SetEiInfo(ei.GetIntField0(), extraId, ei.GetIntField4(), ei.GetBoolField3(), ei.GetBoolField2());
                SetEiLayoutCheckout(extraId, ei.GetBoolField1(), ei.GetBoolField2());
                SetEiContentCheckout(extraId, ei.GetBoolField1(), ei.GetBoolField3());
                SetEiType(extraId, ei.GetIntField11());
            }
        }
    }
}
