/*
 * Answers questions about one page item and changes it, querying the host interfaces it needs from
 * ref_ inside each call, so that the UIDRef is the lasting link to the host. Questions of place
 * and nesting follow the item hierarchy up or down, while thread, paragraph style, tag and
 * text-frame edit-lock work first goes from the frame to its story and so concerns the whole
 * thread. A null item or a missing interface gives a neutral result such as false, kInvalidUID or
 * an empty value, or leaves the output as it was. Fill, paragraph style, child locks and deletion
 * are changed through host commands, edit locks and descriptions directly on their interfaces.
 */
#include "commonZi/ZiPageItem.h"

#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPage.h"
#include "commonZi/ZiPlaceUtils.h"
#include "commonZi/ZiSessionUtils.h"
#include "commonZi/ZiSwatchUtils.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/hyperlinks/IHyperlink.h"
#include "host/hyperlinks/IHyperlinkDestination.h"
#include "host/hyperlinks/IHyperlinkTable.h"
#include "host/hyperlinks/IPageItemHyperlinkSource.h"
#include "host/base/PMRect.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/ITransform.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/layout/ITransformFacade.h"
#include "host/layout/items/IDescription.h"
#include "host/layout/items/IItemLockData.h"
#include "host/layout/items/IPageItemTypeUtils.h"
#include "host/layout/utils/ILayoutUtils.h"
#include "host/layout/items/IItemLock.h"
#include "host/layout/utils/ILockUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/swatches/IFillCmdData.h"
#include "host/swatches/IFillData.h"
#include "host/swatches/ISwatchUtils.h"
#include "host/tables/ITableCellLink.h"
#include "host/tables/ITableUtils.h"
#include "host/text/IAnchoredItem.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/IInlineUtils.h"
#include "host/text/IStoryFrameList.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Recursive part of GetChildren. With expand, a group is replaced at its own place by its members,
// at every depth, so the host's child order is kept: the children A, group (B, C), D give A, B, C,
// D, and without expand A, group, D.
void AppendChildren(const hs::IHierarchy& node, std::vector<ZiPageItem>& children, bool expand)
{
    // Child UIDs carry no database of their own, so they are paired with the one the node lives
    // in.
    hs::IDataBase* db = hs::GetUIDRef(&node).GetDataBase();
    for (hs::int32 i = 0; i < node.GetChildCount(); ++i)
    {
        const hs::UID uid = node.GetChildUID(i);
        if (uid == hs::kInvalidUID)
            continue;
        const hs::UIDRef child(db, uid);
        if (expand && ZiPageItem::TypeTest(child, &hs::IPageItemTypeUtils::IsGroup))
        {
            if (hs::InterfacePtr<hs::IHierarchy> group(child, hs::IID_IHIERARCHY); group)
                AppendChildren(*group, children, expand);
            // Reached whether or not the group offers a hierarchy: under expand a group is never
            // listed itself, and an empty one adds nothing.
            continue;
        }
        children.emplace_back(child);
    }
}

}  // namespace

// Shared gate of the kind tests below, taking the host's test as a member function pointer. The
// null check comes before the call, so the host is not asked about a null reference. False
// therefore means either that the item is of another kind or that the host could not be asked.
bool ZiPageItem::TypeTest(const hs::UIDRef& item, TypeTestFunction test)
{
    hs::InterfacePtr<hs::IPageItemTypeUtils> utils(hs::UtilsBoss::QueryUtils<hs::IPageItemTypeUtils>());
    return !item.IsNull() && utils && (utils.get()->*test)(item);
}

// Depends on the database alone; the item's own UID plays no part in the result.
hs::UIDRef ZiPageItem::GetDocumentUIDRef() const
{
    hs::IDataBase* db = ref_.GetDataBase();
    return db != nullptr ? hs::UIDRef(db, db->GetRootUID()) : hs::UIDRef();
}

// UIDs are unique only within one database, so two open documents can both hold the same number;
// both parts must match.
bool ZiPageItem::IsSame(const ZiPageItem& other) const
{
    return ref_.GetDataBase() == other.ref_.GetDataBase() && ref_.GetUID() == other.ref_.GetUID();
}

