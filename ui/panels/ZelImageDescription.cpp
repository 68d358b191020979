/*
 * Sends pictures of image frames to an AI client and writes the returned descriptions into the XML
 * content of their EIs. Generate asks the user for scope and resolution and hands them to Run,
 * which works in two passes. The first pass uses MakeWorkItem to pick the frames that qualify and
 * to find their description and caption elements; the second calls Describe for each of them. The
 * work items point into XML contents that are held until the end of Run, so they must not be used
 * after it.
 */
#include "ui/panels/ZelImageDescription.h"

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "common/VyXMLChConv.h"
#include "common/openai/AIImageDescription.h"
#include "commonZi/ContentManager/ZelContentMap.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/base/WideString.h"
#include "host/objects/InterfacePtr.h"
#include "host/streams/IPMStream.h"
#include "host/streams/StreamUtil.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "session/detail/SessionWorkspace.h"
#include "ui/panels/ZelContentPalette.h"
#include "ui/panels/ZelImageDescriptionDlg.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyProgressManager.h"

#include <Magick++.h>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cstdint>
#include <mutex>
#include <string>

namespace {

constexpr int kDialogOk = 1;

// Compares exactly: "TRUE", "1" and a missing attribute all count as not true.
bool IsTrueAttribute(const XERCES_CPP_NAMESPACE::DOMElement& element, const char16_t* name)
{
    const XMLCh* value = element.getAttribute(name);
    return value != nullptr && std::u16string_view(value) == u"true";
}

// The child elements of the parent whose attribute is exactly "true", in document order.
std::vector<XERCES_CPP_NAMESPACE::DOMElement*> TrueChildren(XERCES_CPP_NAMESPACE::DOMElement& parent,
                                                             const char16_t* name)
{
    std::vector<XERCES_CPP_NAMESPACE::DOMElement*> children;
    for (XERCES_CPP_NAMESPACE::DOMElement* child = parent.getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling()) {
        if (IsTrueAttribute(*child, name))
            children.push_back(child);
    }
    return children;
}

// "nodeid" as an integer, Xerces's parsing; 0 when it does not parse.
int DescriptionNodeId(const XERCES_CPP_NAMESPACE::DOMElement& element)
{
    // parseInt throws on text that is not a number. Callers treat the resulting 0 as no usable
    // node id.
    try {
        return XERCES_CPP_NAMESPACE::XMLString::parseInt(element.getAttribute(u"nodeid"));
    } catch (...) {
        return 0;
    }
}

// The PNG re-encoded as JPEG; empty when it cannot be read or written.
std::vector<std::uint8_t> PngToJpeg(const std::vector<hs::uchar>& png)
{
    // The library is initialized once per process, at the first conversion, even if several
    // threads arrive together.
    static std::once_flag magickReady;
    std::call_once(magickReady, [] { Magick::InitializeMagick(nullptr); });
    try {
        Magick::Image image;
        image.read(Magick::Blob(png.data(), png.size()));
        image.magick("JPEG");
        Magick::Blob jpeg;
        image.write(&jpeg);
        // The blob owns these bytes, so they are copied into the vector before it goes out of
        // scope.
        const auto* bytes = static_cast<const std::uint8_t*>(jpeg.data());
        return std::vector<std::uint8_t>(bytes, bytes + jpeg.length());
    } catch (const Magick::Exception&) {
        return {};
    }
}

// Releases the contents and closes the progress bars however the pass ends.
class DescriptionPassGuard
{
public:
    // Keeps a reference to the list, not a copy, so contents added after the guard was made are
    // released as well.
    explicit DescriptionPassGuard(std::vector<KelXMLContent*>& held) : held_(held) {}
    ~DescriptionPassGuard()
    {
        // The bars are closed only if ProgressShown was called, so leaving before the task starts
        // does not end other progress bars.
        if (progress_)
            VyProgressManager::EndAll();
        for (KelXMLContent* content : held_)
            content->Release();
        held_.clear();
    }
    DescriptionPassGuard(const DescriptionPassGuard&) = delete;
    DescriptionPassGuard& operator=(const DescriptionPassGuard&) = delete;
    void ProgressShown() { progress_ = true; }

private:
    std::vector<KelXMLContent*>& held_;
    bool progress_ = false;
};

// Refreshes the content palette when the dialog is over, however Generate ends.
class PaletteRefreshGuard
{
public:
    PaletteRefreshGuard() = default;
    ~PaletteRefreshGuard() { ZelContentPalette::RefreshIfOpen(); }
    PaletteRefreshGuard(const PaletteRefreshGuard&) = delete;
    PaletteRefreshGuard& operator=(const PaletteRefreshGuard&) = delete;
};

} // namespace

