/*
 * Walks the page items and stories of one document to keep its frames in step with the EI records
 * held in data_. Operations on frames start from GetPageItems or the selection, which yield
 * KelPageItem wrappers, and then read or write EI ids, locks and previews through them. Operations
 * on text go through the host's story list or the content tags and insertion points of each story.
 * An EI id of 0 means the frame belongs to no EI, and EI type 1 marks a frame that takes the extra
 * EI of its page. StorePreviewSnapshots sets the baseline that MakeFramePreviews later compares
 * against.
 */
#include "commonZi/KelDocument.h"

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "common/VyFileUtils.h"
#include "common/VyXMLChConv.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/ContentManager/ZelInsPointIterator.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/VyDocEiInfo.h"
#include "commonZi/VyZiDocData.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/layout/items/IPageItemAdornmentList.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/session/ISession.h"
#include "host/text/ITextAttributeUtils.h"
#include "host/text/ITextModel.h"
#include "host/text/IStoryList.h"
#include "host/text/TextIDs.h"
#include "host/text/TextRange.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include <filesystem>
#include <map>

namespace
{

// The adornment that marks a frame the user may move, and the draw orders it is looked up in.
constexpr hs::ClassID kMovableFrameAdornment{11445};
constexpr hs::int32 kAllDrawOrders = 0x3fff;
// The content tag text attribute.
constexpr hs::ClassID kContentTagAttribute{0xC1A09};

// Yields an empty pointer when there is no session. Callers test the result themselves:
// MakeFramePreviews carries on without a manager, UpdateInlineIds gives up.
hs::InterfacePtr<IZelContentManager> QueryFramesContentManager()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return {};
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    return hs::InterfacePtr<IZelContentManager>(workspace.get(), IZelContentManager::kDefaultIID);
}

// The flag is a pointer so that null can mean that the command's bool data is left alone, which
// differs from passing false. A command that cannot be created is skipped silently, and the result
// of processing is not reported to the caller.
void ProcessStoryCommand(hs::ClassID commandClass, const hs::UIDList& stories, const bool* flag)
{
    hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(commandClass));
    if (!command)
        return;
    command->SetItemList(stories);
    if (flag != nullptr)
        if (hs::InterfacePtr<hs::IBoolData> data(command, hs::IID_IBOOLDATA); data)
            data->Set(*flag);
    hs::CmdUtils::ProcessCommand(command);
}

// The server object a preview frame stands for: its tag object, else its enclosing EI.
std::pair<std::int32_t, std::int32_t> PreviewObject(const KelPageItem& frame)
{
    // Type and id count only as a pair: a type of 4 with an id of 0 falls through to the EI found
    // by FindStoredEiId.
    const std::int32_t type = frame.GetTagObjectType();
    const std::int32_t id = frame.GetTagObjectId();
    if (type != 0 && id != 0)
        return {type, id};
    return {kSObjectTypeEditorialItem, frame.FindStoredEiId()};
}

// Whether an anchored frame carries another EI than the frame it sits in.
bool CarriesForeignEi(const KelPageItem& frame, const KelPageItem& container)
{
    // A group is judged by its members, where one foreign member is enough. With a container on EI
    // 7 that is not of type 1, members on 7, 0 and 9 give true because of 9; members on 7 and 0
    // alone give false. Items of EI type 1 do not count as foreign, since their EI comes from the
    // page.
    const std::int32_t containerEi = container.GetStoredEiId();
    if (frame.IsGroup()) {
        std::vector<ZiPageItem> members;
        frame.GetChildren(members, true);
        for (const ZiPageItem& member : members) {
            const KelPageItem item(member);
            const std::int32_t memberEi = item.GetStoredEiId();
            // A container of type 1 or without an EI makes any member with its own EI foreign,
            // whatever the ids are.
            if (item.GetEiType() != 1 && memberEi != 0 &&
                (container.GetEiType() == 1 || containerEi == 0 || containerEi != memberEi))
                return true;
        }
        return false;
    }
    const std::int32_t stored = frame.GetStoredEiId();
    return stored != 0 && stored != containerEi && frame.GetEiType() != 1;
}

} // namespace

