/*
 * Completes the preview data in the XML of editorial items whose layout is checked out. The
 * constructor indexes the document's tagged content and reads the preview settings;
 * ProcessDocument then hands image maps to BuildImageMap and marked table graphics to
 * MakeTablePreview. Image maps get their sizes from the page items in the index, table previews
 * from the frame named by uid. The results are written straight into the content's own DOM. The
 * index dates from construction, so the object has to be built after the layout changes it should
 * reflect.
 */
#include "commonZi/ContentManager/ZelContentProcess.h"

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyXMLChConv.h"
#include "common/VyXMLUtils.h"
#include "commonZi/ContentManager/ZelGraphicElement.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZiPlaceUtils.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/base/PMRect.h"
#include "host/geometry/PMMatrix.h"
#include "host/objects/InterfacePtr.h"
#include "session/detail/SessionWorkspace.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableGeometry.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <set>
#include <vector>

using namespace XERCES_CPP_NAMESPACE;

namespace content_process
{

// Object type of an editorial item's content.
constexpr hs::int32 kEditorialItemContent = 6;

bool HasAttributeValue(const DOMElement& element, const XMLCh* name, const XMLCh* value)
{
    // A missing attribute reads as an empty string and so matches none of the values asked for
    // here; the comparison is case-sensitive.
    return XMLString::equals(element.getAttribute(name), value);
}

void SetReal(DOMElement& element, const wchar_t* name, double value)
{
    zel_graphic::SetAttribute(element, name, zel_graphic::RealText(value));
}

// An item's bounds relative to its page.
struct Bounds
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

bool GetItemBounds(const ZiPageItem& item, Bounds& bounds)
{
    // FindPageItem gives a default item when it finds nothing, so validity is tested before the
    // bounds are asked for.
    return item.IsValid() && item.GetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
}

// Width and height of the table frame's bounds under its table transform; false without geometry.
bool GetTableFrameSize(const hs::UIDRef& tableFrame, double& width, double& height)
{
    const hs::InterfacePtr<hs::ITableFrame> frame(tableFrame, hs::IID_ITABLEFRAME);
    if (!frame)
        return false;
    const hs::InterfacePtr<hs::ITableGeometry> geometry(frame->GetModelRef(), hs::IID_ITABLEGEOMETRY);
    if (!geometry)
        return false;
    const hs::PMRect bounds = geometry->GetTableTransform().Transform(geometry->GetTableBounds());
    width = bounds.Width();
    height = bounds.Height();
    return true;
}

// Releases a content reference on leaving scope.
struct HeldContent
{
    explicit HeldContent(KelXMLContent* content) : content(content) {}
    ~HeldContent()
    {
        if (content != nullptr)
            content->Release();
    }
    // A copy would release the same reference twice.
    HeldContent(const HeldContent&) = delete;
    HeldContent& operator=(const HeldContent&) = delete;
    KelXMLContent* content;
};

}  // namespace content_process

ZelContentProcess::ZelContentProcess(const hs::UIDRef& document, const std::wstring& folder)
    : map_(document), document_(document), folder_(folder)
{
    const KelDocument kelDocument(document);
    // The scale comes in thousandths: 1500 gives 1.5. Zero counts as not set and keeps the
    // member's default, as for the resolution below.
    if (const std::int32_t scale = kelDocument.GetPreviewScale(); scale != 0)
        scale_ = scale / 1000.0;
    if (const std::int32_t resolution = kelDocument.GetPreviewResolution(); resolution != 0)
        resolution_ = resolution;
    fixedWidth_ = kelDocument.GetPreviewFixedWidth();
}

ZelContentProcess::~ZelContentProcess() = default;

void ZelContentProcess::ProcessDocument()
{
    const KelDocument document(document_);
    std::set<int> eiIds;
    document.GetEiIds(eiIds);
    const hs::InterfacePtr<IZelContentManager> manager(QuerySessionWorkspaceInterface<IZelContentManager>());
    if (!manager)
        return;
    for (const int eiId : eiIds) {
        bool checkedOut = false;
        if (!document.IsEiLayoutCheckedOut(eiId, checkedOut) || !checkedOut)
            continue;
        // The reference lasts to the end of this pass of the loop, because the walker and the
        // collected elements point into the content's document.
        const content_process::HeldContent held(
            manager->GetContent(content_process::kEditorialItemContent, eiId, true, false));
        DOMDocument* content = held.content == nullptr ? nullptr : held.content->GetDocument();
        if (content == nullptr || content->getDocumentElement() == nullptr)
            continue;
        DOMTreeWalker* walker =
            content->createTreeWalker(content->getDocumentElement(), DOMNodeFilter::SHOW_ELEMENT, nullptr, true);
        // The list is taken first: completing an element changes no element, but keeps the walk simple.
        std::vector<DOMElement*> elements;
        // The walk starts at the root, so nextNode yields its descendants and the root itself is
        // not in the list. The cast holds because the filter shows elements alone.
        for (DOMNode* node = walker->nextNode(); node != nullptr; node = walker->nextNode())
            elements.push_back(static_cast<DOMElement*>(node));
        walker->release();
        for (DOMElement* element : elements) {
            if (content_process::HasAttributeValue(*element, u"vywidget", u"imagemap")) {
                BuildImageMap(eiId, *element);
            } else if (XMLString::equals(element->getTagName(), u"TABLEGRAPHIC") &&
                       content_process::HasAttributeValue(*element, u"dopreview", u"true")) {
                // A missing or zero uid makes no preview and leaves dopreview set.
                if (const int uid = GetIntAttribute(*element, u"uid", 0); uid != 0)
                    MakeTablePreview(eiId, *element, uid);
            }
        }
    }
}

