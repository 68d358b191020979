#include "commonZi/ZiPage.h"

#include "common/VyConversions.h"
#include "common/VyLogger.h"
#include "commonZi/ZiSessionUtils.h"
#include "commonZi/ZiItemTraversal.h"
#include "host/base/HostConstants.h"
#include "host/base/PMRect.h"
#include "host/base/PMString.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IBoolData.h"
#include "host/database/IDataBase.h"
#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/IMargins.h"
#include "host/layout/IPageList.h"
#include "host/layout/ISpread.h"
#include "host/layout/ISpreadList.h"
#include "host/layout/ITransform.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/items/IPageItemTypeUtils.h"
#include "host/layout/utils/ILayoutUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"

#include <exception>

namespace {

// The page string as the page list gives it, with or without the section prefix.
bool ReadPageString(const hs::UIDRef& document, const hs::UIDRef& page, bool withPrefix, std::wstring& text)
{
    hs::InterfacePtr<hs::IPageList> list(document, hs::IID_IPAGELIST);
    if (!list)
        return false;
    hs::PMString string;
    list->GetPageString(page.GetUID(), &string, withPrefix ? hs::kTrue : hs::kFalse,
                        withPrefix ? hs::kFalse : hs::kTrue, 0, hs::kTrue);
    text = PMStringToWString(string);
    return true;
}

}  // namespace

hs::UIDRef ZiPage::GetDocumentUIDRef() const
{
    hs::IDataBase* db = ref_.GetDataBase();
    return db != nullptr ? hs::UIDRef(db, db->GetRootUID()) : hs::UIDRef();
}

int ZiPage::GetPageNumber() const
{
    hs::InterfacePtr<hs::IPageList> list(GetDocumentUIDRef(), hs::IID_IPAGELIST);
    return list ? list->GetPageIndex(ref_.GetUID()) + 1 : 0;
}

int ZiPage::GetFolioNumber() const
{
    std::wstring text;
    if (!ReadPageString(GetDocumentUIDRef(), ref_, false, text))
        return 0;
    try
    {
        return ParseIntForLocale(text, "C");
    }
    catch (const std::exception& error)
    {
        VyLogger::GetInstance().LogError("{}", error.what());
        return 0;
    }
}

std::wstring ZiPage::GetPageString() const
{
    std::wstring text;
    ReadPageString(GetDocumentUIDRef(), ref_, true, text);
    return text;
}

int ZiPage::GetPageSide() const
{
    hs::InterfacePtr<hs::ILayoutUtils> utils(hs::UtilsBoss::QueryUtils<hs::ILayoutUtils>());
    if (!utils || !IsValid())
        return 0;
    switch (utils->GetPagePosition(ref_))
    {
    case hs::ILayoutUtils::kLeftPage:
        return 3;
    case hs::ILayoutUtils::kSinglePage:
        return 1;
    case hs::ILayoutUtils::kRightPage:
        return 2;
    default:
        return 0;
    }
}

void ZiPage::GetSize(double& width, double& height) const
{
    hs::InterfacePtr<hs::IGeometry> geometry(ref_, hs::IID_IGEOMETRY);
    if (!geometry)
        return;
    const hs::PMRect bounds = geometry->GetPathBoundingBox();
    width = bounds.Width();
    height = bounds.Height();
}

void ZiPage::GetSpreadBounds(double& left, double& top, double& width, double& height) const
{
    hs::InterfacePtr<hs::IGeometry> geometry(ref_, hs::IID_IGEOMETRY);
    hs::InterfacePtr<hs::ITransform> transform(ref_, hs::IID_ITRANSFORM);
    if (!geometry || !transform)
        return;
    const hs::PMRect bounds = transform->GetInnerToSpreadMatrix().Transform(geometry->GetPathBoundingBox());
    left = bounds.Left();
    top = bounds.Top();
    width = bounds.Width();
    height = bounds.Height();
}

void ZiPage::GetMarginBoxSize(double& width, double& height) const
{
    hs::InterfacePtr<hs::IGeometry> geometry(ref_, hs::IID_IGEOMETRY);
    hs::InterfacePtr<hs::IMargins> margins(ref_, hs::IID_IMARGINS);
    if (!geometry || !margins)
        return;
    hs::PMReal left = 0, top = 0, right = 0, bottom = 0;
    margins->GetMargins(&left, &top, &right, &bottom);
    const hs::PMRect bounds = geometry->GetPathBoundingBox();
    width = (bounds.Right() - right) - (bounds.Left() + left);
    height = (bounds.Bottom() - bottom) - (bounds.Top() + top);
}