// Collecting.

void KelDocument::GetPageItems(std::vector<KelPageItem>& items, bool expandGroups, bool masters,
                               bool includeStoryFrames, bool includeCellFrames) const
{
    // The base class fills plain ZiPageItem objects, which are then wrapped one by one. Results
    // are appended, so a caller can gather several passes in one vector, but must clear it when it
    // wants only this pass.
    std::vector<ZiPageItem> found;
    ZiDocument::GetPageItems(found, expandGroups, masters, includeStoryFrames, includeCellFrames);
    items.reserve(items.size() + found.size());
    for (const ZiPageItem& item : found)
        items.emplace_back(item);
}

// Appends to items and drops excluded kinds, so the result can be empty although something is
// selected; DetachSelectionFromEi relies on that to report that there was nothing to do.
void KelDocument::GetSelectedPageItems(std::vector<KelPageItem>& items, bool expandGroups,
                                       bool includeStoryFrames) const
{
    hs::UIDList selected(GetUIDRef().GetDataBase());
    CollectSelectedItems(selected, expandGroups, includeStoryFrames, false);
    for (hs::int32 i = 0; i < selected.Length(); ++i) {
        KelPageItem item(selected.GetRef(i));
        if (!item.IsExcludedKind())
            items.push_back(item);
    }
}

// Master items and frames in table cells are left out. The match uses GetEiId, so a 0 in eiIds
// would also collect the frames that have no EI.
void KelDocument::GetEiFrames(const std::set<int>& eiIds, std::vector<KelPageItem>& items, bool expandGroups,
                              bool includeStoryFrames) const
{
    std::vector<KelPageItem> all;
    GetPageItems(all, expandGroups, false, includeStoryFrames, false);
    for (const KelPageItem& item : all)
        if (eiIds.contains(item.GetEiId()))
            items.push_back(item);
}

// Groups stay whole and story frames are left out here, so the counts can differ from those of
// GetEiFrames. An id without frames gets no key in the map, because the entry is created only on a
// match.
void KelDocument::GetFramesByEi(const std::set<int>& eiIds, std::map<int, std::vector<KelPageItem>>& frames) const
{
    std::vector<KelPageItem> all;
    GetPageItems(all, false, false, false, false);
    for (const KelPageItem& item : all) {
        const int eiId = item.GetEiId();
        if (eiIds.contains(eiId))
            frames[eiId].push_back(item);
    }
}

// Scans and stamps.

void KelDocument::UpdateEisFromFrames()
{
    if (data_ == nullptr)
        return;
    // The list pass below only ever sets the in-layout mark to true. The marks have to be cleared
    // first, or an EI whose last frame was deleted would still count as placed.
    data_->ResetEiLayoutMarks();
    std::vector<KelPageItem> frames;
    GetPageItems(frames, true, false, true, false);
    UpdateEisFromFrameList(frames);
}

