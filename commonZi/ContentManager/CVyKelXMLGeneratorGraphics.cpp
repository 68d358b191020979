// The generator's graphics: the "GRAPHIC" element of a frame or inline graphic, the references
// from the node element to the inline object and table that hold a frame, and a math frame's
// MathML.

#include "commonZi/ContentManager/CVyKelXMLGenerator.h"

#include "common/VyConversions.h"
#include "common/VyXMLChConv.h"
#include "common/XercesSafeParsing.h"
#include "commonZi/ContentManager/ZelGraphicElement.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/tables/ITableCellLink.h"
#include "host/text/IInlineUtils.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextScanner.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <typeinfo>

using namespace XERCES_CPP_NAMESPACE;
using zel_graphic::IntText;
using zel_graphic::RealText;
using zel_graphic::SetAttribute;

namespace {

// The inline object (inline-graphic class) the story owns at the index; kInvalidUID when none.
hs::UID InlineAt(const hs::ITextModel& model, hs::int32 index)
{
    // A model without this strand gives the same answer as an index with no inline object, so
    // callers need to test only for kInvalidUID.
    const hs::InterfacePtr<hs::IOwnedItemStrand> owned(
        static_cast<hs::IOwnedItemStrand*>(model.QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    return owned ? owned->GetOwnedUID(index, hs::kInlineBoss) : hs::kInvalidUID;
}

struct Anchor {
    hs::UIDRef story;
    hs::int32 index = -1;
};

// The story and index anchoring the item, or its nearest ancestor that is anchored.
std::optional<Anchor> FindAnchor(const hs::UIDRef& item)
{
    const hs::InterfacePtr<hs::IInlineUtils> inlines(hs::UtilsBoss::QueryUtils<hs::IInlineUtils>());
    Anchor anchor;
    // The story is tested as well as the call's result, so an Anchor that is returned can be
    // opened without another null check.
    if (!inlines || !inlines->GetAnchor(item, &anchor.story, &anchor.index) || anchor.story.IsNull())
        return std::nullopt;
    return anchor;
}

// The "nodeid" attribute of the element as an integer; 0 when it is missing or no number.
int NodeIdOf(const DOMElement& element)
{
    const XMLCh* value = element.getAttribute(u"nodeid");
    // The DOM returns an empty string for a missing attribute, so a missing and an empty "nodeid"
    // both end here as 0.
    if (value == nullptr || *value == 0)
        return 0;
    try {
        // Parsed under the "C" locale so that the user's number format cannot change the id; a
        // failed conversion arrives as std::bad_cast and becomes 0.
        return ParseLongForLocale(VyXMLChConv(value).GetWideText(), "C");
    } catch (const std::bad_cast&) {
        return 0;
    }
}

// The table model holding the frame of a graphic cell; null when the frame is in no cell.
hs::UIDRef TableOfCellFrame(const KelPageItem& frame)
{
    const hs::InterfacePtr<hs::IHierarchy> hierarchy(frame.GetUIDRef(), hs::IID_IHIERARCHY);
    if (!hierarchy)
        return {};
    // The cell link is looked up on the frame's parent in the hierarchy, not on the frame itself;
    // a parent without one means the frame is in no cell.
    const hs::InterfacePtr<hs::ITableCellLink> cell(hs::UIDRef(frame.GetUIDRef().GetDataBase(), hierarchy->GetParentUID()),
                                                    hs::IID_ITABLECELLLINK);
    return cell ? cell->GetTableModelRef() : hs::UIDRef();
}

// Point size of the text at the index, from the story's scanner.
std::optional<double> PointSizeAt(const hs::UIDRef& story, hs::int32 index)
{
    const hs::InterfacePtr<hs::ITextScanner> scanner(story, hs::IID_ITEXTSCANNER);
    const hs::IComposedStyle* style = scanner ? scanner->QueryStyleAt(index) : nullptr;
    if (style == nullptr)
        return std::nullopt;
    return style->GetPointSize();
}

}  // namespace

void CVyKelXMLGenerator::AddListener(Listener* listener)
{
    // Removing first keeps a listener registered once and moves it to the end: with A, B
    // registered, adding A again gives B, A.
    RemoveListener(listener);
    listeners_.push_back(listener);
}

void CVyKelXMLGenerator::RemoveListener(Listener* listener)
{
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end())
        listeners_.erase(found);
}

void CVyKelXMLGenerator::NotifyGraphicWritten(const hs::UIDRef& frame, DOMElement* element)
{
    // Listeners are told in registration order from the live vector, so GraphicWritten must not
    // add or remove listeners, which would invalidate this iteration.
    for (Listener* listener : listeners_)
        listener->GraphicWritten(frame, element);
}

DOMElement* CVyKelXMLGenerator::WriteGraphic(const hs::UIDRef& frame, DOMElement* parent, hs::int32 docId,
                                             hs::int32 tagObjectType, hs::int32 tagObjectId, bool asNodeGraphic)
{
    if (parent == nullptr)
        return nullptr;
    // This runs before the element is created and changes only the parent, as the reference
    // belongs to the node and not to its graphic.
    if (asNodeGraphic)
        WriteInlineRef(parent, frame);
    KelPageItem item(frame);
    DOMElement* graphic = document_ != nullptr ? document_->createElement(u"GRAPHIC") : nullptr;
    if (graphic != nullptr) {
        // The stored name is the starting point for inline and cell frames, which pass it through
        // InlinePreviewName; for other frames it is replaced by a name built from the ids.
        std::wstring preview = item.GetPreviewName();
        if (item.IsInline()) {
            SetAttribute(*graphic, L"isinline", L"true");
            preview = zel_graphic::InlinePreviewName(preview);
        } else if (item.IsInTableCell()) {
            preview = zel_graphic::InlinePreviewName(preview);
            const hs::UIDRef table = TableOfCellFrame(item);
            // The reference goes on the parent element, not on the graphic: document 5 and table
            // UID 300 give "5_300".
            if (!table.IsNull())
                SetAttribute(*parent, L"tableref", std::to_wstring(docId) + L"_" + std::to_wstring(table.GetUID()));
        } else {
            // Object id 12 and a parent with "nodeid" 7 give "prev_12_7.png"; a parent without a
            // usable "nodeid" gives "prev_12_0.png".
            preview = L"prev_" + std::to_wstring(tagObjectId) + L"_" + std::to_wstring(NodeIdOf(*parent)) + L".png";
        }
        // The name is stored in the frame's record and passed to SetFrameAttributes below, so both
        // work from the same preview name.
        item.SetPreviewName(preview);

        zel_graphic::SetFrameAttributes(*graphic, item, preview, docId, static_cast<int>(frame.GetUID()));
        const std::wstring url = item.GetHyperlinkURL();
        if (!url.empty())
            SetAttribute(*graphic, L"HYPERLINK", url);
        SetAttribute(*graphic, L"ismath", item.IsMath() ? L"true" : L"false");

        // A node's own graphic goes before any content already under the node, while other
        // graphics are appended to keep the order of the text.
        if (asNodeGraphic && parent->hasChildNodes())
            parent->insertBefore(graphic, parent->getFirstChild());
        else
            parent->appendChild(graphic);
        SetAttribute(*graphic, L"embedded-image", item.IsImageEmbedded() ? L"true" : L"false");

        item.SetHasPreview(true);
        item.SetTagObjectType(tagObjectType);
        item.SetTagObjectId(tagObjectId);
        bool noFixedWidth = false;
        // Only a tagged frame takes the opt-out from its parent element, and only the exact text
        // "true" counts. For an untagged frame the flag stays false here, so a fixed width still
        // applies below.
        if (item.GetTagIndex() != 0) {
            noFixedWidth = VyXMLChConv(parent->getAttribute(u"nofixedimagewidth")).GetWideText() == L"true";
            item.SetNoFixedImageWidth(noFixedWidth);
        }

        const KelDocument document(item.GetDocumentUIDRef());
        double width = 0.0;
        double height = 0.0;
        item.GetBoundsSize(width, height);
        // Zero means the document sets no value: resolution falls back to 72 and scale to 1. The
        // stored scale is in thousandths, so 1500 becomes 1.5.
        double resolution = document.GetPreviewResolution() != 0 ? document.GetPreviewResolution() : 72.0;
        double scale = document.GetPreviewScale() != 0 ? document.GetPreviewScale() / 1000.0 : 1.0;
        const hs::int32 fixedWidth = document.GetPreviewFixedWidth();
        // A frame without width has no resolution that gives the fixed width: the document's stay.
        if (fixedWidth != 0 && !noFixedWidth && width > 0.0) {
            // Picks the resolution at which the frame's width comes out at the fixed width: 600
            // for a frame 300 points wide gives 600 * 72 / 300 = 144. Scale is reset to 1 so that
            // the document's scale does not alter that result.
            resolution = fixedWidth * 72.0 / width;
            scale = 1.0;
        }
        SetAttribute(*graphic, L"width", RealText(width));
        SetAttribute(*graphic, L"height", RealText(height));
        SetAttribute(*graphic, L"res", RealText(resolution));
        SetAttribute(*graphic, L"scale", RealText(scale));

        // Every frame anchored in a story (an inline, or a frame in an anchored group) sizes with
        // the text at its anchor.
        if (const std::optional<Anchor> anchor = FindAnchor(frame)) {
            // When no style is found at the anchor, "textsize" is left out instead of being
            // written as zero.
            if (const std::optional<double> size = PointSizeAt(anchor->story, anchor->index))
                SetAttribute(*graphic, L"textsize", RealText(*size));
        }
        zel_graphic::AddKeptAttributes(*graphic, item);
        // Listeners run before the MathML is appended and before WriteInlineGraphic adds its id
        // attributes, so they cannot rely on either.
        NotifyGraphicWritten(frame, graphic);
    }
    // MathML is appended at the end of the parent, so after a node graphic placed first, the
    // node's earlier children stand between the two.
    if (item.IsMath())
        WriteMathML(frame, parent);
    return graphic;
}

void CVyKelXMLGenerator::WriteInlineGraphic(hs::ITextModel* textModel, hs::int32 position, DOMElement* parent)
{
    if (textModel == nullptr || parent == nullptr)
        return;
    hs::IDataBase* db = hs::GetDataBase(textModel);
    const hs::UID inlineUID = InlineAt(*textModel, position);
    if (db == nullptr || inlineUID == hs::kInvalidUID)
        return;
    const hs::InterfacePtr<hs::IHierarchy> hierarchy(hs::UIDRef(db, inlineUID), hs::IID_IHIERARCHY);
    // The inline object is only a holder: the frame to write is its first child, and a holder
    // without children writes nothing.
    if (!hierarchy || hierarchy->GetChildCount() == 0)
        return;
    KelPageItem frame(hs::UIDRef(db, hierarchy->GetChildUID(0)));
    if (!frame.IsGraphicFrame())
        return;
    const KelDocument document(frame.GetDocumentUIDRef());
    if (!document.IsValid())
        return;
    // Tags and frames may name the EI by the id the document stores for it (its extra id) or by
    // its own id: both sides are compared as EI ids.
    const std::int32_t ei = frame.GetEiId();
    // EI 0 means the frame belongs to none and is written. With tagObjectId_ 40 and a document
    // that maps 40 to 7, frames of EI 40 or 7 are written too, and one of EI 9 is skipped.
    if (ei != 0 && ei != tagObjectId_ && ei != document.GetEiIdFromExtraId(tagObjectId_))
        return;
    // Passing false appends the graphic at its place in the text and leaves the parent without an
    // "inlineref".
    DOMElement* graphic =
        WriteGraphic(frame.GetUIDRef(), parent, document.GetDocumentId(), tagObjectType_, tagObjectId_, false);
    if (graphic == nullptr)
        return;
    // "itemid" is the UID of the frame, while the two attributes after it both carry the UID of
    // the inline object holding it.
    SetAttribute(*graphic, L"itemid", IntText(static_cast<int>(frame.GetUIDRef().GetUID())));
    SetAttribute(*graphic, L"inlineid", IntText(static_cast<int>(inlineUID)));
    SetAttribute(*graphic, L"INDDinlineUID", IntText(static_cast<int>(inlineUID)));
    if (frame.GetTagIndex() != 0)
        SetAttribute(*graphic, L"relatednodeid", IntText(frame.GetTagIndex()));
    else
        frame.SetNoFixedImageWidth(true);
}

void CVyKelXMLGenerator::WriteInlineRef(DOMElement* parent, const hs::UIDRef& frame)
{
    if (parent == nullptr)
        return;
    const std::optional<Anchor> anchor = FindAnchor(frame);
    if (!anchor)
        return;
    const hs::InterfacePtr<hs::ITextModel> model(anchor->story, hs::IID_ITEXTMODEL);
    // For a frame nested in an anchored group this finds the anchored inline object, not the
    // frame. An anchor that holds no object of the inline class leaves the parent unchanged.
    const hs::UID inlineUID = model ? InlineAt(*model, anchor->index) : hs::kInvalidUID;
    if (inlineUID == hs::kInvalidUID)
        return;
    const KelDocument document(ZiPageItem(anchor->story).GetDocumentUIDRef());
    // The document id comes from the anchoring story: document 5 and inline UID 210 give "5_210".
    SetAttribute(*parent, L"inlineref", std::to_wstring(document.GetDocumentId()) + L"_" + std::to_wstring(inlineUID));
}

void CVyKelXMLGenerator::WriteMathML(const hs::UIDRef& frame, DOMElement* parent)
{
    const std::string mathML = KelPageItem(frame).GetMathML();
    if (mathML.empty() || parent == nullptr || document_ == nullptr)
        return;
    // MathML kept in a document is outside input: no DTD, no entities, nothing read from disk.
    XercesDOMParser parser;
    ConfigureSafePlainParsing(parser);
    // The source reads the string's bytes in place, so mathML must stay alive and unchanged until
    // parsing ends.
    MemBufInputSource input(reinterpret_cast<const XMLByte*>(mathML.data()), mathML.size(), "dummy");
    try {
        parser.parse(input);
    } catch (...) {
        // A parse failure drops only the MathML; a "GRAPHIC" element already written stays, and
        // the walk goes on.
        return;
    }
    const DOMDocument* parsed = parser.getDocument();
    // The parser can count errors without throwing and leave a partial tree, so the count is
    // checked before the root is used.
    if (parser.getErrorCount() != 0 || parsed == nullptr || parsed->getDocumentElement() == nullptr)
        return;
    // The parsed root belongs to the parser's document, which is freed with the parser, and a DOM
    // refuses nodes of another document; hence the deep copy into document_.
    parent->appendChild(document_->importNode(parsed->getDocumentElement(), true));
}