std::wstring ZiPageItem::GetLastError(bool clear)
{
    // Copied before the clearing below, so the caller still receives the message that is being
    // removed.
    std::wstring text = lastError_;
    if (clear)
        lastError_.clear();
    return text;
}

hs::UIDRef ZiPageItem::GetFirstChildRef() const
{
    hs::InterfacePtr<hs::IHierarchy> hierarchy(ref_, hs::IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() == 0)
        return {};
    return hs::UIDRef(ref_.GetDataBase(), hierarchy->GetChildUID(0));
}

// Appends to the caller's vector without emptying it; an item without a hierarchy adds nothing.
void ZiPageItem::GetChildren(std::vector<ZiPageItem>& children, bool expand) const
{
    if (hs::InterfacePtr<hs::IHierarchy> hierarchy(ref_, hs::IID_IHIERARCHY); hierarchy)
        AppendChildren(*hierarchy, children, expand);
}

// The group pointer may be null when only the yes or no matters, and the item behind it is written
// only on success.
bool ZiPageItem::GetParentGroup(ZiPageItem* group, bool outermost) const
{
    if (!IsValid())
        return false;
    hs::UIDRef found;
    FindEnclosingGroup(ref_, found, outermost);
    if (found.IsNull())
        return false;
    if (group != nullptr)
        group->SetUIDRef(found);
    return true;
}

// The story lists its text columns, not the page items a user sees as frames, so each column is
// mapped to its frame and those without one are left out. Only UIDs are appended, so the list must
// belong to this item's database. For anything but a text frame the list stays as it was.
void ZiPageItem::GetThreadFrames(hs::UIDList& frames) const
{
    if (!IsTextFrame())
        return;
    hs::InterfacePtr<hs::IStoryFrameList> list(GetFrameStoryRef(ref_), hs::IID_ISTORYFRAMELIST);
    if (!list)
        return;
    for (const hs::UID textFrame : list->GetFrames())
    {
        hs::InterfacePtr<hs::IHierarchy> column(hs::UIDRef(ref_.GetDataBase(), textFrame), hs::IID_IHIERARCHY);
        const hs::UIDRef frame = GetFrameOfTextColumn(column.get(), 1);
        if (!frame.IsNull())
            frames.Append(frame.GetUID());
    }
}

// Falls back to the item itself whenever no first frame can be found: for other kinds of item, a
// story without frames or a column without a holder. Callers can thus use the result without
// testing for a thread first.
ZiPageItem ZiPageItem::GetFirstThreadFrame() const
{
    if (IsTextFrame())
    {
        hs::InterfacePtr<hs::IStoryFrameList> list(GetFrameStoryRef(ref_), hs::IID_ISTORYFRAMELIST);
        if (list && !list->GetFrames().empty())
        {
            hs::InterfacePtr<hs::IHierarchy> column(hs::UIDRef(ref_.GetDataBase(), list->GetFrames().front()),
                                                    hs::IID_IHIERARCHY);
            const hs::UIDRef frame = GetFrameOfTextColumn(column.get(), 1);
            if (!frame.IsNull())
                return ZiPageItem(frame);
        }
    }
    return ZiPageItem(ref_);
}

bool ZiPageItem::IsGroup() const
{
    return TypeTest(ref_, &hs::IPageItemTypeUtils::IsGroup);
}

// Text frames carry the same frame data, so the missing text content is what tells the two apart;
// this test and IsTextFrame are never both true for one item.
bool ZiPageItem::IsGraphicFrame() const
{
    hs::InterfacePtr<hs::IGraphicFrameData> data(ref_, hs::IID_IGRAPHICFRAMEDATA);
    return data && data->IsGraphicFrame() && data->GetTextContentUID() == hs::kInvalidUID;
}

bool ZiPageItem::IsTextFrame() const
{
    hs::InterfacePtr<hs::IGraphicFrameData> data(ref_, hs::IID_IGRAPHICFRAMEDATA);
    return data && data->GetTextContentUID() != hs::kInvalidUID;
}

bool ZiPageItem::IsExcludedKind() const
{
    return TypeTest(ref_, &hs::IPageItemTypeUtils::IsExcludedKind);
}