// Brings the records and the given frames into line with each other. Unlike UpdateEisFromFrames it
// clears no marks beforehand, so a partial list can add EIs to the layout but not take them out.
void KelDocument::UpdateEisFromFrameList(const std::vector<KelPageItem>& frames)
{
    if (data_ == nullptr)
        return;
    // EI id -> the smallest page number seen for it in this pass.
    std::map<std::int32_t, int> pageNumbers;
    // Each frame is copied because the list is const while the setters below need a mutable
    // wrapper.
    for (KelPageItem frame : frames) {
        const std::int32_t eiId = frame.GetEiId();
        const std::int32_t eiType = frame.GetEiType();
        const std::int32_t boxId = frame.GetBoxId();
        std::int32_t storedEiId = frame.GetStoredEiId();
        KelPage page;
        // The first frame of the thread decides the page. A story running over pages 4 to 6 is
        // therefore placed on page 4, whichever of its frames is being handled.
        const bool onPage = KelPageItem(frame.GetFirstThreadFrame()).GetPage(page);
        if (onPage)
            storedEiId = page.GetExtraEiId();

        const VyDocEiInfo* found = eiId != 0 ? data_->FindEiInfo(eiId) : nullptr;
        if (found != nullptr) {
            // The lookup gives read-only access, so a copy is changed and written back with
            // SetEiInfo at the end of the branch. Returning or continuing before that would lose
            // the changes.
            VyDocEiInfo entry = *found;
            entry.SetInLayout(true);
            // A frame of type 1 follows its page: it is stamped with the extra EI of the page it
            // now stands on, or keeps its stored one when it is off the page. It has no say in the
            // record's page id.
            if (eiType == 1) {
                frame.SetEiType(1);
                frame.SetEiId(storedEiId);
            } else if (const int number = onPage ? page.GetPageNumber() : 0; number != 0) {
                // The lowest page number wins regardless of the order of the frames. For frames on
                // pages 5, 3 and 8 the record takes the page id of 5, then that of 3, and 8
                // changes nothing.
                const auto seen = pageNumbers.find(eiId);
                if (seen == pageNumbers.end() || number < seen->second) {
                    pageNumbers[eiId] = number;
                    entry.SetPageId(page.GetPageId());
                }
            }
            data_->SetEiInfo(entry);
        } else if (eiId != 0) {
            // The EI has no record here. Only a type 1 frame that is not inline is moved to its
            // page's EI; other frames keep the unknown id.
            if (eiType == 1 && !frame.IsInline())
                frame.SetEiId(storedEiId);
        } else if (onPage && !frame.IsInline()) {
            // A frame without an EI is adopted by the extra EI of its page. Inline frames are
            // passed over, as they sit in the text of another frame.
            frame.SetEiType(1);
            frame.SetEiId(page.GetExtraEiId());
        }
        if (boxId == 0)
            frame.AssignNewBoxId();
    }
}

// Goes over normal items and then master items, with groups opened and story and cell frames
// included, so that nested frames receive the id as well.
void KelDocument::StampDocumentIdOnFrames()
{
    const std::int32_t documentId = GetDocumentId();
    for (const bool masters : {false, true}) {
        std::vector<KelPageItem> frames;
        GetPageItems(frames, true, masters, true, true);
        for (KelPageItem& frame : frames)
            frame.SetDocumentId(documentId);
    }
}

// Works in two passes because the two locks apply at different levels: position is locked on a
// group as a whole, content on the items inside it. An EI without a record counts as not checked
// out, so its frames end up locked both ways.
void KelDocument::ApplyCheckoutLocks()
{
    if (data_ == nullptr)
        return;
    for (const bool masters : {false, true}) {
        std::vector<KelPageItem> frames;
        GetPageItems(frames, false, masters, true, false);
        for (KelPageItem& frame : frames) {
            const std::int32_t eiId = frame.GetEiId();
            // A frame without an EI keeps whatever position lock it has; only the second pass
            // touches it, by clearing its edit lock.
            if (eiId == 0)
                continue;
            const VyDocEiInfo* entry = data_->FindEiInfo(eiId);
            const bool movable = entry != nullptr && entry->IsLayoutCheckedOut();
            frame.SetPositionLocked(!movable);
            hs::InterfacePtr<hs::IPageItemAdornmentList> adornments(frame.GetUIDRef(),
                                                                   hs::IID_IPAGEITEMADORNMENTLIST);
            if (!adornments)
                continue;
            // The present state is checked first so that repeated calls neither add the adornment
            // twice nor ask to remove one that is absent.
            const bool adorned = adornments->HasAdornment(kMovableFrameAdornment, kAllDrawOrders);
            if (movable && !adorned)
                adornments->AddAdornment(kMovableFrameAdornment, 1);
            else if (!movable && adorned)
                adornments->RemoveAdornment(kMovableFrameAdornment, 1);
        }
    }
    for (const bool masters : {false, true}) {
        std::vector<KelPageItem> frames;
        GetPageItems(frames, true, masters, true, false);
        for (KelPageItem& frame : frames) {
            const std::int32_t eiId = frame.GetEiId();
            const VyDocEiInfo* entry = eiId != 0 ? data_->FindEiInfo(eiId) : nullptr;
            // For example, EI 0 gives unlocked, EI 12 without a record gives locked, and EI 12
            // with its content checked out gives unlocked.
            frame.SetEditLocked(eiId != 0 && (entry == nullptr || !entry->IsContentCheckedOut()));
        }
    }
}

