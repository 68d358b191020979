#include "commonZi/ZiPageItem.h"

#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiPage.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/database/IDataBase.h"
#include "host/hyperlinks/HyperlinkIDs.h"
#include "host/hyperlinks/IHyperlink.h"
#include "host/hyperlinks/IHyperlinkDestination.h"
#include "host/hyperlinks/IHyperlinkTable.h"
#include "host/hyperlinks/IPageItemHyperlinkSource.h"
#include "host/base/PMRect.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/ITransform.h"
#include "host/layout/items/IGraphicFrameData.h"
#include "host/layout/items/IPageItemTypeUtils.h"
#include "host/layout/utils/ILayoutUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/text/IStoryFrameList.h"

#include <vector>

namespace {

using TypeTestFunction = hs::bool16 (hs::IPageItemTypeUtils::*)(const hs::UIDRef&) const;

hs::InterfacePtr<hs::IPageItemTypeUtils> TypeUtils()
{
    return hs::InterfacePtr<hs::IPageItemTypeUtils>(hs::UtilsBoss::QueryUtils<hs::IPageItemTypeUtils>());
}

// The answer of one type test on the item; false for a null item or without the utilities.
bool TypeTest(const hs::UIDRef& item, TypeTestFunction test)
{
    hs::InterfacePtr<hs::IPageItemTypeUtils> utils = TypeUtils();
    return !item.IsNull() && utils && (utils.get()->*test)(item);
}

void AppendChildren(const hs::IHierarchy& node, std::vector<ZiPageItem>& children, bool expand)
{
    hs::IDataBase* db = hs::GetUIDRef(&node).GetDataBase();
    for (hs::int32 i = 0; i < node.GetChildCount(); ++i)
    {
        const hs::UID uid = node.GetChildUID(i);
        if (uid == hs::kInvalidUID)
            continue;
        const hs::UIDRef child(db, uid);
        if (expand && TypeTest(child, &hs::IPageItemTypeUtils::IsGroup))
        {
            if (hs::InterfacePtr<hs::IHierarchy> group(child, hs::IID_IHIERARCHY); group)
                AppendChildren(*group, children, expand);
            continue;
        }
        children.emplace_back(child);
    }
}

}  // namespace

hs::UIDRef ZiPageItem::GetDocumentUIDRef() const
{
    hs::IDataBase* db = ref_.GetDataBase();
    return db != nullptr ? hs::UIDRef(db, db->GetRootUID()) : hs::UIDRef();
}

bool ZiPageItem::IsSame(const ZiPageItem& other) const
{
    return ref_.GetDataBase() == other.ref_.GetDataBase() && ref_.GetUID() == other.ref_.GetUID();
}

std::wstring ZiPageItem::GetLastError(bool clear)
{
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

void ZiPageItem::GetChildren(std::vector<ZiPageItem>& children, bool expand) const
{
    if (hs::InterfacePtr<hs::IHierarchy> hierarchy(ref_, hs::IID_IHIERARCHY); hierarchy)
        AppendChildren(*hierarchy, children, expand);
}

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
    const hs::UID owner = utils->GetOwnerUID(ref_);
    return owner != hs::kInvalidUID && utils->IsMasterPage(hs::UIDRef(ref_.GetDataBase(), owner));
}

bool ZiPageItem::GetBounds(double& left, double& top, double& width, double& height) const
{
    hs::InterfacePtr<hs::IHierarchy> hierarchy(ref_, hs::IID_IHIERARCHY);
    if (!hierarchy)
        return false;
    hs::InterfacePtr<hs::IHierarchy> spread(hs::UIDRef(ref_.GetDataBase(), hierarchy->GetSpreadUID()), hs::IID_IHIERARCHY);
    hs::InterfacePtr<hs::IGeometry> geometry(ref_, hs::IID_IGEOMETRY);
    hs::InterfacePtr<hs::ITransform> transform(ref_, hs::IID_ITRANSFORM);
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
            const hs::PMRect pageBox = pageGeometry->GetBBox(pageTransform->GetInnerToSpreadMatrix());
            hs::PMMatrix shift;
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
    if (rootUID == ref_.GetUID())
    {
        position = 1;
        return true;
    }
    int count = 0;
    std::vector<hs::UID> stack{rootUID};
    while (!stack.empty())
    {
        const hs::UID node = stack.back();
        stack.pop_back();
        ++count;
        hs::InterfacePtr<hs::IHierarchy> nodeHierarchy(hs::UIDRef(db, node), hs::IID_IHIERARCHY);
        if (!nodeHierarchy)
            continue;
        const std::vector<hs::UID> children = nodeHierarchy->GetChildren();
        for (const hs::UID child : children)
            if (child == ref_.GetUID())
            {
                position = count + 1;
                return true;
            }
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    position = count;
    return true;
}

std::wstring ZiPageItem::GetHyperlinkURL() const
{
    constexpr hs::int32 kUrlDestination = 2;
    if (!IsValid())
        return {};
    // The hyperlink whose source is the page-item source naming this item.
    hs::IDataBase* db = ref_.GetDataBase();
    hs::InterfacePtr<hs::IHyperlinkTable> table(GetDocumentUIDRef(), hs::IID_IHYPERLINKTABLE);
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
        if (!destination || destination->GetType() != kUrlDestination)
            return {};
        return PMStringToWString(destination->GetURL());
    }
    return {};
}