// Uses the shared client; the other constructor lets the caller supply one.
ZelImageDescription::ZelImageDescription(const KelDocument& document)
    : ZelImageDescription(document, AIImageDescription::GetInstance())
{
}

ZelImageDescription::ZelImageDescription(const KelDocument& document, AIImageDescription& client)
    : document_(document), client_(client)
{
}

ZelImageDescription::~ZelImageDescription() = default;

void ZelImageDescription::Generate()
{
    ZelImageDescriptionDlg dialog;
    std::vector<KelPageItem> selected;
    document_.GetSelectedPageItems(selected, true, false);
    // Only the initial choice: a selection in the layout presets the selected images, an empty one
    // presets all. What the user leaves set in the dialog decides what Run processes.
    dialog.SetImagesToProcess(selected.empty() ? ZelImageDescriptionDlg::kAllImages
                                               : ZelImageDescriptionDlg::kSelectedImages);
    // Created before the dialog runs, so the palette is refreshed after a cancelled dialog too.
    const PaletteRefreshGuard refresh;
    if (RunModalDialog(dialog, Translate(L"AI image description"), false) != kDialogOk)
        return;
    Run(dialog.GetImagesToProcess() == ZelImageDescriptionDlg::kSelectedImages,
        dialog.GetImageType() == ZelImageDescriptionDlg::kHighResolution);
}

// All frames are examined before any is described, so the progress bar knows its total from the
// start. A frame that Describe gives up on still advances it.
void ZelImageDescription::Run(bool selectedOnly, bool highResolution)
{
    std::vector<KelPageItem> frames;
    if (selectedOnly)
        document_.GetSelectedPageItems(frames, true, false);
    else
        document_.GetPageItems(frames, true, false, true, true);
    std::set<int> checkedOut;
    document_.GetContentCheckedOutEis(checkedOut);
    const ZelContentMap contentMap(document_.GetUIDRef());

    // The order of these declarations matters. The guard is destroyed before the list it refers
    // to, and the work items, declared after the guard, are gone before it releases the contents
    // their element pointers lead into.
    std::vector<KelXMLContent*> held;
    DescriptionPassGuard guard(held);
    const hs::InterfacePtr<IZelContentManager> manager(QuerySessionWorkspaceInterface<IZelContentManager>());
    std::vector<WorkItem> work;
    for (const KelPageItem& frame : frames) {
        WorkItem item;
        if (MakeWorkItem(frame, checkedOut, manager.get(), held, item))
            work.push_back(std::move(item));
    }
    VyProgressManager::StartTask(Translate(L"Generating image descriptions..."), static_cast<int>(work.size()), false,
                                 false);
    guard.ProgressShown();
    VyProgressManager::SetTaskStatus(Translate(L"Generating image description"));
    for (const WorkItem& item : work) {
        Describe(item, contentMap, highResolution);
        VyProgressManager::AdvanceTask();
    }
}

