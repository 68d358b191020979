#include "commonZi/ZiPage.h"

#include "common/VyConversions.h"
#include "common/VyLogger.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/PMString.h"
#include "host/database/IDataBase.h"
#include "host/layout/IPageList.h"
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
