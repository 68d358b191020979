/*
 * Answers questions about the page items selected in a layout and changes their tag records, story
 * list, graphics and links. An operation asks the layout target for the current items, checks
 * their number where it needs exactly one, and then opens a VyZiItemData record on the frame to
 * read or write it. The operations run inside GuardSuiteOperation, which supplies the answer for a
 * failure. AssignSelectedItem writes a frame's tag and UnassignItem clears it again, together with
 * the editorial item and preview data, and then informs the content manager and the tag utilities.
 * Nothing is kept between calls, so each one sees the selection as it is then.
 */
#include "InDesignModel/Core/KelItemSuiteLayoutCSB.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Core/ZelSuiteDispatch.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelTagCajaInfo.h"
#include "commonZi/VyZiItemData.h"
#include "commonZi/ZiPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"
#include "host/database/IDataBase.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/layout/items/IPageItemAdornmentList.h"
#include "host/links/ILink.h"
#include "host/links/ILinkUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/selection/ILayoutTarget.h"
#include "host/session/ISession.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/TextIDs.h"
#include "commonclient/Content/KelXMLContent.h"
#include "session/ZelClientConfig.h"

HS_REGISTER_IMPLEMENTATION(KelItemSuiteLayoutCSB, kKelItemSuiteLayoutCSBImpl);

namespace {

// The adornment that marks a frame whose layout is checked out, and the lookup over every draw order.
constexpr hs::ClassID kCheckoutAdornment{11445};
constexpr hs::int32 kEveryAdornmentDrawOrder = 0x3FFF;
constexpr std::int32_t kSystemDocumentType = 3;

// Without an active document the answer is false, and the type is not read because the first test
// already fails.
bool IsFrontDocumentOfSystemType()
{
    KelDocument front;
    return front.UseActiveDocument() && front.GetDocType() == kSystemDocumentType;
}

// The result is empty when there is no session, so callers have to test it before use.
hs::InterfacePtr<IZelContentManager> QueryItemSuiteContentManager()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return {};
    const hs::InterfacePtr<hs::IPMUnknown> workspace(session->QueryWorkspace());
    return hs::InterfacePtr<IZelContentManager>(workspace.get(), IZelContentManager::kDefaultIID);
}

bool IsSingleItem(const hs::UIDList* items)
{
    return items != nullptr && items->Length() == 1;
}

// The story the text frame inside a graphic frame shows; kInvalidUID for other items.
hs::UID StoryOfSelectedFrame(const hs::UIDRef& item)
{
    // The way to the story has two steps: the graphic frame names its text frame, and the column
    // found there, in the same database, names the story. An item that is no graphic frame, or one
    // without text content, ends at the first step.
    const hs::InterfacePtr<hs::IGraphicFrameData> frame(item, hs::IID_IGRAPHICFRAMEDATA);
    const hs::UID textFrame = frame ? frame->GetTextContentUID() : hs::kInvalidUID;
    if (textFrame == hs::kInvalidUID)
        return hs::kInvalidUID;
    const hs::InterfacePtr<hs::ITextFrameColumn> column(hs::UIDRef(item.GetDataBase(), textFrame),
                                                       hs::IID_ITEXTFRAMECOLUMN);
    return column ? column->GetStoryUID() : hs::kInvalidUID;
}

void AddCheckoutAdornment(const hs::UIDRef& item)
{
    // Looking for the adornment first keeps a frame that is unassigned repeatedly from collecting
    // a second one. The return also comes before BeginTransaction, so it leaves no transaction
    // open.
    const hs::InterfacePtr<hs::IPageItemAdornmentList> adornments(item, hs::IID_IPAGEITEMADORNMENTLIST);
    if (!adornments || adornments->HasAdornment(kCheckoutAdornment, kEveryAdornmentDrawOrder))
        return;
    item.GetDataBase()->BeginTransaction();
    adornments->AddAdornment(kCheckoutAdornment, 1);
    item.GetDataBase()->EndTransaction();
}

} // namespace