bool ZiPageItem::IsNestedKind() const
{
    return TypeTest(ref_, &hs::IPageItemTypeUtils::IsNestedKind);
}

bool ZiPageItem::IsTextCarrierKind() const
{
    return TypeTest(ref_, &hs::IPageItemTypeUtils::IsTextCarrierKind);
}

bool ZiPageItem::IsCellContent() const
{
    return TypeTest(ref_, &hs::IPageItemTypeUtils::IsTableCellContent);
}

hs::UID ZiPageItem::GetPageUID() const
{
    hs::InterfacePtr<hs::ILayoutUtils> utils(hs::UtilsBoss::QueryUtils<hs::ILayoutUtils>());
    if (!utils || !IsValid())
        return hs::kInvalidUID;
    // The host's page of an item is the page under the centre of its bounds, kInvalidUID on the
    // pasteboard or on a master spread.
    return utils->GetPageUID(ref_);
}

// The page argument keeps its old value on false, which includes items on the pasteboard.
bool ZiPageItem::GetPage(ZiPage& page) const
{
    const hs::UID uid = GetPageUID();
    if (uid == hs::kInvalidUID)
        return false;
    page = ZiPage(hs::UIDRef(ref_.GetDataBase(), uid));
    return true;
}

bool ZiPageItem::IsOnMasterPage() const
{
    hs::InterfacePtr<hs::ILayoutUtils> utils(hs::UtilsBoss::QueryUtils<hs::ILayoutUtils>());
    if (!utils || !IsValid())
        return false;
    // Goes by the owner rather than by GetPageUID, which gives kInvalidUID on a master spread and
    // so could not answer here.
    const hs::UID owner = utils->GetOwnerUID(ref_);
    return owner != hs::kInvalidUID && utils->IsMasterPage(hs::UIDRef(ref_.GetDataBase(), owner));
}

// Gives the box relative to the top-left corner of the item's page, or in spread coordinates when
// there is no page to measure from. The four outputs are written together at the end, so on false
// none has changed.
bool ZiPageItem::GetBounds(double& left, double& top, double& width, double& height) const
{
    hs::InterfacePtr<hs::IHierarchy> hierarchy(ref_, hs::IID_IHIERARCHY);
    if (!hierarchy)
        return false;
    hs::InterfacePtr<hs::IHierarchy> spread(hs::UIDRef(ref_.GetDataBase(), hierarchy->GetSpreadUID()), hs::IID_IHIERARCHY);
    hs::InterfacePtr<hs::IGeometry> geometry(ref_, hs::IID_IGEOMETRY);
    hs::InterfacePtr<hs::ITransform> transform(ref_, hs::IID_ITRANSFORM);
    // The spread is not used for the measuring; it is queried to refuse items that do not lie on
    // one.
    if (!spread || !geometry || !transform)
        return false;
    hs::PMMatrix toPage = transform->GetInnerToSpreadMatrix();
    ZiPage page;
    if (GetPage(page))
    {
        hs::InterfacePtr<hs::IGeometry> pageGeometry(page.GetUIDRef(), hs::IID_IGEOMETRY);
        hs::InterfacePtr<hs::ITransform> pageTransform(page.GetUIDRef(), hs::IID_ITRANSFORM);
        if (pageGeometry && pageTransform)
        {
            // The page's box is taken in spread coordinates too, so that its corner can be
            // subtracted from the item's position.
            const hs::PMRect pageBox = pageGeometry->GetBBox(pageTransform->GetInnerToSpreadMatrix());
            hs::PMMatrix shift;
            // Moves the origin from the spread to the page corner: with a page starting at x =
            // 600, an item at x = 650 in the spread gets left = 50. The shift is joined after the
            // spread matrix because its distances are measured in spread coordinates.
            shift.SetTranslation(hs::PMPoint{-pageBox.Left(), -pageBox.Top()});
            toPage = toPage * shift;
        }
    }
    const hs::PMRect box = geometry->GetBBox(toPage);
    left = box.Left();
    top = box.Top();
    width = box.Width();
    height = box.Height();
    return true;
}