ZiPageItem ZelContentProcess::FindPageItem(int eiId, const DOMElement& element) const
{
    const int nodeId = GetIntAttribute(element, u"nodeid", 0);
    if (nodeId == 0)
        return {};
    const ZelContentMap::Entry* entry = map_.Find(eiId, nodeId);
    // Runs and page items share the index's keys, so the kind has to be checked before the entry
    // is used as a page item.
    if (entry == nullptr || entry->kind != ZelContentMap::Entry::kPageItem)
        return {};
    return ZiPageItem(entry->item);
}

// Works on the direct children alone and collects them first, since areas are measured from the
// main image, which may come after them. If several children are marked as the main image, the
// last one counts.
void ZelContentProcess::BuildImageMap(int eiId, DOMElement& imageMap)
{
    DOMElement* mainImage = nullptr;
    std::vector<DOMElement*> rectangles;
    std::vector<DOMElement*> circles;
    for (DOMElement* child = imageMap.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        if (content_process::HasAttributeValue(*child, u"vywidget", u"imagemap-mainimage"))
            mainImage = child;
        else if (content_process::HasAttributeValue(*child, u"vywidget", u"imagemap-rect"))
            rectangles.push_back(child);
        else if (content_process::HasAttributeValue(*child, u"vywidget", u"imagemap-circle"))
            circles.push_back(child);
    }
    content_process::Bounds main;
    // Without the main image's bounds there is no origin, and no child is changed.
    if (mainImage == nullptr || !content_process::GetItemBounds(FindPageItem(eiId, *mainImage), main))
        return;
    content_process::SetReal(*mainImage, L"width", main.width);
    content_process::SetReal(*mainImage, L"height", main.height);
    SetResolution(*mainImage, main.width);
    for (DOMElement* rectangle : rectangles) {
        content_process::Bounds area;
        // An area whose page item or bounds cannot be had keeps its attributes; the others are
        // still done.
        if (!content_process::GetItemBounds(FindPageItem(eiId, *rectangle), area))
            continue;
        content_process::SetReal(*rectangle, L"width", area.width);
        content_process::SetReal(*rectangle, L"height", area.height);
        // Page positions become offsets from the main image: an area at left 130 over an image at
        // left 100 gets x 30.
        content_process::SetReal(*rectangle, L"x", area.left - main.left);
        content_process::SetReal(*rectangle, L"y", area.top - main.top);
        SetResolution(*rectangle, area.width);
    }
    for (DOMElement* circle : circles) {
        content_process::Bounds area;
        if (!content_process::GetItemBounds(FindPageItem(eiId, *circle), area))
            continue;
        // The centre of the bounds, relative to the main image: left 130, width 40 and image left
        // 100 give 130 + 20 - 100 = 50.
        content_process::SetReal(*circle, L"x", area.left + area.width / 2 - main.left);
        content_process::SetReal(*circle, L"y", area.top + area.height / 2 - main.top);
        // Half the shorter side keeps the circle inside the bounds: 40 by 30 gives 15.
        content_process::SetReal(*circle, L"radius", std::min(area.width, area.height) / 2);
        SetResolution(*circle, area.width);
    }
}

void ZelContentProcess::MakeTablePreview(int eiId, DOMElement& element, hs::int32 uid)
{
    if (!element.hasAttribute(u"preview"))
        return;
    const std::wstring name = VyXMLChConv(element.getAttribute(u"preview")).GetWideText();
    // The name comes with the content: only one plain component is joined to the folder.
    if (!IsPlainFileName(name)) {
        VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn,
                                             L"Table preview {} is not a plain file name: no preview written", name);
        return;
    }
    const std::wstring path = ToWidePath(ToFileSystemPath(folder_) / ToFileSystemPath(name));
    const hs::UIDRef tableFrame(document_.GetDataBase(), static_cast<hs::UID>(uid));
    double width = 0;
    double height = 0;
    // A uid that names no table frame leaves the element as it is.
    if (!content_process::GetTableFrameSize(tableFrame, width, height))
        return;
    // The attributes are set after a successful export, so they describe a file that was written.
    // Without a manager they are still set, but the file is not queued.
    if (ExportTableSnapshotPng(tableFrame, path, scale_, scale_, resolution_, resolution_)) {
        if (const hs::InterfacePtr<IZelContentManager> manager(QuerySessionWorkspaceInterface<IZelContentManager>()); manager)
            // Queued by its plain name: the uploads join it to the Temp folder, the folder written.
            manager->QueueContentFile(content_process::kEditorialItemContent, eiId, name);
        content_process::SetReal(element, L"width", width);
        content_process::SetReal(element, L"height", height);
        content_process::SetReal(element, L"res", resolution_);
        content_process::SetReal(element, L"scale", scale_);
    }
    // Reached whether or not the export succeeded, while the returns above keep the mark.
    element.removeAttribute(u"dopreview");
}

// A fixed width overrides the document's resolution and scale: res then depends on the width
// passed in, and scale is 1.
void ZelContentProcess::SetResolution(DOMElement& element, double width) const
{
    if (fixedWidth_ != 0) {
        content_process::SetReal(element, L"res", fixedWidth_ / width);
        content_process::SetReal(element, L"scale", 1.0);
    } else {
        content_process::SetReal(element, L"res", resolution_);
        content_process::SetReal(element, L"scale", scale_);
    }
}