// The caller owns the returned list. It is null without a layout target, which is a different case
// from an empty list, so callers have to test the pointer before they ask for the length.
std::unique_ptr<hs::UIDList> KelItemSuiteLayoutCSB::SelectedItems() const
{
    const hs::InterfacePtr<hs::ILayoutTarget> target(this, hs::IID_ILAYOUTTARGET);
    return target ? target->GetUIDList() : nullptr;
}

void KelItemSuiteLayoutCSB::GetSelectedItems(hs::UIDList& items)
{
    GuardSuiteOperation("IKelItemSuite::GetSelectedItems", [&] {
        // The selection replaces the caller's list and is not added to it.
        if (const std::unique_ptr<hs::UIDList> selected = SelectedItems())
            items = *selected;
    });
}

void KelItemSuiteLayoutCSB::CheckSelectionFree(bool& free)
{
    GuardSuiteOperation("IKelItemSuite::CheckSelectionFree", [&] {
        const std::unique_ptr<hs::UIDList> items = SelectedItems();
        // The loop works on a copy, so an exception halfway leaves the caller's flag as it was. A
        // missing list starts the index at -1 and skips the loop, as does a flag that is already
        // false. With three items of which the last is blocked, index 2 clears the result and
        // items 1 and 0 are not read.
        bool result = free;
        for (hs::int32 i = items ? items->Length() - 1 : -1; i >= 0 && result; --i) {
            if (VyZiItemData(ZiPageItem(items->GetRef(i))).IsSelectionBlocked())
                result = false;
        }
        free = result;
    });
}

hs::bool16 KelItemSuiteLayoutCSB::IsItemPairSelected()
{
    return GuardSuiteOperation("IKelItemSuite::IsItemPairSelected", hs::bool16(hs::kFalse), [&] {
        const std::unique_ptr<hs::UIDList> items = SelectedItems();
        const bool pair = IsFrontDocumentOfSystemType() && items && items->Length() == 2;
        return pair ? hs::bool16(hs::kTrue) : hs::bool16(hs::kFalse);
    });
}

hs::bool16 KelItemSuiteLayoutCSB::SelectionHasMarkedItem()
{
    return GuardSuiteOperation("IKelItemSuite::SelectionHasMarkedItem", hs::bool16(hs::kFalse), [&] {
        if (!IsFrontDocumentOfSystemType())
            return hs::bool16(hs::kFalse);
        const std::unique_ptr<hs::UIDList> items = SelectedItems();
        // The list pointer is tested in the loop condition, so no layout target simply means no
        // marked item. The first marked record ends the search.
        for (hs::int32 i = 0; items && i < items->Length(); ++i) {
            if (VyZiItemData(ZiPageItem(items->GetRef(i))).GetMarked() != 0)
                return hs::bool16(hs::kTrue);
        }
        return hs::bool16(hs::kFalse);
    });
}

hs::bool16 KelItemSuiteLayoutCSB::IsSingleFreeItem()
{
    return GuardSuiteOperation("IKelItemSuite::IsSingleFreeItem", hs::bool16(hs::kFalse), [&] {
        const std::unique_ptr<hs::UIDList> items = SelectedItems();
        // Index 0 is what UnassignItem writes, so a frame counts as free again after it. The
        // length test has to stand first, because it also protects the access to item 0 from a
        // null or empty list.
        const bool free = IsSingleItem(items.get()) && VyZiItemData(ZiPageItem(items->GetRef(0))).GetTagIndex() == 0;
        return free ? hs::bool16(hs::kTrue) : hs::bool16(hs::kFalse);
    });
}