// Walks the tree from the item's root and returns the 1-based count at which the item is met. With
// a root holding A and B, and A holding A1, the places are root 1, A 2, A1 3, B 4. The numbers
// compare only between items under the same root, and shift when items are added or removed before
// them. The position is untouched on false.
bool ZiPageItem::GetStackingPosition(int& position) const
{
    hs::InterfacePtr<hs::IHierarchy> hierarchy(ref_, hs::IID_IHIERARCHY);
    if (!hierarchy)
        return false;
    hs::InterfacePtr<hs::IHierarchy> root(hierarchy->QueryRoot());
    if (!root)
        return false;
    hs::IDataBase* db = ref_.GetDataBase();
    const hs::UID rootUID = hs::GetUIDRef(root.get()).GetUID();
    // Depth first in pre-order: a node counts when it is reached, so each item has its own place
    // and items drawn later (later siblings, what lies below them) count higher.
    int count = 0;
    // An explicit stack takes the place of recursion, so deep nesting does not use up the call
    // stack.
    std::vector<hs::UID> stack{rootUID};
    while (!stack.empty())
    {
        const hs::UID node = stack.back();
        stack.pop_back();
        ++count;
        if (node == ref_.GetUID())
        {
            position = count;
            return true;
        }
        hs::InterfacePtr<hs::IHierarchy> nodeHierarchy(hs::UIDRef(db, node), hs::IID_IHIERARCHY);
        // A node without a hierarchy has been counted already; it merely has no children to visit.
        if (!nodeHierarchy)
            continue;
        const std::vector<hs::UID> children = nodeHierarchy->GetChildren();
        // Pushed in reverse so that the first child ends on top and is visited next, with all that
        // lies below it, before its later siblings.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    // Not below its own root: the hierarchy gives the item no place.
    return false;
}

std::wstring ZiPageItem::GetHyperlinkURL() const
{
    constexpr hs::int32 kUrlDestination = 2;
    if (!IsValid())
        return {};
    // The hyperlink whose source is the page-item source naming this item.
    hs::IDataBase* db = ref_.GetDataBase();
    hs::InterfacePtr<hs::IHyperlinkTable> table(GetDocumentUIDRef(), hs::IID_IHYPERLINKTABLE);
    // The table is tested in the loop condition, so a document without one falls through to the
    // empty result.
    for (hs::int32 i = 0; table && i < table->GetHyperlinkCount(); ++i)
    {
        hs::InterfacePtr<hs::IHyperlink> hyperlink(hs::UIDRef(db, table->GetNthHyperlink(i)), hs::IID_IHYPERLINK);
        if (!hyperlink)
            continue;
        hs::InterfacePtr<hs::IPageItemHyperlinkSource> source(hs::UIDRef(db, hyperlink->GetSourceUID()),
                                                              hs::IID_IPAGEITEMHYPERLINKSOURCE);
        if (!source || source->GetSourceUID() != ref_.GetUID())
            continue;
        hs::InterfacePtr<hs::IHyperlinkDestination> destination(hyperlink->GetDestination(),
                                                                hs::IID_IHYPERLINKDESTINATION);
        // The first link naming this item decides: if it leads to something other than a URL, the
        // search ends with an empty string and does not go on to later links.
        if (!destination || destination->GetType() != kUrlDestination)
            return {};
        return PMStringToWString(destination->GetURL());
    }
    return {};
}

// Anchors, table cells, locks, appearance and the text of text frames.

namespace {

// The edit-lock data that answers for the item: its story's for a text frame (a text frame that
// is a host text-frame object), else its own.
hs::UIDRef EditLockHolder(const ZiPageItem& item)
{
    const hs::UIDRef& ref = item.GetUIDRef();
    hs::InterfacePtr<hs::IGraphicFrameData> data(ref, hs::IID_IGRAPHICFRAMEDATA);
    const hs::UID textFrame = data ? data->GetTextContentUID() : hs::kInvalidUID;
    if (textFrame == hs::kInvalidUID)
        return ref;
    hs::InterfacePtr<hs::IPMUnknown> object(hs::UIDRef(ref.GetDataBase(), textFrame), hs::IID_ITEXTFRAMEOBJECT);
    return object ? GetFrameStoryRef(ref) : ref;
}

// The story of a text frame; null for other items.
hs::UIDRef TextFrameStory(const ZiPageItem& item)
{
    return item.IsTextFrame() ? GetFrameStoryRef(item.GetUIDRef()) : hs::UIDRef();
}

// The paragraph strand of the story's text model; null without a model.
hs::InterfacePtr<hs::IAttributeStrand> ParagraphStrand(const hs::ITextModel* model)
{
    if (model == nullptr)
        return {};
    // The strand comes back under a general type; the cast is right because the interface asked
    // for is IAttributeStrand. The InterfacePtr then takes charge of the queried reference.
    return hs::InterfacePtr<hs::IAttributeStrand>(
        static_cast<hs::IAttributeStrand*>(model->QueryStrand(hs::kParaAttrStrandBoss, hs::IID_IATTRIBUTESTRAND)));
}

}  // namespace

// Stays in spread coordinates, whereas GetBounds moves its box to the page. A missing interface
// gives a default rectangle, which the caller cannot tell from a real result of the same value.
hs::PMRect ZiPageItem::GetTransformedBounds() const
{
    hs::InterfacePtr<hs::ITransformFacade> facade(ref_, hs::IID_ITRANSFORMFACADE);
    hs::InterfacePtr<hs::IGeometry> geometry(ref_, hs::IID_IGEOMETRY);
    if (!facade || !geometry)
        return {};
    return facade->GetBoundingBox(geometry.get(), hs::PMMatrix(), hs::ITransformFacade::kSpreadSpace,
                                  hs::ITransformFacade::kPathBounds);
}

void ZiPageItem::GetBoundsSize(double& width, double& height) const
{
    hs::InterfacePtr<hs::ITransformFacade> facade(ref_, hs::IID_ITRANSFORMFACADE);
    hs::InterfacePtr<hs::IGeometry> geometry(ref_, hs::IID_IGEOMETRY);
    // GetTransformedBounds makes the same check but answers with a default rectangle; testing here
    // first keeps the caller's width and height untouched instead of overwriting them with that
    // rectangle's size.
    if (!facade || !geometry)
        return;
    const hs::PMRect box = GetTransformedBounds();
    width = box.Width();
    height = box.Height();
}

// The anchoring data sits on the item's parent, not on the item, so the UID returned is the
// parent's, and only if it really carries that data.
hs::UID ZiPageItem::GetAnchorUID() const
{
    if (!IsAnchored())
        return hs::kInvalidUID;
    const hs::UIDRef parent = GetParentRef(ref_);
    hs::InterfacePtr<hs::IAnchoredItem> anchor(parent, hs::IID_IANCHOREDITEM);
    return anchor ? parent.GetUID() : hs::kInvalidUID;
}

// Pass null to ask only whether the item is inline, as IsInline does; the container is set only on
// true.
bool ZiPageItem::GetInlineContainer(ZiPageItem* container) const
{
    hs::InterfacePtr<hs::IInlineUtils> utils(hs::UtilsBoss::QueryUtils<hs::IInlineUtils>());
    hs::UIDRef found;
    if (!utils || !IsValid() || !utils->IsInline(ref_, &found))
        return false;
    if (container != nullptr)
        container->SetUIDRef(found);
    return true;
}

hs::UIDRef ZiPageItem::GetCellOwnerFrameRef() const
{
    if (!IsCellContent())
        return {};
    // The link to the table is held by the parent of the cell's content, hence the kind test
    // before the step up.
    hs::InterfacePtr<hs::ITableCellLink> link(GetParentRef(ref_), hs::IID_ITABLECELLLINK);
    if (!link)
        return {};
    // The table frame's parent is the text frame showing the table, whose parent holds it.
    return GetParentRef(GetParentRef(link->GetTableFrameRef()));
}

bool ZiPageItem::IsInline() const
{
    return GetInlineContainer(nullptr);
}

// Climbs from the item through its parents until one is inline. The item itself is tested first,
// so an inline item counts as inside; the climb ends at a null reference or an invalid UID.
bool ZiPageItem::IsInsideInline() const
{
    hs::InterfacePtr<hs::IInlineUtils> utils(hs::UtilsBoss::QueryUtils<hs::IInlineUtils>());
    if (!utils)
        return false;
    // Bounded by the depth a sound hierarchy can have.
    hs::UIDRef at = ref_;
    for (int steps = 0; !at.IsNull() && at.GetUID() != hs::kInvalidUID && steps < 10000; ++steps)
    {
        if (utils->IsInline(at))
            return true;
        at = GetParentRef(at);
    }
    return false;
}

bool ZiPageItem::IsAnchored() const
{
    // Validity must be tested first, as the database pointer is used right after it. Objects of
    // the inline class itself are ruled out before the host's test is asked.
    if (!IsValid() || ref_.GetDataBase()->GetClass(ref_.GetUID()) == hs::kInlineBoss)
        return false;
    return TypeTest(ref_, &hs::IPageItemTypeUtils::IsAnchoredObject);
}

bool ZiPageItem::IsInTableCell() const
{
    hs::InterfacePtr<hs::ITableUtils> utils(hs::UtilsBoss::QueryUtils<hs::ITableUtils>());
    return utils && IsValid() && utils->IsTableCellContent(ref_);
}

// Finds the frame that shows the anchor: the host gives the story and the text position of the
// anchor, and the story's columns are searched for the one whose range holds that position. The
// frame argument changes only on true.
bool ZiPageItem::GetAnchorFrame(ZiPageItem& frame) const
{
    hs::InterfacePtr<hs::IInlineUtils> utils(hs::UtilsBoss::QueryUtils<hs::IInlineUtils>());
    hs::UIDRef story;
    hs::int32 position = -1;
    if (!utils || !IsValid() || !utils->GetAnchor(ref_, &story, &position))
        return false;
    hs::InterfacePtr<hs::IStoryFrameList> list(story, hs::IID_ISTORYFRAMELIST);
    if (!list)
        return false;
    for (const hs::UID textFrame : list->GetFrames())
    {
        hs::InterfacePtr<hs::ITextFrameColumn> column(hs::UIDRef(story.GetDataBase(), textFrame),
                                                      hs::IID_ITEXTFRAMECOLUMN);
        // Ranges include their start and exclude their end. With columns of 0 to 100 and 100 to
        // 150, position 100 belongs to the second alone. A position that no column shows, as in
        // overset text, ends in false.
        if (!column || position < column->TextStart() || position >= column->TextStart() + column->TextSpan())
            continue;
        const hs::UIDRef holder = GetFrameOfTextColumn(column.get(), 1);
        if (holder.IsNull())
            return false;
        frame.SetUIDRef(holder);
        return true;
    }
    return false;
}

bool ZiPageItem::IsEditLocked() const
{
    if (!IsValid())
        return false;
    hs::InterfacePtr<hs::IItemLockData> lock(EditLockHolder(*this), hs::IID_IITEMLOCKDATA);
    // Reading the insert lock is enough for locks set here, since SetEditLocked gives the insert
    // and attribute locks the same value.
    return lock && lock->GetInsertLock(hs::kTrue);
}

// Works in two steps: the lock flags on the object EditLockHolder names, then the position lock of
// the item's direct children. Because a text frame's flags sit on its story, locking one frame
// locks the text of the whole thread.
void ZiPageItem::SetEditLocked(bool locked)
{
    if (!IsValid())
        return;
    const hs::UIDRef holder = EditLockHolder(*this);
    hs::InterfacePtr<hs::IItemLockData> lock(holder, hs::IID_IITEMLOCKDATA);
    hs::IDataBase* db = ref_.GetDataBase();
    // Missing lock data skips only the flags; the children are still handled below.
    if (lock)
    {
        db->BeginTransaction();
        lock->SetInsertLock(locked ? hs::kTrue : hs::kFalse);
        lock->SetAttributeLock(locked ? hs::kTrue : hs::kFalse);
        db->EndTransaction();
    }
    // A holder other than the item is the story of a text frame, for which the flags are all there
    // is to set.
    if (holder != ref_)
        return;
    hs::InterfacePtr<hs::IHierarchy> hierarchy(ref_, hs::IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() == 0)
        return;
    hs::UIDList children(db);
    for (const hs::UID child : hierarchy->GetChildren())
        children.Append(child);
    hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kLockPositionCmdBoss));
    hs::InterfacePtr<hs::IBoolData> flag(command, hs::IID_IBOOLDATA2);
    if (!command || !flag)
        return;
    flag->Set(locked ? hs::kTrue : hs::kFalse);
    // The list holds the children and not the item, whose own position lock is the business of
    // SetPositionLocked.
    command->SetItemList(children);
    hs::CmdUtils::ProcessCommand(command);
}

