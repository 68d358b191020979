#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "commonZi/KelPageItem.h"

void ZelContentManagerUtil::WriteEiLayout(XERCES_CPP_NAMESPACE::DOMElement&, int, int, int, int) {}

void ZelContentManagerUtil::WriteBox(const KelPageItem&, XERCES_CPP_NAMESPACE::DOMElement&, int, int) {}

void ZelContentManagerUtil::WriteTableCellPreviews(const KelPageItem&, XERCES_CPP_NAMESPACE::DOMElement&, int, int) {}

void ZelContentManagerUtil::WriteTextFlow(const KelPageItem&, XERCES_CPP_NAMESPACE::DOMElement&) {}

void ZelContentManagerUtil::WriteTables(const KelPageItem&, const hs::RangeData&, XERCES_CPP_NAMESPACE::DOMElement&) {}

int ZelContentManagerUtil::GetTextFlowId(const KelPageItem&)
{
    return 0;
}

int ZelContentManagerUtil::GetSpreadIndex(const KelPageItem&)
{
    return 0;
}

int ZelContentManagerUtil::GetZOrder(const KelPageItem&)
{
    return 0;
}