hs::ErrorCode KelItemSuiteLayoutCSB::AssignSelectedItem(KelTagCajaInfo& info)
{
    return GuardSuiteOperation("IKelItemSuite::AssignSelectedItem", hs::ErrorCode(hs::kFailure), [&] {
        const std::unique_ptr<hs::UIDList> items = SelectedItems();
        if (!IsSingleItem(items.get()))
            return hs::ErrorCode(hs::kFailure);
        // Only the four tag fields are written; the editorial item and preview fields of the
        // record keep their values.
        VyZiItemData record{ZiPageItem(items->GetRef(0))};
        record.SetTagObjectType(info.GetObjectType());
        record.SetTagObjectId(info.GetObjectId());
        record.SetTagIndex(info.GetTagIndex());
        record.SetTagName(info.GetTagName());
        return hs::kSuccess;
    });
}

void KelItemSuiteLayoutCSB::GetSelectedItemInfo(KelTagCajaInfo& info)
{
    GuardSuiteOperation("IKelItemSuite::GetSelectedItemInfo", [&] {
        const std::unique_ptr<hs::UIDList> items = SelectedItems();
        if (!IsSingleItem(items.get()))
            return;
        const VyZiItemData record{ZiPageItem(items->GetRef(0))};
        // The values are gathered in a local object and handed over in one assignment, so a read
        // that throws leaves info unchanged and not half filled.
        KelTagCajaInfo read;
        read.SetObjectType(record.GetTagObjectType());
        read.SetObjectId(record.GetTagObjectId());
        read.SetTagIndex(record.GetTagIndex());
        read.SetTagName(record.GetTagName());
        info = read;
    });
}

hs::ErrorCode KelItemSuiteLayoutCSB::PlaceContentInSelectedItem(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                                                XERCES_CPP_NAMESPACE::DOMElement* element,
                                                                hs::int32 value, KelXMLContent* content)
{
    return GuardSuiteOperation("IKelItemSuite::PlaceContentInSelectedItem", hs::ErrorCode(hs::kFailure), [&] {
        const std::unique_ptr<hs::UIDList> items = SelectedItems();
        // The pointers are checked before the walker is built, since content is dereferenced for
        // the type and id of the node. Those two come from content and not from the tag in the
        // frame's record.
        if (!IsSingleItem(items.get()) || document == nullptr || element == nullptr || content == nullptr)
            return hs::ErrorCode(hs::kFailure);
        ZelStoryWalker walker(document);
        walker.WriteGraphic(items->GetRef(0), element, value, content->GetType(), content->GetObjectId(), true);
        return hs::kSuccess;
    });
}

hs::ErrorCode KelItemSuiteLayoutCSB::UnassignItem(const hs::UIDRef& item)
{
    return GuardSuiteOperation("IKelItemSuite::UnassignItem", hs::ErrorCode(hs::kFailure), [&] {
        const ZiPageItem frame(item);
        // The old tag is kept outside the block because UpdateContent needs it after the record
        // has been cleared. For a frame tagged with type 4, id 12 and index 2, the record ends
        // with 0, 0, 0 while UpdateContent still receives 4, 12, 2.
        std::int32_t objectType = 0;
        std::int32_t objectId = 0;
        std::int32_t tagIndex = 0;
        {
            // The inner block ends this record's lifetime before the anchor's record is opened and
            // UpdateContent is called.
            VyZiItemData record(frame);
            // This has to happen before the fields are cleared, as it passes on the old tag and
            // preview name. Without a content manager the step is left out and the frame is still
            // unassigned.
            if (const hs::InterfacePtr<IZelContentManager> contents = QueryItemSuiteContentManager())
                contents->QueueContentFileState2(record.GetTagObjectType(), record.GetTagObjectId(),
                                                 record.GetPreviewName());
            objectType = record.GetTagObjectType();
            objectId = record.GetTagObjectId();
            tagIndex = record.GetTagIndex();
            record.SetTagObjectType(0);
            record.SetTagObjectId(0);
            record.SetTagIndex(0);
            record.SetPreviewName(std::wstring());
            record.SetHasPreview(false);
            record.SetTagName(std::wstring());
            record.SetEiId(0);
            record.SetEiType(0);
            record.SetPreviewSnapshot(std::string());
        }
        // For an anchored frame, the item it is anchored in also loses its editorial item and
        // preview snapshot. Its tag fields are not touched.
        const hs::UID anchor = frame.IsAnchored() ? frame.GetAnchorUID() : hs::kInvalidUID;
        if (anchor != hs::kInvalidUID) {
            VyZiItemData anchorRecord{ZiPageItem(hs::UIDRef(item.GetDataBase(), anchor))};
            anchorRecord.SetEiId(0);
            anchorRecord.SetEiType(0);
            anchorRecord.SetPreviewSnapshot(std::string());
        }
        if (const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils()); tagUtils)
            tagUtils->UpdateContent(objectType, objectId, tagIndex);
        // The frame variable is const, so the locks are lifted through a copy of it.
        ZiPageItem unlocked(frame);
        unlocked.SetPositionLocked(false);
        unlocked.SetEditLocked(false);
        AddCheckoutAdornment(item);
        return hs::kSuccess;
    });
}