// The host is asked first whether the change is possible, and nothing happens when it is not. No
// result is returned, so a caller who must know reads IsPositionLocked afterwards.
void ZiPageItem::SetPositionLocked(bool locked)
{
    hs::InterfacePtr<hs::ILockUtils> utils(hs::UtilsBoss::QueryUtils<hs::ILockUtils>());
    if (!utils || !IsValid())
        return;
    const hs::UIDList items(ref_);
    if (locked && utils->CanLockPosition(items))
        utils->LockPosition(items);
    else if (!locked && utils->CanUnlockPosition(items))
        utils->UnlockPosition(items);
}

bool ZiPageItem::IsPositionLocked() const
{
    hs::InterfacePtr<hs::IItemLock> lock(ref_, hs::IID_IITEMLOCK);
    return lock && lock->IsLocked();
}

hs::UID ZiPageItem::GetFillSwatchUID() const
{
    hs::InterfacePtr<hs::IFillData> fill(ref_, hs::IID_IFILLDATA);
    hs::InterfacePtr<hs::ISwatchUtils> utils(hs::UtilsBoss::QueryUtils<hs::ISwatchUtils>());
    if (!fill || !utils)
        return hs::kInvalidUID;
    // A fill the swatch utilities cannot render with is no swatch.
    const hs::UID swatch = fill->GetFillSwatch();
    hs::InterfacePtr<hs::IPMUnknown> render(utils->QueryRenderObject(ref_.GetDataBase(), swatch));
    return render ? swatch : hs::kInvalidUID;
}