// Needs no records, unlike ApplyCheckoutLocks, and so also works when data_ is null.
void KelDocument::UnlockAllFrames()
{
    for (const bool masters : {false, true}) {
        std::vector<KelPageItem> frames;
        GetPageItems(frames, true, masters, true, false);
        for (KelPageItem& frame : frames) {
            frame.SetPositionLocked(false);
            frame.SetEditLocked(false);
        }
    }
}

// Previews.

void KelDocument::StorePreviewSnapshots()
{
    // Preparation comes before any snapshot bytes are read, as in MakeFramePreviews, so that both
    // sides of the later comparison are produced under the same conditions.
    PrepareForSnapshots();
    std::vector<KelPageItem> frames;
    GetPageItems(frames, true, false, true, true);
    for (KelPageItem& frame : frames)
        if (frame.HasPreview())
            frame.SetPreviewSnapshot(frame.GetSnapshotBytes());
}

// Emptying the stored snapshot makes the comparison in MakeFramePreviews fail for a frame that has
// snapshot bytes, which forces its preview to be written again. Frames whose object is not checked
// out keep their baseline.
void KelDocument::ClearPreviewSnapshots()
{
    std::vector<KelPageItem> frames;
    GetPageItems(frames, true, false, true, true);
    for (KelPageItem& frame : frames)
        if (frame.HasPreview() && IsEiCheckedOut(PreviewObject(frame).second))
            frame.SetPreviewSnapshot(std::string());
}

// Writes a preview file for each checked-out frame that changed and queues it with the content
// manager. One failure turns the result to false but does not stop the remaining frames.
bool KelDocument::MakeFramePreviews(const std::wstring& folder)
{
    PrepareForSnapshots();
    const hs::InterfacePtr<IZelContentManager> contents = QueryFramesContentManager();
    std::vector<KelPageItem> frames;
    GetPageItems(frames, true, false, true, true);
    bool result = true;
    for (KelPageItem& frame : frames) {
        const auto [objectType, objectId] = PreviewObject(frame);
        if (!frame.HasPreview() || !IsEiCheckedOut(objectId))
            continue;
        const bool linksUpToDate = frame.AreLinksUpToDate();
        // Equal bytes alone do not allow skipping: if the links were out of date at the last
        // preview and are up to date now, the picture can look better, so the file is written
        // again.
        if (frame.GetPreviewSnapshot() == frame.GetSnapshotBytes() && (!linksUpToDate || frame.WereLinksUpToDate()))
            continue;

        // A resolution of 0 means 72. The scale is kept in thousandths, so 500 becomes 0.5, and 0
        // means full size.
        double resolution = GetPreviewResolution() != 0 ? GetPreviewResolution() : 72.0;
        double scale = GetPreviewScale() != 0 ? GetPreviewScale() / 1000.0 : 1.0;
        if (const std::int32_t fixedWidth = GetPreviewFixedWidth(); fixedWidth != 0 && !frame.IsNoFixedImageWidth()) {
            double width = 0;
            double height = 0;
            frame.GetBoundsSize(width, height);
            // A frame without extent keeps the document's resolution rather than an infinite one.
            if (width > 0) {
                // The resolution is chosen so that the image comes out at the fixed width: a frame
                // 144 points wide with a fixed width of 288 gives 288 * 72 / 144 = 144. The scale
                // is set to 1 because it would otherwise change that width again.
                resolution = fixedWidth * 72.0 / width;
                scale = 1.0;
            }
        }

        // The name comes from the document: only one plain component is joined to the folder.
        const std::wstring name = frame.GetPreviewName();
        // The name is tested before the path is built, since joining an absolute path to a folder
        // discards the folder. An unsuitable name counts as a failed write.
        const bool written = IsPlainFileName(name) &&
                             frame.WriteSnapshotFile((std::filesystem::path(folder) / name).wstring(), scale, scale,
                                                     resolution, resolution, false);
        if (!written) {
            result = false;
            continue;
        }
        // Without a content manager the file is still written, just not queued.
        if (contents)
            contents->QueueContentFile(objectType, objectId, name);
        frame.SetLinksUpToDate(frame.AreLinksUpToDate());
    }
    return result;
}

