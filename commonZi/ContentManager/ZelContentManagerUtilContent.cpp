/*
 * Fills the elements of a content file from what the layout shows. WriteContentNodes walks the
 * loaded tree, and the writer for an item's kind searches the EI's frames for the node id and
 * hands the matching run or frame to a generator. Generators come from MakeGenerator, so graphics
 * report back to this util's GraphicWritten, which needs the archive to be open. The text, image,
 * table and math writers tell whether they found the node; if not, the loaded content is copied
 * instead. Image EIs skip the tree walk and are written straight from their graphic frames.
 */
#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "common/VyXMLChConv.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ContentManager/ZelGraphicElement.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiItemTraversal.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/ITextModel.h"
#include "host/text/TextRange.h"

#include <xercesc/dom/DOM.hpp>

#include <set>

using namespace XERCES_CPP_NAMESPACE;

namespace
{

// Content type passed on with the graphics of image and math nodes; WriteImageEiContent uses its
// caller's type instead.
constexpr int kEiContentType = 6;

// The results of GetNodeKind that need content of their own. Other kinds, such as 1 and 8, take
// the default branch and get just their attributes and child nodes.
enum NodeKind
{
    kTextNode = 2,
    kImageNode = 3,
    kTableNode = 4,
    kMathNode = 5,
    kExternalNode = 6,
    kManualNode = 7,
};

// Gives 0 when the story has no text model, so the tag iterator gets an empty range.
hs::int32 StoryTextLength(const hs::UIDRef& story)
{
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    return model ? model->TotalLength() : 0;
}

int ItemUID(const ZiPageItem& item)
{
    return static_cast<int>(item.GetUIDRef().GetUID());
}

}  // namespace

// The generator holds a pointer to this util and must not outlive it; the callers here use it
// within a single statement.
std::unique_ptr<CVyKelXMLGenerator> ZelContentManagerUtil::MakeGenerator(DOMElement& element)
{
    auto generator = std::make_unique<CVyKelXMLGenerator>(element.getOwnerDocument());
    generator->AddListener(this);
    return generator;
}

// Works depth first: the element is appended, gets its own content and then its child nodes, so
// the children stand after the node's content. An item without children ends the recursion.
void ZelContentManagerUtil::WriteContentNodes(EITree& tree, DOMElement& parent, const EITreeItem& item)
{
    for (const std::unique_ptr<EITreeItem>& child : item.children) {
        DOMElement* element = tree.CreateElement(*parent.getOwnerDocument(), *child);
        parent.appendChild(element);
        bool shown = true;
        switch (child->kind) {
        case kTextNode:
            // The tree's objectId serves as the EI id. The place tells nodes with the same id
            // apart: a child with node id 12 and place 1 takes only a run of node 12 whose tag
            // gives 1.
            shown = WriteTextNode(*element, tree.objectId, child->nodeId, child->place);
            break;
        case kImageNode:
            shown = WriteImageNode(*element, tree.objectId, child->nodeId);
            break;
        case kTableNode:
            shown = WriteTableNode(*element, tree.objectId, child->nodeId, child->place);
            break;
        case kMathNode:
            shown = WriteMathNode(*element, tree.objectId, child->nodeId);
            break;
        case kExternalNode:
        case kManualNode:
            // These kinds are not looked up in the layout. Because shown stays true, the source is
            // not copied as well, which would write the text twice.
            element->appendChild(element->getOwnerDocument()->createTextNode(VyXMLChConv(child->text).GetXMLCh()));
            break;
        default:
            break;
        }
        // A node nothing in the layout shows keeps what it holds (a formula whose frame is gone,
        // a text not placed): the content's own text, marks and graphics, as they were loaded.
        if (!shown && child->source != nullptr) {
            // Elements with a "nodeid" are left out because the recursive call below writes the
            // child nodes; copying them here would double them.
            for (const DOMNode* own = child->source->getFirstChild(); own != nullptr; own = own->getNextSibling()) {
                if (own->getNodeType() == DOMNode::ELEMENT_NODE && static_cast<const DOMElement*>(own)->hasAttribute(u"nodeid"))
                    continue;
                // The source belongs to another DOM document, and a node cannot be appended across
                // documents, so a deep copy is imported first.
                element->appendChild(element->getOwnerDocument()->importNode(own, true));
            }
        }
        WriteContentNodes(tree, *element, *child);
    }
}

bool ZelContentManagerUtil::WriteTextNode(DOMElement& element, int eiId, int nodeId, int place)
{
    std::vector<KelPageItem> frames;
    document_->GetEiFrames({eiId}, frames, true, false);
    std::set<hs::UID> visited;
    bool shown = false;
    for (const KelPageItem& frame : frames) {
        if (!frame.IsTextFrame())
            continue;
        const hs::UIDRef story = GetFrameStoryRef(frame.GetUIDRef());
        // Threaded frames share one story, and only the first of them scans it: three frames on
        // one story write the run once, not three times.
        if (story.IsNull() || !visited.insert(story.GetUID()).second)
            continue;
        CVyKelTagIterator runs(hs::TextRange(story, 0, StoryTextLength(story)));
        while (runs.Next()) {
            // A run without a tag counts as place 0, so it can match only a node of place 0.
            if (runs.GetNode() != nodeId || (runs.GetTag() ? runs.GetTag()->GetValue4() : 0) != place)
                continue;
            WriteTextRun(frame, element, runs.GetRange(), runs.GetContentType(), runs.GetContentId());
            shown = true;
            // Ends the scan of this story only; a further story of the EI may still add its own
            // run to the same element.
            break;
        }
    }
    return shown;
}