void ZiPageItem::SetFillColor(int rgb)
{
    const hs::UIDRef document = GetDocumentUIDRef();
    hs::InterfacePtr<hs::ISwatchUtils> utils(hs::UtilsBoss::QueryUtils<hs::ISwatchUtils>());
    if (document.IsNull() || !utils)
        return;
    const hs::UID swatch = GetSwatchForRGB(document, rgb);
    // The fill command takes a render object rather than a swatch UID, so the swatch is resolved
    // here; without a render object the old fill stays.
    hs::InterfacePtr<hs::IPMUnknown> render(utils->QueryRenderObject(ref_.GetDataBase(), swatch));
    hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kFillCmdBoss));
    hs::InterfacePtr<hs::IFillCmdData> data(command, hs::IID_IFILLCMDDATA);
    if (!render || !command || !data)
        return;
    data->SetRenderObject(render.get());
    command->SetItemList(hs::UIDList(ref_));
    hs::CmdUtils::ProcessCommand(command);
}

void ZiPageItem::SetImageDescription(const std::string& utf8)
{
    hs::InterfacePtr<hs::IDescription> description(ref_, hs::IID_IDESCRIPTION);
    if (!description)
        return;
    description->SetSourceChoice(0);
    description->SetDescription(hs::PMString(std::string_view(utf8)));
}