// Fills item only when it returns true. The frame needs an EI above the page types with its
// content checked out, a node marked as an AI image, and a parent element in which a description
// exists or can be added.
bool ZelImageDescription::MakeWorkItem(const KelPageItem& frame, const std::set<int>& checkedOut,
                                       IZelContentManager* manager, std::vector<KelXMLContent*>& held,
                                       WorkItem& item) const
{
    const std::int32_t eiId = frame.GetEiId();
    if (eiId == 0 || frame.GetEiType() <= kHighestPageEiType || checkedOut.count(eiId) == 0)
        return false;
    KelXMLContent* content = manager != nullptr ? manager->GetContent(kSObjectTypeEditorialItem, eiId, true, false) : nullptr;
    if (content == nullptr)
        return false;
    // Recorded at once, so the content is released even if one of the checks below rejects the
    // frame.
    held.push_back(content);
    XERCES_CPP_NAMESPACE::DOMElement* image = content->FindNodeById(frame.GetTagIndex());
    if (image == nullptr || !IsTrueAttribute(*image, u"isAIImage"))
        return false;
    // The description and the captions are siblings of the image, so its parent has to be an
    // element; the root element of a document has none.
    XERCES_CPP_NAMESPACE::DOMNode* parent = image->getParentNode();
    if (parent == nullptr || parent->getNodeType() != XERCES_CPP_NAMESPACE::DOMNode::ELEMENT_NODE)
        return false;
    auto* group = static_cast<XERCES_CPP_NAMESPACE::DOMElement*>(parent);
    const std::vector<XERCES_CPP_NAMESPACE::DOMElement*> descriptions = TrueChildren(*group, u"isAIImageDescription");
    // If several siblings are marked as descriptions, the first in document order is used.
    XERCES_CPP_NAMESPACE::DOMElement* description = descriptions.empty() ? nullptr : descriptions.front();
    if (description == nullptr) {
        std::wstring name;
        // With no description present, the content is asked for the name of a child element that
        // carries the mark. An empty name means that the group has no place for one, and the frame
        // is skipped.
        content->FindChildElementName(name, *group, L"isAIImageDescription", L"true");
        if (name.empty())
            return false;
        description = content->AppendNewElement(group, name);
        if (description == nullptr)
            return false;
    }
    item.frame = frame;
    item.eiId = eiId;
    item.content = content;
    item.description = description;
    item.captions = TrueChildren(*group, u"isAIImageCaption");
    return true;
}

// Gathers the caption text, renders the frame, asks the client and stores the answer. If the frame
// cannot be rendered or converted, it returns before the client is called and writes no
// description.
void ZelImageDescription::Describe(const WorkItem& item, const ZelContentMap& contentMap, bool highResolution)
{
    std::string context;
    for (const XERCES_CPP_NAMESPACE::DOMElement* caption : item.captions) {
        const int nodeId = DescriptionNodeId(*caption);
        // A caption without a usable id, or one not mapped to a text run in the layout, adds
        // nothing to the context; the others follow in document order, each ended by a line break.
        const ZelContentMap::Entry* entry = nodeId != 0 ? contentMap.Find(item.eiId, nodeId) : nullptr;
        if (entry == nullptr || entry->kind != ZelContentMap::Entry::kTextRun)
            continue;
        const hs::InterfacePtr<hs::ITextModel> model(entry->item, hs::IID_ITEXTMODEL);
        if (!model)
            continue;
        // The second argument is a length: a run from 12 to 20 is requested as 12 and 8.
        context += model->GetText(entry->range.Start(), entry->range.End() - entry->range.Start()).GetUTF8String();
        context += "\n";
    }

    double width = 0;
    double height = 0;
    item.frame.GetBoundsSize(width, height);
    const double resolution = AIImageDescription::GetExportResolution(width, height, highResolution);
    const hs::InterfacePtr<hs::IPMStream> stream(hs::StreamUtil::CreateMemoryStreamWrite());
    if (!stream || !item.frame.WriteSnapshotPNG(stream.get(), 1.0, 1.0, resolution, resolution, false))
        return;
    const std::vector<hs::uchar> png = hs::StreamUtil::GetWrittenBytes(stream.get());
    if (png.empty())
        return;
    // The snapshot comes as PNG, while the client is handed JPEG data.
    const std::vector<std::uint8_t> jpeg = PngToJpeg(png);
    if (jpeg.empty())
        return;

    const std::string answer = client_.DescribeImage(jpeg, context, highResolution);
    // The item is const here, so the description is set through a copy of the frame.
    KelPageItem frame = item.frame;
    frame.SetImageDescription(answer);
    // The converted text needs a name of its own so that its buffer is still alive while
    // setTextContent reads it.
    const VyXMLChConv text(Utf8ToUtf16(answer));
    item.description->setTextContent(text.GetXMLCh());
    item.content->SetModified(true);
    const int descriptionId = DescriptionNodeId(*item.description);
    // Without a node id there is nothing to notify about, but the description has already been
    // stored by now.
    if (descriptionId == 0)
        return;
    if (const hs::InterfacePtr<IZelTagUtils> tagUtils{QuerySessionWorkspaceInterface<IZelTagUtils>()})
        tagUtils->NotifyNodeSelected(kSObjectTypeEditorialItem, item.eiId, descriptionId);
}