hs::PMPoint ZiPage::GetMarginOffset() const
{
    hs::InterfacePtr<hs::IMargins> margins(ref_, hs::IID_IMARGINS);
    if (!margins)
        return {};
    hs::PMReal left = 0, top = 0, right = 0, bottom = 0;
    margins->GetMargins(&left, &top, &right, &bottom);
    return {left, top};
}

hs::PMPoint ZiPage::GetMarginOrigin() const
{
    const hs::PMPoint offset = GetMarginOffset();
    hs::InterfacePtr<hs::ITransform> transform(ref_, hs::IID_ITRANSFORM);
    return transform ? transform->GetInnerToSpreadMatrix().Transform(offset) : offset;
}

hs::PMPoint ZiPage::GetPageOrigin() const
{
    hs::InterfacePtr<hs::ITransform> transform(ref_, hs::IID_ITRANSFORM);
    if (!transform)
        return {};
    const hs::PMRect inner{0, 0, 10, 10};
    return transform->GetInnerToSpreadMatrix().Transform(hs::PMPoint{inner.Left(), inner.Top()});
}

hs::PMPoint ZiPage::GetMarginOriginInSpread() const
{
    hs::InterfacePtr<hs::IMargins> margins(ref_, hs::IID_IMARGINS);
    hs::InterfacePtr<hs::ITransform> transform(ref_, hs::IID_ITRANSFORM);
    if (!margins || !transform)
        return GetPageOrigin();
    hs::PMReal left = 0, top = 0, right = 0, bottom = 0;
    margins->GetMargins(&left, &top, &right, &bottom);
    const hs::PMRect moved{left, top, 10 + left, 10 + top};
    return transform->GetInnerToSpreadMatrix().Transform(hs::PMPoint{moved.Left(), moved.Top()});
}

hs::UIDRef ZiPage::GetSpreadRef() const
{
    hs::InterfacePtr<hs::ISpreadList> spreads(GetDocumentUIDRef(), hs::IID_ISPREADLIST);
    if (!spreads || !IsValid())
        return {};
    for (hs::int32 i = 0; i < spreads->GetSpreadCount(); ++i)
    {
        const hs::UIDRef spread(ref_.GetDataBase(), spreads->GetNthSpreadUID(i));
        hs::InterfacePtr<hs::ISpread> pages(spread, hs::IID_ISPREAD);
        if (pages && pages->GetPageIndex(ref_.GetUID()) >= 0)
            return spread;
    }
    return {};
}

void ZiPage::CollectPageItems(hs::UIDList& list, bool expandGroups, bool includeStoryFrames, bool includeGroups,
                              bool includeCellFrames) const
{
    hs::InterfacePtr<hs::ISpread> spread(GetSpreadRef(), hs::IID_ISPREAD);
    if (!spread)
        return;
    hs::UIDList items(ref_.GetDataBase());
    spread->GetItemsOnPage(spread->GetPageIndex(ref_.GetUID()), &items, hs::kFalse, hs::kFalse, hs::kTrue);
    hs::InterfacePtr<hs::IPageItemTypeUtils> types(hs::UtilsBoss::QueryUtils<hs::IPageItemTypeUtils>());
    for (hs::int32 i = 0; i < items.Length(); ++i)
    {
        const hs::UIDRef item = items.GetRef(i);
        if (types && types->IsGroup(item))
        {
            if (includeGroups && !list.Contains(item.GetUID()))
                list.Append(item.GetUID());
            if (!expandGroups)
                continue;
        }
        else
            list.Append(item.GetUID());
        hs::InterfacePtr<hs::IHierarchy> hierarchy(item, hs::IID_IHIERARCHY);
        CollectHierarchyItems(hierarchy.get(), list, expandGroups, includeStoryFrames, includeGroups, includeCellFrames);
    }
}

bool ZiPage::Delete() const
{
    if (!IsValid())
        return false;
    hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(hs::kDeletePageCmdBoss));
    if (!command)
        return false;
    if (hs::InterfacePtr<hs::IBoolData> option(command, hs::IID_IBOOLDATA); option)
        option->Set(hs::kFalse);
    command->SetItemList(hs::UIDList(ref_));
    return hs::CmdUtils::ProcessCommand(command) == hs::kSuccess;
}