// Reads the style at index 0 of the story, so a frame further down the thread reports the story's
// first paragraph and not the first one it shows. For other items the null story leads to a null
// model and strand, and so to kInvalidUID.
hs::UID ZiPageItem::GetFirstParagraphStyle() const
{
    hs::InterfacePtr<hs::ITextModel> model(TextFrameStory(*this), hs::IID_ITEXTMODEL);
    hs::InterfacePtr<hs::IAttributeStrand> strand = ParagraphStrand(model.get());
    return strand ? strand->GetStyleUID(0) : hs::kInvalidUID;
}

// Restyles only the text that still has the root or the default paragraph style, so paragraphs
// given another style keep it. The walk covers the whole story, whichever frame of the thread it
// was called on.
void ZiPageItem::ApplyParagraphStyle(hs::UID style)
{
    const hs::UIDRef story = TextFrameStory(*this);
    hs::InterfacePtr<hs::IDocument> document(GetDocumentUIDRef(), hs::IID_IDOCUMENT);
    if (story.IsNull() || !document)
        return;
    hs::InterfacePtr<hs::IStyleGroupManager> styles(document->GetDocWorkSpace(), hs::IID_IPARASTYLEGROUPMANAGER);
    hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    hs::InterfacePtr<hs::ITextModelCmds> commands(story, hs::IID_ITEXTMODELCMDS);
    hs::InterfacePtr<hs::IAttributeStrand> strand = ParagraphStrand(model.get());
    // The model needs no test of its own: ParagraphStrand returns null for a null model, so a
    // strand here proves that there is one.
    if (!styles || !commands || !strand)
        return;
    hs::UID rootStyle = hs::kInvalidUID;
    hs::UID defaultStyle = hs::kInvalidUID;
    styles->GetDefaultStyleUIDs(&rootStyle, &defaultStyle);
    hs::IDataBase* db = story.GetDataBase();
    db->BeginTransaction();
    // The story's final character is never part of an edit.
    const hs::int32 end = model->GetStoryTextEnd();
    // Advances by runs of one style. With a total length of 101 and a text end of 100, a default
    // run at 0 to 40 is restyled, a run of another style at 40 to 70 is passed over, and the last
    // default run of 31 from index 70 is cut to min(31, 100 - 70) = 30.
    for (hs::int32 index = 0; index < model->TotalLength();)
    {
        hs::int32 length = 0;
        const hs::UID applied = strand->GetStyleUID(index, &length);
        // A run of no length would keep the index in place forever. Leaving by break rather than
        // return lets the transaction still be ended.
        if (length <= 0)
            break;
        const hs::int32 editable = std::min(length, end - index);
        // The test for kInvalidUID matters because the two default styles start with that value,
        // and text without a style would match one the host did not fill in. The test on editable
        // skips a run that holds just the final character, where end - index is 0.
        if (applied != hs::kInvalidUID && (applied == rootStyle || applied == defaultStyle) && editable > 0)
        {
            hs::InterfacePtr<hs::ICommand> apply(commands->ApplyStyleCmd(index, editable, style, hs::kParaAttrStrandBoss));
            if (apply)
                hs::CmdUtils::ProcessCommand(apply);
        }
        // Steps by the full run and not by the shortened length, or the loop would stop short at
        // the final character. Applying a style adds and removes no characters, so the length read
        // earlier still holds.
        index += length;
    }
    db->EndTransaction();
}

