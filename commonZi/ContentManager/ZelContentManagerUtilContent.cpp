#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "commonZi/KelPageItem.h"

void ZelContentManagerUtil::WriteContentNodes(EITree&, XERCES_CPP_NAMESPACE::DOMElement&, const EITreeItem&) {}

void ZelContentManagerUtil::WriteTextNode(XERCES_CPP_NAMESPACE::DOMElement&, int, int) {}

void ZelContentManagerUtil::WriteTableNode(XERCES_CPP_NAMESPACE::DOMElement&, int, int) {}

void ZelContentManagerUtil::WriteImageNode(XERCES_CPP_NAMESPACE::DOMElement&, int, int) {}

void ZelContentManagerUtil::WriteMathNode(XERCES_CPP_NAMESPACE::DOMElement&, int, int) {}

void ZelContentManagerUtil::WriteImageEiContent(int, XERCES_CPP_NAMESPACE::DOMElement&, int, int) {}

void ZelContentManagerUtil::WriteImageFrame(const KelPageItem&, XERCES_CPP_NAMESPACE::DOMElement&, int, int) {}

void ZelContentManagerUtil::WriteFrameGraphic(const KelPageItem&, XERCES_CPP_NAMESPACE::DOMElement&, int, int,
                                              const KelPageItem*)
{
}

void ZelContentManagerUtil::WriteTextRun(const KelPageItem&, XERCES_CPP_NAMESPACE::DOMElement&, const hs::RangeData&,
                                         int, int)
{
}

std::unique_ptr<CVyKelXMLGenerator> ZelContentManagerUtil::MakeGenerator(XERCES_CPP_NAMESPACE::DOMElement&)
{
    return nullptr;
}
