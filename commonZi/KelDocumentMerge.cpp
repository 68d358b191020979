// KelDocument: merging the frames and annotations of a newer version of the document.

#include "commonZi/KelDocument.h"

#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "common/VyMemSerializer.h"
#include "commonZi/Annotations/VyAnnotLayer.h"
#include "commonZi/Annotations/VyAnnotShape.h"
#include "host/commands/ErrorUtils.h"
#include "host/layout/ISpreadList.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace
{

using FrameMap = std::map<KelBoxKey, KelPageItem>;

// Later frames of a repeated key win.
FrameMap MapByKey(const std::vector<KelPageItem>& frames)
{
    FrameMap map;
    for (const KelPageItem& frame : frames)
        map.insert_or_assign(frame.GetBoxKey(), frame);
    return map;
}

const KelPageItem* Find(const FrameMap& map, const KelPageItem& frame)
{
    const auto found = map.find(frame.GetBoxKey());
    return found == map.end() ? nullptr : &found->second;
}

bool SameItem(const ZiPageItem& a, const ZiPageItem& b)
{
    return a.GetUIDRef() == b.GetUIDRef();
}

// The frames of the frame's text thread in order; empty when it is in no thread of two or more.
std::vector<KelPageItem> ThreadOf(const KelPageItem& frame)
{
    std::vector<KelPageItem> thread;
    frame.GetThreadFrames(thread);
    if (thread.size() < 2)
        thread.clear();
    return thread;
}

// The counterpart of the first frame of the thread, or of the first later frame that has one.
const KelPageItem* FirstCounterpart(const std::vector<KelPageItem>& thread, const FrameMap& others)
{
    for (const KelPageItem& frame : thread) {
        if (const KelPageItem* other = Find(others, frame))
            return other;
    }
    return nullptr;
}

// The receiver takes the giver's content; a copy the host refuses is not reported, and its error
// is cleared so that the merge's later commands still run. An error already pending stays: it
// belongs to a command refused earlier, which the merge must still see.
void CopyContent(const KelPageItem& receiver, const KelPageItem& giver)
{
    if (hs::ErrorUtils::PMGetGlobalErrorCode() != hs::kSuccess)
        return;
    if (!KelPageItem(receiver).CopyContentFrom(giver, true))
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
}

// The source frame that exchanges content with a target frame, null when none does. An unthreaded
// target pairs with its own counterpart, which must head its thread (returned with it, empty when
// the counterpart is unthreaded too); a threaded target must head its thread and pairs with the
// first counterpart along it.
struct ContentPartner {
    const KelPageItem* source = nullptr;
    std::vector<KelPageItem> sourceThread;
};

ContentPartner ContentPartnerOf(const KelPageItem& target, const FrameMap& sourceByKey)
{
    const std::vector<KelPageItem> thread = ThreadOf(target);
    if (thread.empty()) {
        const KelPageItem* source = Find(sourceByKey, target);
        if (source == nullptr)
            return {};
        std::vector<KelPageItem> sourceThread = ThreadOf(*source);
        if (!sourceThread.empty() && !SameItem(sourceThread.front(), *source))
            return {};
        return {source, std::move(sourceThread)};
    }
    if (!SameItem(thread.front(), target))
        return {};
    return {FirstCounterpart(thread, sourceByKey), {}};
}

// Layout checked out: the target frame takes the content of its source counterpart.
void ContentFromSource(const KelPageItem& target, const FrameMap& sourceByKey)
{
    if (const KelPageItem* source = ContentPartnerOf(target, sourceByKey).source)
        CopyContent(target, *source);
}

// Content checked out: the source counterpart takes the target frame's content; the threaded
// source of an unthreaded target is first threaded as the target's counterparts are.
void ContentToSource(const KelPageItem& target, const FrameMap& sourceByKey, const FrameMap& targetByKey)
{
    const ContentPartner partner = ContentPartnerOf(target, sourceByKey);
    if (partner.source == nullptr)
        return;
    const std::vector<KelPageItem>& sourceThread = partner.sourceThread;
    for (std::size_t i = 0; i + 1 < sourceThread.size(); ++i) {
        const KelPageItem* first = Find(targetByKey, sourceThread[i]);
        const KelPageItem* second = Find(targetByKey, sourceThread[i + 1]);
        if (first == nullptr || second == nullptr)
            break;
        KelPageItem(*first).LinkTextFrame(*second);
    }
    CopyContent(*partner.source, target);
}

// The annotation layer of a spread; null without one.
VyAnnotLayer* AnnotLayerOf(const hs::UIDRef& spread)
{
    const hs::InterfacePtr<IVyAnnotDataPersist> persist(spread, IVyAnnotDataPersist::kDefaultIID);
    return persist ? persist->GetAnnotLayer() : nullptr;
}

std::vector<hs::UIDRef> SpreadsOf(const hs::UIDRef& document)
{
    std::vector<hs::UIDRef> result;
    const hs::InterfacePtr<hs::ISpreadList> spreads(document, hs::IID_ISPREADLIST);
    if (!spreads)
        return result;
    for (hs::int32 i = 0; i < spreads->GetSpreadCount(); ++i)
        result.emplace_back(document.GetDataBase(), spreads->GetNthSpreadUID(i));
    return result;
}

// Pairs each copy with the frame it was copied from: the paste answers one copy per frame in the
// frames' order; when it answers another number, a copy pairs with the first frame of its box key
// that has no copy yet.
void PairCopies(const std::vector<KelPageItem>& frames, const std::vector<KelPageItem>& pasted,
                std::vector<KelDocument::CopiedFrame>& copies)
{
    if (pasted.size() == frames.size()) {
        for (std::size_t i = 0; i < pasted.size(); ++i)
            copies.push_back({frames[i], pasted[i]});
        return;
    }
    std::vector<bool> paired(frames.size(), false);
    for (const KelPageItem& copy : pasted) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            if (!paired[i] && frames[i].GetBoxKey() == copy.GetBoxKey()) {
                paired[i] = true;
                copies.push_back({frames[i], copy});
                break;
            }
        }
    }
}

