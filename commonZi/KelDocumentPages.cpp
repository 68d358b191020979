#include "commonZi/KelDocument.h"

// Pages, page order and EI layouts: placeholders until they are built.

void KelDocument::LocatePage::Locate(KelPage& page, std::int32_t pageId)
{
    if (target_ != nullptr)
        target_->FindPageById(page, pageId);
    else
        page = KelPage();
}

void KelDocument::GetPages(std::vector<KelPage>& /*pages*/) const {}

void KelDocument::FindPageById(KelPage& page, std::int32_t /*pageId*/) const
{
    page = KelPage();
}

void KelDocument::GetPagesOfEis(const std::set<int>& /*eiIds*/, std::vector<KelPage>& /*pages*/) const {}

void KelDocument::GetCheckedOutPages(std::vector<KelPage>& /*pages*/) const {}

void KelDocument::SortPages() {}

int KelDocument::MovePageToSpread(const hs::UIDRef& /*page*/, const hs::UIDRef& /*spread*/, int /*value*/,
                                  int /*position*/)
{
    return 0;
}

bool KelDocument::GetEiLayouts(std::int32_t /*eiId*/, std::vector<EiLayout>& /*layouts*/)
{
    return false;
}
