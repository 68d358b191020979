/*
 * Writes the attributes of GRAPHIC elements from frames and carries foreign attributes through a
 * read and a later write. SetFrameAttributes gathers a frame's link, page, fill and binary data
 * through the small helpers. KeepUnknownAttributes stores on the frame what UnknownAttributes does
 * not recognise in an element, and AddKeptAttributes puts it back on a new one. The list of known
 * names therefore has to match what the writers emit.
 */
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

#include <xercesc/dom/DOMAttr.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNamedNodeMap.hpp>

#include <set>
#include <vector>

namespace zel_graphic {

// The converters are temporaries that live until the whole statement ends, so their character
// buffers stay valid for the call.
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

// Empty results are written too: a frame without a linked file still gets a src, with an empty
// value.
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

// Names are compared exactly, case included: an element with src, docid and rating yields just
// rating. A writer's new attribute must join the set, or it would be kept as foreign and its old
// value could return through AddKeptAttributes where the writer leaves it out.
std::map<std::wstring, std::wstring> UnknownAttributes(const XERCES_CPP_NAMESPACE::DOMElement& graphic)
{
    // Every attribute the story walker, the editor-file writer and the updaters write.
    static const std::set<std::wstring> kWritten = {
        L"isinline", L"src", L"preview", L"docid", L"boxid", L"pagewidth", L"backgroundcolor", L"binaryId",
        L"HYPERLINK", L"ismath", L"embedded-image", L"width", L"height", L"res", L"scale", L"textsize",
        L"itemid", L"inlineid", L"INDDinlineUID", L"relatednodeid", L"mat00", L"mat10", L"mat01", L"mat11",
        L"mat02", L"mat12", L"previewwidth", L"previewheight", L"embedded-name", L"nodeid"};
    std::map<std::wstring, std::wstring> unknown;
    const XERCES_CPP_NAMESPACE::DOMNamedNodeMap* attributes = graphic.getAttributes();
    for (XMLSize_t i = 0; attributes != nullptr && i < attributes->getLength(); ++i) {
        const auto* attribute = static_cast<const XERCES_CPP_NAMESPACE::DOMAttr*>(attributes->item(i));
        std::wstring name = VyXMLChConv(attribute->getName()).GetWideText();
        if (!kWritten.contains(name))
            unknown.emplace(std::move(name), VyXMLChConv(attribute->getValue()).GetWideText());
    }
    return unknown;
}

void KeepUnknownAttributes(const KelPageItem& frame, const XERCES_CPP_NAMESPACE::DOMElement& graphic)
{
    // The frame is const, so the setter is called on a copy that stands for the same host item. An
    // element without unknown attributes stores an empty map, which clears earlier ones.
    KelPageItem(frame).SetKeptGraphicAttributes(UnknownAttributes(graphic));
}

void AddKeptAttributes(XERCES_CPP_NAMESPACE::DOMElement& graphic, const KelPageItem& frame)
{
    // A value already on the element wins, so a kept attribute cannot overwrite what a writer has
    // set.
    for (const auto& [name, value] : frame.GetKeptGraphicAttributes()) {
        const VyXMLChConv attribute(name);
        if (!graphic.hasAttribute(attribute.GetXMLCh()))
            graphic.setAttribute(attribute.GetXMLCh(), VyXMLChConv(value).GetXMLCh());
    }
}

}  // namespace zel_graphic