bool IsOtherUsers(const VyAnnotShape& shape, std::int32_t userId)
{
    return shape.GetAuthorId() != 0 && shape.GetAuthorId() != userId;
}

}  // namespace

bool KelDocument::MergeFramesFrom(const std::set<int>& checkedOutEis, KelDocument& source, bool takeUnchecked)
{
    std::vector<KelPageItem> sourceAll;
    std::vector<KelPageItem> targetAll;
    std::vector<KelPageItem> sourceTop;
    std::vector<KelPageItem> targetTop;
    source.GetPageItems(sourceAll, true, false, true, false);
    GetPageItems(targetAll, true, false, true, false);
    source.GetPageItems(sourceTop, false, false, true, false);
    GetPageItems(targetTop, false, false, true, false);

    SyncStoredEiIds(sourceAll, source, targetAll);
    const FrameMap sourceByKey = MapByKey(sourceAll);
    const FrameMap targetByKey = MapByKey(targetAll);
    ExchangeCheckedOutContent(checkedOutEis, sourceByKey, targetByKey);

    std::vector<KelPageItem> take;
    std::vector<KelPageItem> drop;
    SelectMergeFrames(sourceTop, checkedOutEis, takeUnchecked, take);
    SelectMergeFrames(targetTop, checkedOutEis, takeUnchecked, drop);
    if (!drop.empty())
        DeleteItems(std::vector<ZiPageItem>(drop.begin(), drop.end()));

    std::vector<CopiedFrame> copies;
    LocatePage locator(this);
    CopyItemsToPages(source, take, copies, locator);
    const bool result = ThreadCopiedFrames(source, copies);
    for (CopiedFrame& copied : copies) {
        if (copied.copy.GetBoxId() == 0) {
            copied.copy.AssignNewBoxId();
            copied.copy.SetPreviewName(std::wstring());
        }
    }
    return result;
}

void KelDocument::SyncStoredEiIds(const std::vector<KelPageItem>& sourceFrames, const KelDocument& /*source*/,
                                  const std::vector<KelPageItem>& targetFrames)
{
    std::map<std::int32_t, KelPageItem> targetByBox;
    for (const KelPageItem& frame : targetFrames)
        targetByBox.insert_or_assign(frame.GetBoxId(), frame);
    for (const KelPageItem& frame : sourceFrames) {
        const auto found = targetByBox.find(frame.GetBoxId());
        if (found == targetByBox.end())
            continue;
        // Each frame's EI id goes through its own document's map.
        if (frame.GetEiId() != found->second.GetEiId())
            found->second.SetEiId(frame.GetStoredEiId());
    }
}

void KelDocument::ExchangeCheckedOutContent(const std::set<int>& checkedOutEis, const FrameMap& sourceByKey,
                                            const FrameMap& targetByKey)
{
    for (const auto& [key, frame] : targetByKey) {
        if (frame.IsTemplate())
            continue;
        const std::int32_t eiId = frame.GetEiId();
        if (checkedOutEis.count(eiId) == 0)
            continue;
        bool layout = false;
        bool content = false;
        IsEiLayoutCheckedOut(eiId, layout);
        IsEiContentCheckedOut(eiId, content);
        if (layout && !content)
            ContentFromSource(frame, sourceByKey);
        else if (content && !layout)
            ContentToSource(frame, sourceByKey, targetByKey);
    }
}

void KelDocument::SelectMergeFrames(const std::vector<KelPageItem>& frames, const std::set<int>& checkedOutEis,
                                    bool takeUnchecked, std::vector<KelPageItem>& selected) const
{
    for (const KelPageItem& frame : frames) {
        if (frame.GetEiId() == 0 && frame.GetBoxId() == 0)
            continue;
        KelPageItem candidate = frame;
        if (frame.GetParentGroup(nullptr, true) || frame.IsNestedKind() || frame.IsInline()) {
            ZiPageItem group;
            if (!frame.GetParentGroup(&group, true) || group.IsNestedKind())
                continue;
            candidate = KelPageItem(group);
            if (FindPageItem(selected, candidate) != selected.end())
                continue;
        }
        if (candidate.IsTemplate()) {
            selected.push_back(candidate);
            continue;
        }
        const std::int32_t eiId = candidate.GetEiId();
        bool take = false;
        if (checkedOutEis.count(eiId) == 0) {
            take = takeUnchecked;
        } else {
            bool layout = false;
            bool content = false;
            IsEiLayoutCheckedOut(eiId, layout);
            IsEiContentCheckedOut(eiId, content);
            take = !layout && (!takeUnchecked || content);
        }
        if (take)
            selected.push_back(candidate);
    }
}

