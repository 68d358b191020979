#include "commonZi/ContentManager/ZelGraphicElement.h"

#include "common/VyTextUtils.h"
#include "common/VyXMLChConv.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiSwatchUtils.h"
#include "host/base/IDFile.h"
#include "host/links/ILinkUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"

#include <xercesc/dom/DOMElement.hpp>

#include <vector>

namespace zel_graphic {

void SetAttribute(XERCES_CPP_NAMESPACE::DOMElement& element, const wchar_t* name, const std::wstring& value)
{
    element.setAttribute(VyXMLChConv(name).GetXMLCh(), VyXMLChConv(value).GetXMLCh());
}

std::wstring IntText(int value)
{
    return FormatIntForLocale(value, "C");
}

std::wstring RealText(double value)
{
    return FormatDoubleForLocale(value, "C");
}

std::wstring LinkedSource(const KelPageItem& frame)
{
    std::vector<ZiPageItem> children;
    frame.GetChildren(children, false);
    const hs::InterfacePtr<hs::ILinkUtils> links(hs::UtilsBoss::QueryUtils<hs::ILinkUtils>());
    if (children.size() != 1 || !links)
        return {};
    const hs::IDFile file = links->GetFileOfContent(children.front().GetUIDRef());
    if (file.GetPath().empty())
        return {};
    return L"file://" + file.GetFullPath();
}

std::wstring InlinePreviewName(const std::wstring& stored)
{
    if (stored.size() >= 4 && stored.starts_with(L"inl_"))
        return stored;
    return L"inl_" + CreateGuidString() + L".png";
}

double PageWidth(const KelPageItem& frame)
{
    KelPage page;
    if (!frame.GetPage(page))
        return 0.0;
    double width = 0.0;
    double height = 0.0;
    page.GetSize(width, height);
    return width;
}

void SetFrameAttributes(XERCES_CPP_NAMESPACE::DOMElement& element, const KelPageItem& frame, const std::wstring& preview,
                        int docId, int boxId)
{
    SetAttribute(element, L"src", LinkedSource(frame));
    SetAttribute(element, L"preview", preview);
    SetAttribute(element, L"docid", IntText(docId));
    SetAttribute(element, L"boxid", IntText(boxId));
    SetAttribute(element, L"pagewidth", RealText(PageWidth(frame)));
    SetAttribute(element, L"backgroundcolor", SwatchToHexColor(frame.GetFillSwatchUID(), frame.GetDocumentUIDRef()));
    SetAttribute(element, L"binaryId", IntText(frame.GetBinaryId()));
}

}  // namespace zel_graphic