// A table is anchored in its story's text, so the run tagged with the node id brings the table
// along.
bool ZelContentManagerUtil::WriteTableNode(DOMElement& element, int eiId, int nodeId, int place)
{
    return WriteTextNode(element, eiId, nodeId, place);
}

// Takes the first frame with the tag index, whatever its type. The result tells that a frame
// matched.
bool ZelContentManagerUtil::WriteImageNode(DOMElement& element, int eiId, int nodeId)
{
    std::vector<KelPageItem> frames;
    document_->GetEiFrames({eiId}, frames, true, true);
    for (const KelPageItem& frame : frames) {
        if (frame.GetTagIndex() == nodeId) {
            WriteImageFrame(frame, element, kEiContentType, GetEiTree(eiId)->objectId);
            return true;
        }
    }
    return false;
}

// Unlike WriteImageNode it asks for a graphic frame, so a text frame with the same tag index does
// not end the search.
bool ZelContentManagerUtil::WriteMathNode(DOMElement& element, int eiId, int nodeId)
{
    std::vector<KelPageItem> frames;
    document_->GetEiFrames({eiId}, frames, true, false);
    for (const KelPageItem& frame : frames) {
        if (frame.IsGraphicFrame() && frame.GetTagIndex() == nodeId) {
            WriteImageFrame(frame, element, kEiContentType, GetEiTree(eiId)->objectId);
            return true;
        }
    }
    return false;
}

// Node ids play no part here. Each "vyimage" is filled while detached and then appended, in the
// order GetEiFrames gives the frames.
void ZelContentManagerUtil::WriteImageEiContent(int eiId, DOMElement& root, int contentType, int objectId)
{
    std::vector<KelPageItem> frames;
    document_->GetEiFrames({eiId}, frames, true, true);
    for (const KelPageItem& frame : frames) {
        if (!frame.IsGraphicFrame())
            continue;
        DOMElement* image = root.getOwnerDocument()->createElement(u"vyimage");
        WriteImageFrame(frame, *image, contentType, objectId);
        root.appendChild(image);
    }
}

void ZelContentManagerUtil::WriteImageFrame(const KelPageItem& frame, DOMElement& parent, int contentType,
                                             int objectId)
{
    ZiPageItem container;
    // A frame that does not stand inline is written by the generator alone, without the size and
    // id attributes WriteFrameGraphic sets.
    if (!frame.GetInlineContainer(&container)) {
        MakeGenerator(parent)->WriteGraphic(frame.GetUIDRef(), &parent, document_->GetDocumentId(), contentType,
                                            objectId, true);
        return;
    }
    // The inline graphic is the object anchored in the text (the one the generator's "inlineid"
    // names), which holds the frame.
    const KelPageItem inlineGraphic(container.IsValid() ? container : static_cast<const ZiPageItem&>(frame));
    // The anchored object may itself be the graphic frame and then serves as both frame and inline
    // object. Otherwise its first child is tried, which WriteFrameGraphic drops when it is no
    // graphic frame.
    if (inlineGraphic.IsGraphicFrame()) {
        WriteFrameGraphic(inlineGraphic, parent, contentType, objectId, &inlineGraphic);
        return;
    }
    if (const hs::UIDRef child = inlineGraphic.GetFirstChildRef(); !child.IsNull())
        WriteFrameGraphic(KelPageItem(child), parent, contentType, objectId, &inlineGraphic);
}

void ZelContentManagerUtil::WriteFrameGraphic(const KelPageItem& frame, DOMElement& parent, int contentType,
                                              int objectId, const KelPageItem* inlineObject)
{
    if (!frame.IsGraphicFrame())
        return;
    DOMElement* graphic = MakeGenerator(parent)->WriteGraphic(frame.GetUIDRef(), &parent, document_->GetDocumentId(),
                                                              contentType, objectId, true);
    if (graphic == nullptr)
        return;
    double width = 0;
    double height = 0;
    frame.GetBoundsSize(width, height);
    zel_graphic::SetAttribute(*graphic, L"height", zel_graphic::RealText(height));
    zel_graphic::SetAttribute(*graphic, L"width", zel_graphic::RealText(width));
    // "itemid" names the frame, the two inline attributes the anchored object: frame 210 held by
    // object 205 gives 210, 205 and 205. If the object is the frame itself, all three are equal.
    zel_graphic::SetAttribute(*graphic, L"itemid", zel_graphic::IntText(ItemUID(frame)));
    if (inlineObject == nullptr)
        return;
    zel_graphic::SetAttribute(*graphic, L"inlineid", zel_graphic::IntText(ItemUID(*inlineObject)));
    zel_graphic::SetAttribute(*graphic, L"INDDinlineUID", zel_graphic::IntText(ItemUID(*inlineObject)));
    // The tag index is read from the frame, not from the inline object.
    if (const int tagIndex = frame.GetTagIndex(); tagIndex != 0)
        zel_graphic::SetAttribute(*graphic, L"nodeid", zel_graphic::IntText(tagIndex));
}

// The frame serves only to find the story. The range counts in story positions, so it can cover
// text shown by other frames of the thread.
void ZelContentManagerUtil::WriteTextRun(const KelPageItem& frame, DOMElement& parent, const hs::RangeData& range,
                                         int tagObjectKind, int tagObjectId)
{
    if (!frame.IsTextFrame())
        return;
    const hs::UIDRef story = GetFrameStoryRef(frame.GetUIDRef());
    if (story.IsNull())
        return;
    MakeGenerator(parent)->WriteTextRange(story, range, &parent, tagObjectKind, tagObjectId);
}