void KelDocument::CopyItemsToPages(KelDocument& /*source*/, const std::vector<KelPageItem>& frames,
                                   std::vector<CopiedFrame>& copies, LocatePage& locator)
{
    std::size_t i = 0;
    // A command refused before a copy stays pending: the copy to the scrap would clear it.
    while (i < frames.size() && hs::ErrorUtils::PMGetGlobalErrorCode() == hs::kSuccess) {
        KelPage sourcePage;
        if (!frames[i].GetPage(sourcePage)) {
            ++i;
            continue;
        }
        const std::int32_t pageId = sourcePage.GetPageId();
        std::vector<KelPageItem> group{frames[i]};
        std::size_t next = i + 1;
        for (; next < frames.size(); ++next) {
            KelPage page;
            if (!frames[next].GetPage(page) || page.GetPageId() != pageId)
                break;
            group.push_back(frames[next]);
        }
        i = next;
        KelPage targetPage;
        locator.Locate(targetPage, pageId);
        if (!targetPage.IsValid())
            continue;
        std::vector<KelPageItem> pasted;
        // A refused paste stays pending, so the merge stops and the host undoes what it did.
        targetPage.DuplicateItemsFrom(group, sourcePage, &pasted, true);
        PairCopies(group, pasted, copies);
    }
    std::stable_sort(copies.begin(), copies.end(), [](const CopiedFrame& a, const CopiedFrame& b) {
        return a.copy.GetBoxKey() < b.copy.GetBoxKey();
    });
}

bool KelDocument::ThreadCopiedFrames(KelDocument& /*source*/, const std::vector<CopiedFrame>& copies)
{
    const auto copyOf = [&copies](const KelPageItem& frame) -> const KelPageItem* {
        for (const CopiedFrame& copied : copies) {
            if (SameItem(copied.source, frame))
                return &copied.copy;
        }
        return nullptr;
    };
    bool result = true;
    for (const CopiedFrame& copied : copies) {
        const std::vector<KelPageItem> thread = ThreadOf(copied.source);
        if (thread.empty() || !SameItem(thread.front(), copied.source))
            continue;
        // The copies in thread order, up to the first frame that has none.
        std::vector<KelPageItem> threadCopies;
        for (const KelPageItem& frame : thread) {
            const KelPageItem* threadCopy = copyOf(frame);
            if (threadCopy == nullptr) {
                result = false;
                break;
            }
            threadCopies.push_back(*threadCopy);
        }
        if (threadCopies.size() < 2)
            continue;
        // Every copy leaves the thread it arrived in before the first link is made: taking a copy
        // out after that would break the link that joins it to the copy before it.
        for (KelPageItem& threadCopy : threadCopies) {
            if (!ThreadOf(threadCopy).empty())
                threadCopy.UnlinkTextFrame();
        }
        for (std::size_t i = 0; i + 1 < threadCopies.size(); ++i) {
            threadCopies[i + 1].ClearText(true);
            threadCopies[i].LinkTextFrame(threadCopies[i + 1]);
            CopyContent(threadCopies[i], thread[i]);
        }
    }
    return result;
}

void KelDocument::MergeAnnotationsFrom(const KelDocument& source, std::int32_t userId)
{
    for (const hs::UIDRef& spread : SpreadsOf(GetUIDRef())) {
        if (VyAnnotLayer* layer = AnnotLayerOf(spread))
            layer->DeleteShapesOfOthers(userId);
    }
    for (const hs::UIDRef& spread : SpreadsOf(source.GetUIDRef())) {
        const VyAnnotLayer* layer = AnnotLayerOf(spread);
        if (layer == nullptr)
            continue;
        std::vector<VyAnnotShape*> shapes;
        layer->GetShapes(shapes);
        for (const VyAnnotShape* shape : shapes) {
            if (shape == nullptr || !IsOtherUsers(*shape, userId))
                continue;
            VyAnnotLayer* target =
                AnnotLayerOf(hs::UIDRef(GetUIDRef().GetDataBase(), static_cast<hs::UID>(shape->GetSpreadUID())));
            if (target == nullptr)
                continue;
            VyMemSerializer buffer(nullptr, 0, 1);
            if (!shape->Write(buffer))
                continue;
            buffer.Rewind();
            if (std::unique_ptr<VyAnnotShape> copy = VyAnnotShape::CreateFromSerializer(buffer))
                target->AddShape(std::move(copy));
        }
    }
}