// Detaching.

bool KelDocument::DetachSelectionFromEi(bool anchoredItems)
{
    // Returns false only when nothing usable is selected.
    std::vector<KelPageItem> selected;
    GetSelectedPageItems(selected, true, false);
    if (selected.empty())
        return false;
    for (const KelPageItem& frame : selected) {
        // Read before the inner loop writes 0 to the items, as it is the value they are compared
        // with.
        const std::int32_t eiId = frame.GetStoredEiId();
        std::vector<KelPageItem> expanded;
        ExpandFrameList({frame}, expanded, anchoredItems ? 1 : 0);
        std::vector<KelPageItem> detached;
        for (KelPageItem& item : expanded) {
            // Expansion can bring in items that belong to another EI, such as anchored ones; those
            // keep their data and tags.
            if (item.GetStoredEiId() != eiId)
                continue;
            item.SetEiId(0);
            item.SetEiType(0);
            item.SetPreviewName(std::wstring());
            item.SetPreviewSnapshot(std::string());
            detached.push_back(item);
        }
        UntagFrames(detached);
    }
    return true;
}

// Clears the frames first, then the page data, and the document's own data last. Locks are lifted
// explicitly in addition to the data reset.
void KelDocument::DetachAllFrames()
{
    std::vector<KelPageItem> frames;
    GetPageItems(frames, true, false, true, true);
    for (KelPageItem& frame : frames) {
        frame.ResetDataKeepBinary();
        frame.SetPositionLocked(false);
        frame.SetEditLocked(false);
    }
    std::vector<ZiPage> pages;
    ZiDocument::GetPages(pages);
    for (const ZiPage& page : pages)
        KelPage(page).RemoveData();
    ResetDocData();
}

// Leaves the text itself in place and removes only the content tag attribute and the insertion
// points. Stories without a text model are passed over.
void KelDocument::RemoveTagsAndInsertionPoints()
{
    hs::UIDList stories(GetUIDRef().GetDataBase());
    GetStories(stories);
    const hs::InterfacePtr<hs::ITextAttributeUtils> attributes(hs::UtilsBoss::QueryUtils<hs::ITextAttributeUtils>());
    for (hs::int32 i = stories.Length() - 1; i >= 0; --i) {
        const hs::UIDRef story = stories.GetRef(i);
        const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
        if (!model)
            continue;
        // The story's final character carries no tag, and the host refuses a range reaching past it.
        const hs::int32 length = model->TotalLength() - 1;
        // A story holding just its final character has length 0 and needs no command; with a total
        // length of 21 the range covers positions 0 to 19.
        if (attributes && length > 0) {
            hs::InterfacePtr<hs::ICommand> clear(attributes->BuildClearTextAttrCmd(
                model.get(), 0, length, {kContentTagAttribute}, hs::kCharAttrStrandBoss));
            // A refusal must not block the commands that follow.
            if (clear && hs::CmdUtils::ProcessCommand(clear) != hs::kSuccess)
                hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
        }
        ZelInsPointIterator points(hs::TextRange(story, 0, length));
        while (points.Next(false))
            points.RemoveCurrent();
    }
}

void KelDocument::DetachFromSystem()
{
    DetachAllFrames();
    RemoveTagsAndInsertionPoints();
}

// Story commands.

void KelDocument::RunCommandOnEachStory()
{
    // Each story gets a command of its own with a one-item list, in contrast to
    // RunStoriesFlagCommand, which hands all stories to a single command.
    const hs::InterfacePtr<hs::IStoryList> list(GetUIDRef(), hs::IID_ISTORYLIST);
    if (!list)
        return;
    // The count is read again after each command: stories a command adds are reached too.
    for (hs::int32 i = 0; i < list->GetUserAccessibleStoryCount(); ++i) {
        hs::UIDList story(GetUIDRef().GetDataBase());
        story.Append(list->GetNthUserAccessibleStoryUID(i));
        ProcessStoryCommand(hs::kStoryPerStoryCmdBoss, story, nullptr);
    }
}