hs::ErrorCode KelItemSuiteLayoutCSB::UnassignSelectedItem()
{
    return GuardSuiteOperation("IKelItemSuite::UnassignSelectedItem", hs::ErrorCode(hs::kFailure), [&] {
        const std::unique_ptr<hs::UIDList> items = SelectedItems();
        // An exception inside UnassignItem is caught by that method's own guard and arrives here
        // as an ordinary failure code.
        return IsSingleItem(items.get()) ? UnassignItem(items->GetRef(0)) : hs::ErrorCode(hs::kFailure);
    });
}

hs::ErrorCode KelItemSuiteLayoutCSB::IsSelectionEmpty()
{
    return GuardSuiteOperation("IKelItemSuite::IsSelectionEmpty", hs::ErrorCode(hs::kFailure), [&] {
        const std::unique_ptr<hs::UIDList> items = SelectedItems();
        // Success means that something is selected, the reverse of what the name suggests to a
        // caller testing for 0. An exception also answers 1, so 1 alone does not prove an empty
        // selection.
        return !items || items->IsEmpty() ? hs::ErrorCode(hs::kFailure) : hs::kSuccess;
    });
}

void KelItemSuiteLayoutCSB::GetSelectedStories(hs::UIDList& stories)
{
    GuardSuiteOperation("IKelItemSuite::GetSelectedStories", [&] {
        const std::unique_ptr<hs::UIDList> items = SelectedItems();
        if (!items)
            return;
        // The stories are collected apart and replace the caller's list at the end, even when none
        // was found. Frames showing stories 7, 9 and 7, in selection order, give 7, 9: the last
        // frame adds 7, the middle one 9, and the first is skipped as a duplicate.
        hs::UIDList found(items->GetDataBase());
        for (hs::int32 i = items->Length() - 1; i >= 0; --i) {
            const hs::UID story = StoryOfSelectedFrame(items->GetRef(i));
            if (story != hs::kInvalidUID && !found.Contains(story))
                found.Append(story);
        }
        stories = found;
    });
}

void KelItemSuiteLayoutCSB::ApplyConfiguredObjectAction()
{
    GuardSuiteOperation("IKelItemSuite::ApplyConfiguredObjectAction", [&] {
        const ZelClientConfig& config = ZelClientConfig::GetInstance();
        // Both settings are needed: the switch has to be on and the path filled in. The path is
        // only tested here and not passed on.
        if (!config.GetReimportImages() || config.GetReimportPath().empty())
            return;
        const std::unique_ptr<hs::UIDList> items = SelectedItems();
        const hs::InterfacePtr<hs::ILinkUtils> linkUtils(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
        if (!items || !linkUtils)
            return;
        for (hs::int32 i = items->Length() - 1; i >= 0; --i) {
            const hs::UID link = linkUtils->GetLink(items->GetRef(i));
            // A frame without a link is passed over, so a mixed selection still gets its remaining
            // links updated.
            if (link == hs::kInvalidUID)
                continue;
            if (const hs::InterfacePtr<hs::ILink> data(hs::UIDRef(items->GetDataBase(), link), hs::IID_ILINK); data)
                data->Update(hs::kFalse, 0, link);
        }
    });
}
