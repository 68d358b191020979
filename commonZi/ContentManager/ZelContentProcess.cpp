#include "commonZi/ContentManager/ZelContentProcess.h"

ZelContentProcess::ZelContentProcess(const hs::UIDRef& document, const std::wstring& folder)
    : map_(document), document_(document), folder_(folder)
{
}

ZelContentProcess::~ZelContentProcess() = default;

void ZelContentProcess::ProcessDocument()
{
}

ZiPageItem ZelContentProcess::FindPageItem(int, const XERCES_CPP_NAMESPACE::DOMElement&) const
{
    return {};
}

void ZelContentProcess::BuildImageMap(int, XERCES_CPP_NAMESPACE::DOMElement&)
{
}

void ZelContentProcess::MakeTablePreview(int, XERCES_CPP_NAMESPACE::DOMElement&, hs::int32)
{
}

void ZelContentProcess::SetResolution(XERCES_CPP_NAMESPACE::DOMElement&, double) const
{
}