void ZiPageItem::ReplaceTags(const std::map<std::wstring, std::wstring>& tags)
{
    const hs::UIDRef story = TextFrameStory(*this);
    if (story.IsNull())
        return;
    // The map yields its tags in ascending order, and each replacement works on the text the
    // previous one left. A replacement text that contains a later tag is therefore replaced in its
    // turn: with [a] giving [b] and [b] giving x, both end as x.
    for (const auto& [tag, text] : tags)
        ReplaceAllText(tag, text, story);
}

// Empties a graphic frame but keeps the frame. False covers a text frame, a frame that is already
// empty and a failed command alike.
bool ZiPageItem::DeleteContent()
{
    if (!IsGraphicFrame())
        return false;
    const hs::InterfacePtr<hs::IHierarchy> hierarchy(ref_, hs::IID_IHIERARCHY);
    if (!hierarchy || hierarchy->GetChildCount() == 0)
        return false;
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kDeleteCmdBoss));
    if (!command)
        return false;
    hs::UIDList items(ref_.GetDataBase());
    // Only the first child is handed to the delete command; naming the item here instead would
    // delete the frame itself.
    items.Append(hierarchy->GetChildUID(0));
    command->SetItemList(items);
    return hs::CmdUtils::ProcessCommand(command) == hs::kSuccess;
}