// The command is processed even when the story list is unavailable or empty. The address of the
// parameter stays valid because the command is processed before this method returns.
void KelDocument::RunStoriesFlagCommand(bool flag)
{
    hs::UIDList stories(GetUIDRef().GetDataBase());
    if (const hs::InterfacePtr<hs::IStoryList> list(GetUIDRef(), hs::IID_ISTORYLIST); list)
        for (hs::int32 i = 0; i < list->GetUserAccessibleStoryCount(); ++i)
            stories.Append(list->GetNthUserAccessibleStoryUID(i));
    ProcessStoryCommand(hs::kStoryAllStoriesCmdBoss, stories, &flag);
}

// Inline ids.

void KelDocument::UpdateInlineIds()
{
    // Marks the content of EIs anchored inside another EI's frame with the place of the anchor, so
    // both the story list and the content manager are needed.
    const hs::InterfacePtr<hs::IStoryList> list(GetUIDRef(), hs::IID_ISTORYLIST);
    const hs::InterfacePtr<IZelContentManager> contents = QueryFramesContentManager();
    if (!list || !contents)
        return;
    hs::IDataBase* db = GetUIDRef().GetDataBase();
    std::set<std::int32_t> handled;
    const hs::int32 storyCount = list->GetUserAccessibleStoryCount();
    for (hs::int32 s = 0; s < storyCount; ++s) {
        const hs::UIDRef story(db, list->GetNthUserAccessibleStoryUID(s));
        const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
        if (!model)
            continue;
        hs::UIDList anchored(db);
        CollectTextRangeFrames(story, 0, model->TotalLength(), anchored, 0, 1, 1, 0);
        for (hs::int32 i = 0; i < anchored.Length(); ++i) {
            const KelPageItem frame(anchored.GetRef(i));
            const std::int32_t eiId = frame.GetStoredEiId();
            // An EI enters the handled set only once its attribute has been written, so the first
            // suitable anchored frame decides and later ones of the same EI are ignored.
            if (handled.contains(eiId) || !IsFrameContentEditable(frame.GetUIDRef(), false))
                continue;
            ZiPageItem holder;
            if (!frame.GetInlineContainer(&holder) || !holder.IsValid())
                continue;
            const bool foreign = CarriesForeignEi(frame, KelPageItem(holder));
            // A content object obtained here is given back by the Release call at the end of the
            // loop body. Any new early exit in between must release it too.
            KelXMLContent* content = contents->GetContent(kSObjectTypeEditorialItem, eiId, true, false);
            if (content == nullptr)
                continue;
            const XERCES_CPP_NAMESPACE::DOMDocument* xml = content->GetDocument();
            const XERCES_CPP_NAMESPACE::DOMNodeList* nodes =
                xml != nullptr ? xml->getElementsByTagName(u"CONTENT") : nullptr;
            // An empty node list yields null for item 0, and the cast passes null on, so the
            // single test below covers a missing document, a missing element and a wrong node
            // type.
            auto* element =
                nodes != nullptr ? dynamic_cast<XERCES_CPP_NAMESPACE::DOMElement*>(nodes->item(0)) : nullptr;
            if (element != nullptr) {
                if (element->hasAttribute(u"inlineUID"))
                    element->removeAttribute(u"inlineUID");
                if (const hs::UID anchor = frame.GetAnchorUID(); foreign && anchor != hs::kInvalidUID) {
                    // Document 815 with an anchor UID of 2304 gives 815_2304; the document id is
                    // needed because a UID is unique only within its own database.
                    const std::wstring value = std::to_wstring(GetDocumentId()) + L"_" + std::to_wstring(anchor);
                    element->setAttribute(u"inlineUID", VyXMLChConv(value).GetXMLCh());
                    content->SetModified(true);
                    handled.insert(eiId);
                }
            }
            content->Release();
        }
    }
}
