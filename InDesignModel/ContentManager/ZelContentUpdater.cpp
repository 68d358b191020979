#include "InDesignModel/ContentManager/ZelContentUpdater.h"

#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyConversions.h"
#include "common/VyException.h"
#include "common/VyXMLChConv.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonZi/ContentManager/ZelKeptMarkup.h"
#include "commonZi/KelContentUpdater.h"
#include "commonZi/TextAttributes/VyTextStyle.h"
#include "commonZi/ContentManager/ZelCommandStepScope.h"
#include "commonZi/ZiSessionUtils.h"
#include "commonclient/Content/GetNodeId.h"
#include "commonclient/Content/KelXMLContent.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/documents/IDocument.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "session/detail/SessionWorkspace.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

namespace
{

using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;

// Whole paragraphs in a row go in as one insertion, up to this many texts: a long node's text is then
// not kept a second time, whole, while it is written (its insertions are few either way).
constexpr std::size_t kHeldTextsAtMost = 256;

std::wstring UpdaterWide(const XMLCh* text)
{
    return text != nullptr ? VyXMLChConv(text).GetWideText() : std::wstring();
}

// An integer attribute read by the XML library's parser: 0 when missing; a value that is not wholly
// a number leaves as VyException with the library's message.
int UpdaterIntAttribute(const DOMElement& element, const XMLCh* name)
{
    const XMLCh* text = element.getAttributeNode(name) != nullptr ? element.getAttribute(name) : nullptr;
    if (text == nullptr)
        return 0;
    try {
        return XERCES_CPP_NAMESPACE::XMLString::parseInt(text);
    } catch (const XERCES_CPP_NAMESPACE::XMLException& exception) {
        throw VyException(UpdaterWide(exception.getMessage()));
    }
}

// A real attribute in the "C" locale: 0 when missing or unreadable.
double UpdaterRealAttribute(const DOMElement& element, const XMLCh* name)
{
    if (element.getAttributeNode(name) == nullptr)
        return 0.0;
    try {
        return ParseXmlDouble(UpdaterWide(element.getAttribute(name)).c_str(), "C");
    } catch (const std::bad_cast&) {
        return 0.0;
    }
}

// An int read wholly in the "C" locale; empty when it does not read.
std::optional<int> UpdaterReadInt(const std::wstring& text)
{
    try {
        return ParseIntForLocale(text, "C");
    } catch (const std::bad_cast&) {
        return std::nullopt;
    }
}

// Inserts the text at the position with one command; whether it ran.
bool UpdaterInsertText(hs::ITextModel* model, std::int32_t position, const std::u16string& text)
{
    const hs::InterfacePtr<hs::ITextModelCmds> commands(model, hs::IID_ITEXTMODELCMDS);
    if (!commands)
        return false;
    const hs::InterfacePtr<hs::ICommand> insert(
        commands->InsertCmd(position, std::make_shared<hs::WideString>(text)));
    return insert && hs::CmdUtils::ProcessCommand(insert) == hs::kSuccess;
}

// The anchor position of the inline object with the UID in the story's owned items; -1 when none.
std::int32_t UpdaterFindInlineAnchor(hs::ITextModel* model, hs::UID inlineUid)
{
    const hs::InterfacePtr<hs::IOwnedItemStrand> owned(
        static_cast<hs::IOwnedItemStrand*>(model->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    if (!owned)
        return -1;
    const std::int32_t length = model->TotalLength();
    for (std::int32_t position = 0; position < length; ++position) {
        if (owned->GetOwnedUID(position, hs::kInlineBoss) == inlineUid)
            return position;
    }
    return -1;
}

// The elements of the document whose node id is the id, in document order.
std::vector<DOMElement*> UpdaterElementsWithId(const XERCES_CPP_NAMESPACE::DOMDocument& document, std::int32_t nodeId)
{
    std::vector<DOMElement*> found;
    const XERCES_CPP_NAMESPACE::DOMNodeList* all = document.getElementsByTagName(u"*");
    for (XMLSize_t i = 0; all != nullptr && i < all->getLength(); ++i) {
        auto* element = static_cast<DOMElement*>(all->item(i));
        if (GetNodeId(*element) == nodeId)
            found.push_back(element);
    }
    return found;
}

// The element of the cached content that stands for the node: the node itself when the content
// holds it, else the element with its node id at the node's place among the elements of that id
// (two nodes may share an id); null when the content has no such element.
DOMElement* UpdaterCachedCounterpart(const KelXMLContent& content, const DOMElement& node, std::int32_t nodeId)
{
    const XERCES_CPP_NAMESPACE::DOMDocument* cached = content.GetDocument();
    const XERCES_CPP_NAMESPACE::DOMDocument* own = node.getOwnerDocument();
    if (cached == nullptr)
        return nullptr;
    if (own == cached)
        return const_cast<DOMElement*>(&node);
    std::size_t place = 0;
    if (own != nullptr) {
        const std::vector<DOMElement*> twins = UpdaterElementsWithId(*own, nodeId);
        const auto at = std::find(twins.begin(), twins.end(), &node);
        place = at != twins.end() ? static_cast<std::size_t>(at - twins.begin()) : 0;
    }
    const std::vector<DOMElement*> targets = UpdaterElementsWithId(*cached, nodeId);
    return place < targets.size() ? targets[place] : nullptr;
}

// Whether what is written at the position starts its paragraph: nothing stands before it there but
// zero-width no-break spaces (the places of empty nodes, kept markup, insertion points) and the
// anchors of inlines kept from the old text (they move to where the content names them).
bool StartsParagraph(hs::ITextModel& model, std::int32_t position, const std::set<hs::uint32>* keptInlines)
{
    for (std::int32_t at = model.GetParagraphStart(position); at < position; ++at) {
        const char16_t unit = model.GetUnit(at);
        if (unit == hs::kTextChar_ZeroWidthNonBreak)
            continue;
        if (unit != hs::kTextChar_ObjectReplacement || keptInlines == nullptr)
            return false;
        const hs::InterfacePtr<hs::IOwnedItemStrand> owned(
            static_cast<hs::IOwnedItemStrand*>(model.QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
        if (!owned || !keptInlines->contains(owned->GetOwnedUID(at, hs::kInlineBoss)))
            return false;
    }
    return true;
}

// Whether two run states format text alike.
bool SameRunState(const ZelContentUpdater::RunState& a, const ZelContentUpdater::RunState& b)
{
    return a.bold == b.bold && a.italic == b.italic && a.caps == b.caps && a.script == b.script &&
           a.characterStyle == b.characterStyle && a.paragraphStyle == b.paragraphStyle &&
           a.listLevel == b.listLevel && a.listKind == b.listKind && a.characterStyleName == b.characterStyleName &&
           a.formatting == b.formatting;
}

}  // namespace

ZelContentUpdater::ZelContentUpdater(hs::IDocument* document)
    : ZelBaseContentUpdater(document),
      tableList_(document != nullptr ? hs::GetDataBase(document) : nullptr)
{
}

ZelContentUpdater::~ZelContentUpdater() = default;

void ZelContentUpdater::SetContext(bool placePreviews, const std::wstring& archivePath,
                                   const std::wstring& previewFolder)
{
    placePreviews_ = placePreviews;
    archivePath_ = archivePath;
    previewFolder_ = previewFolder;
}

void ZelContentUpdater::UpdateStory(const DOMNode* node, const hs::UIDRef& story, const StoryContext& context)
{
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    if (!model || node == nullptr)
        return;
    // One undo step for the whole node, not one per text command.
    const ZelCommandStepScope step;
    // Before the final character of the story's own thread (the threads of table cells follow it),
    // or of the cell the node's text stood in.
    std::int32_t start = WriteStart(*model, context);
    std::int32_t count = 0;
    std::set<hs::uint32> localInlines = context.inlineFrames;
    std::set<hs::uint32>* inlineSet = context.inlineSet != nullptr ? context.inlineSet : &localInlines;
    if (WriteNodeContent(node, model.get(), start, count, context.defaultParagraphStyle, inlineSet))
        TagNodeText(node, model.get(), start, count, context);
}

void ZelContentUpdater::UpdateManualNode(const DOMElement* node, std::int32_t nodeId, SObjectType objectType,
                                         std::int32_t objectId)
{
    if (node == nullptr)
        return;
    const hs::InterfacePtr<IZelContentManager> contents(QuerySessionWorkspaceInterface<IZelContentManager>());
    if (!contents)
        return;
    KelXMLContent* content = contents->GetContent(objectType, objectId, true, false);
    if (content == nullptr)
        return;
    DOMElement* target = UpdaterCachedCounterpart(*content, *node, nodeId);
    for (const DOMNode* child = node->getFirstChild(); child != nullptr && target != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == DOMNode::TEXT_NODE)
            target->setTextContent(child->getNodeValue());
    }
    content->Release();
}

hs::UIDRef ZelContentUpdater::DuplicateFrame(const hs::UIDRef& frame)
{
    return KelContentUpdater(GetDocument()).DuplicateFrame(frame);
}

hs::UIDRef ZelContentUpdater::DuplicateStory(const hs::UIDRef& story)
{
    return KelContentUpdater(GetDocument()).DuplicateStory(story);
}

void ZelContentUpdater::AddListener(Listener* listener)
{
    listeners_.push_back(listener);
}

void ZelContentUpdater::RemoveListener(Listener* listener)
{
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end())
        listeners_.erase(found);
}

void ZelContentUpdater::NotifyFramePlaced(const hs::UIDRef& frame, std::int32_t nodeId)
{
    for (Listener* listener : listeners_)
        listener->NodePlaced(frame, nodeId);
}

bool ZelContentUpdater::WriteNodeContent(const DOMNode* node, hs::ITextModel* model, std::int32_t& start,
                                         std::int32_t& count, hs::UID defaultParagraphStyle,
                                         std::set<hs::uint32>* inlineSet)
{
    ResetRunState();
    ResetTables();
    if (node == nullptr || model == nullptr)
        return true;
    nodeParagraphStyle_ = defaultParagraphStyle;
    inlineSet_ = inlineSet;
    // The styles of consecutive text go as one command per style: the text nodes are written at
    // the end of what was written, so a held range does not move until something else is written
    // (a mark or an element, before which they are applied) or the walk ends.
    struct Hold {
        explicit Hold(ZelContentUpdater& updater) : updater_(updater), was_(updater.holdStyles_)
        {
            updater_.FlushStyles();
            updater_.holdStyles_ = true;
            updater_.stylesFound_.clear();
            updater_.differences_.clear();
            updater_.formattingLists_.clear();
            updater_.paragraphStyle_ = hs::kInvalidUID;
        }
        ~Hold()
        {
            updater_.inlineSet_ = nullptr;
            updater_.ResetTables();
            updater_.FlushStyles();
            updater_.holdStyles_ = was_;
            updater_.stylesFound_.clear();
            updater_.differences_.clear();
            updater_.formattingLists_.clear();
        }
        ZelContentUpdater& updater_;
        const bool was_;
    } hold(*this);
    std::int32_t cursor = start;
    bool inserted = true;
    std::vector<HeldText> held;
    const auto writeHeld = [&] {
        if (!held.empty())
            inserted = WriteText(model, held, cursor, count, defaultParagraphStyle);
        held.clear();
        return inserted;
    };
    const auto holdText = [&](std::u16string text) {
        if (text.empty())
            return;
        // Whole paragraphs in a row go in as one insertion; text that continues a paragraph is
        // written after what is held, unless it goes on with the same run state.
        if (!held.empty() && held.back().text.back() != hs::kTextChar_CR) {
            if (SameRunState(held.back().state, runState_)) {
                held.back().text += text;
                return;
            }
            if (!writeHeld())
                return;
        }
        held.push_back(HeldText{std::move(text), runState_});
        if (held.size() >= kHeldTextsAtMost)
            writeHeld();
    };
    // What the story cannot show stays at its place as hidden text: a mark of a newer server, a
    // graphic that is no inline, the start and end of an element the reader does not know.
    const auto keep = [&](const std::wstring& hidden) {
        if (!writeHeld())
            return;
        FlushStyles();
        if (!zel_kept_markup::InsertHiddenText(model, cursor, hidden))
            return;
        FormatAnchors(model, cursor, 1, runState_);
        if (cellStack_.empty())
            ++count;
        ++cursor;
    };
    // False when the walk ends (a failed insertion).
    std::function<bool(const DOMNode&)> walk = [&](const DOMNode& parent) {
        for (const DOMNode* child = parent.getFirstChild(); child != nullptr && inserted;
             child = child->getNextSibling()) {
            switch (child->getNodeType()) {
            case DOMNode::TEXT_NODE:
            case DOMNode::CDATA_SECTION_NODE: {
                const XMLCh* value = child->getNodeValue();
                holdText(value != nullptr ? std::u16string(value) : std::u16string());
                break;
            }
            case DOMNode::PROCESSING_INSTRUCTION_NODE: {
                const auto* instruction = static_cast<const XERCES_CPP_NAMESPACE::DOMProcessingInstruction*>(child);
                const std::wstring target = UpdaterWide(instruction->getTarget());
                const std::wstring data = UpdaterWide(instruction->getData());
                // A marked character goes into the text as the writer found it there.
                if (const std::optional<char16_t> character = CVyKelXMLGenerator::CharacterOfMark(target)) {
                    holdText(std::u16string(1, *character));
                    break;
                }
                if (target == zel_kept_markup::kHiddenTextMark) {
                    keep(zel_kept_markup::DecodeHiddenText(data));
                    break;
                }
                if (!IsKnownMark(target)) {
                    keep(zel_kept_markup::kPiece + zel_kept_markup::PieceOf(*child));
                    break;
                }
                const bool formatting = ReadFormattingInstruction(target, data);
                if (ReadAttributeInstruction(target, data) || formatting)
                    break;
                // Marks that only set the run state write nothing; the others may.
                if (target != L"CPI" && target != L"PSTYLENAME" && target != L"PBN" && target != L"CSTYLENAME") {
                    if (!writeHeld())
                        break;
                    FlushStyles();
                }
                // Only what is written in the node's own thread is counted: cells are threads of
                // their own, and a count taking in their anchors would run the node's range past its text.
                const bool outsideTables = cellStack_.empty();
                std::int32_t moved = cursor;
                if (ProcessTableInstruction(model, target, data, moved)) {
                    cursor = moved;
                    const std::int32_t anchors = CountTableAnchors(model, cursor);
                    FormatAnchors(model, cursor, anchors, openTables_.back().outer);
                    if (outsideTables)
                        count += anchors;
                } else if (target == L"ZelINSPOINT") {
                    const std::int32_t added = InsertInsertionPoint(model, cursor, data);
                    FormatAnchors(model, cursor, added, runState_);
                    if (outsideTables)
                        count += added;
                    cursor += added;
                } else {
                    cursor = moved;
                }
                break;
            }
            case DOMNode::ELEMENT_NODE: {
                const auto* element = static_cast<const DOMElement*>(child);
                const std::wstring name = UpdaterWide(element->getNodeName());
                // A content node of its own is written where the content manager places it; a
                // table's picture and an inline formula's MathML are the writer's, made again from
                // the table and the frame.
                if ((element->hasAttribute(u"nodeid") && name != L"GRAPHIC") || name == L"TABLEGRAPHIC" ||
                    name == L"math")
                    break;
                if (name == L"GRAPHIC") {
                    // A graphic that stands for no inline and no cell (a frame's own graphic) is kept.
                    if (element->getAttributeNode(u"inlineid") == nullptr && tableList_.IsEmpty()) {
                        keep(zel_kept_markup::kPiece + zel_kept_markup::PieceOf(*element));
                        break;
                    }
                    if (!writeHeld())
                        break;
                    FlushStyles();
                    WriteGraphic(*element, model, start, cursor, count, inlineSet);
                    break;
                }
                // An element the reader does not know: its text is written, its tags kept around it.
                keep(zel_kept_markup::kOpen + zel_kept_markup::StartTagOf(*element));
                if (!inserted || !walk(*element))
                    return false;
                keep(zel_kept_markup::kClose + name);
                break;
            }
            default:
                break;
            }
        }
        return inserted;
    };
    walk(*node);
    writeHeld();
    return inserted;
}

bool ZelContentUpdater::WriteText(hs::ITextModel* model, const std::vector<HeldText>& texts, std::int32_t& cursor,
                                  std::int32_t& count, hs::UID defaultParagraphStyle)
{
    // Where a paragraph starts is read before the text goes in, as if each text were written alone:
    // the first where the cursor is, every later one after the paragraph end that closes the one
    // before it.
    const bool firstStartsParagraph = StartsParagraph(*model, cursor, inlineSet_);
    std::u16string all;
    for (const HeldText& text : texts)
        all += text.text;
    const bool inserted = UpdaterInsertText(model, cursor, all);
    const RunState current = runState_;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        runState_ = texts[i].state;
        const auto length = static_cast<std::int32_t>(texts[i].text.size());
        const bool startsParagraph = i == 0 ? firstStartsParagraph : texts[i - 1].text.back() == hs::kTextChar_CR;
        hs::UID style = startsParagraph ? defaultParagraphStyle : hs::kInvalidUID;
        if (inserted) {
            if (style != hs::kInvalidUID)
                ApplyStyle(model, cursor, length, style, true);
            // Text that goes on with a paragraph written before it in the node takes that
            // paragraph's style, as a host that formats whole paragraphs gives it.
            if (!startsParagraph && paragraphStyle_ != hs::kInvalidUID)
                ApplyStyle(model, cursor, length, paragraphStyle_, true);
            if (startsParagraph)
                ApplyParagraphAttributes(model, cursor, length, style);
        }
        ApplyCharacterAttributes(model, cursor, length);
        if (inserted) {
            if (startsParagraph)
                paragraphStyle_ = style;
            ApplyFormatting(model, cursor, length, startsParagraph);
        }
        cursor += length;
        if (inserted && cellStack_.empty())
            count += length;
        // A text that could not be written ends the walk: what followed it is not formatted.
        if (!inserted)
            break;
    }
    runState_ = current;
    return inserted;
}

void ZelContentUpdater::WriteGraphic(const DOMElement& element, hs::ITextModel* model, std::int32_t& start,
                                     std::int32_t& cursor, std::int32_t& count, std::set<hs::uint32>* inlineSet)
{
    const std::wstring preview = UpdaterWide(element.getAttribute(u"preview"));
    const std::wstring embeddedName = UpdaterWide(element.getAttribute(u"embedded-name"));
    const bool embedded = UpdaterWide(element.getAttribute(u"embedded-image")) == L"true";
    if (element.getAttributeNode(u"inlineid") == nullptr) {
        if (tableList_.IsEmpty())
            return;
        const std::int32_t binaryId = UpdaterIntAttribute(element, u"binaryId");
        const hs::InterfacePtr<hs::ITableModel> table(tableList_.GetRef(tableList_.Length() - 1), hs::IID_ITABLEMODEL);
        ParseTableCellGraphicContent(&element, model, cursor, table.get(), preview, binaryId, embedded, embeddedName);
        return;
    }

    hs::UID reused = hs::kInvalidUID;
    const std::wstring inlineUid = UpdaterWide(element.getAttribute(u"INDDinlineUID"));
    if (!inlineUid.empty()) {
        const auto uid = static_cast<hs::uint32>(UpdaterIntAttribute(element, u"INDDinlineUID"));
        if (inlineSet != nullptr && inlineSet->count(uid) != 0) {
            const std::int32_t anchor = UpdaterFindInlineAnchor(model, uid);
            // Taking the anchor out moves the cursor back by one only when the anchor lies before it.
            const std::int32_t target = anchor < cursor ? cursor - 1 : cursor;
            if (anchor >= 0 && MoveTextRange(model, anchor, 1, target)) {
                reused = uid;
                if (anchor < start)
                    --start;
                if (anchor < cursor)
                    --cursor;
                if (cellStack_.empty())
                    ++count;
                inlineSet->erase(uid);
                ++cursor;
            }
        }
    }
    const double width = UpdaterRealAttribute(element, u"width");
    const double height = UpdaterRealAttribute(element, u"height");
    const std::int32_t binaryId = UpdaterIntAttribute(element, u"binaryId");
    const std::int32_t nodeId = GetNodeId(element);
    const std::int32_t added = ProcessInlineItem(&element, model, preview, width, height, cursor, nodeId, reused,
                                                 binaryId, embedded, embeddedName);
    if (reused != hs::kInvalidUID)
        FormatAnchors(model, cursor - 1, 1, runState_);
    FormatAnchors(model, cursor, added, runState_);
    if (cellStack_.empty())
        count += added;
    cursor += added;
}

void ZelContentUpdater::FormatAnchors(hs::ITextModel* model, std::int32_t start, std::int32_t count,
                                      const RunState& state)
{
    if (count <= 0)
        return;
    // A copy, not an exchange: the state handed in is often the run state itself.
    const RunState current = runState_;
    runState_ = state;
    // An anchor comes with the formatting of where it was made or moved from, and the text written
    // after it takes that: what differs from the run state is read afresh, here and after it.
    differences_.clear();
    // An anchor that starts a paragraph (a table on a line of its own) formats the paragraph as
    // text there would: a paragraph holding only a table keeps its style.
    const bool startsParagraph = StartsParagraph(*model, start, inlineSet_);
    if (startsParagraph) {
        hs::UID style = nodeParagraphStyle_;
        if (style != hs::kInvalidUID)
            ApplyStyle(model, start, count, style, true);
        ApplyParagraphAttributes(model, start, count, style);
        paragraphStyle_ = style;
    } else if (paragraphStyle_ != hs::kInvalidUID) {
        ApplyStyle(model, start, count, paragraphStyle_, true);
    }
    ApplyCharacterAttributes(model, start, count);
    ApplyFormatting(model, start, count, startsParagraph);
    differences_.clear();
    runState_ = current;
}

std::int32_t ZelContentUpdater::InsertInsertionPoint(hs::ITextModel* model, std::int32_t cursor,
                                                     const std::wstring& value)
{
    const std::vector<std::wstring> parts = SplitString(value, L":", true);
    if (parts.size() < 2 || UpdaterReadInt(parts[0]) != 1)
        return 0;
    const std::optional<int> id = UpdaterReadInt(parts[1]);
    if (!id || *id == 0)
        return 0;
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (!tagUtils || model == nullptr)
        return 0;
    std::int32_t position = cursor;
    return tagUtils->InsertInsertionPoint(model, position, *id) == hs::kSuccess ? 1 : 0;
}

void ZelContentUpdater::ApplyStyle(hs::ITextModel* model, std::int32_t start, std::int32_t length, hs::UID style,
                                   bool paragraph)
{
    HeldStyle& held = heldStyles_[paragraph ? 1 : 0];
    if (holdStyles_ && held.model == model && held.style == style && held.start + held.length == start) {
        held.length += length;
        return;
    }
    FlushStyle(paragraph);
    if (holdStyles_) {
        held = HeldStyle{model, start, length, style};
        return;
    }
    const hs::InterfacePtr<hs::ITextModelCmds> commands(model, hs::IID_ITEXTMODELCMDS);
    const hs::InterfacePtr<hs::ICommand> apply(
        commands ? commands->ApplyStyleCmd(start, length, style, paragraph ? hs::kParaAttrStrandBoss : hs::kCharAttrStrandBoss)
                 : nullptr);
    if (apply)
        hs::CmdUtils::ProcessCommand(apply);
}

void ZelContentUpdater::FlushStyles()
{
    for (bool paragraph : {false, true})
        FlushStyle(paragraph);
}

void ZelContentUpdater::FlushStyle(bool paragraph)
{
    HeldStyle held = std::exchange(heldStyles_[paragraph ? 1 : 0], HeldStyle{});
    if (held.model == nullptr || held.length <= 0)
        return;
    const bool was = std::exchange(holdStyles_, false);
    ApplyStyle(held.model, held.start, held.length, held.style, paragraph);
    holdStyles_ = was;
}

hs::UID ZelContentUpdater::FoundStyle(StyleKey key, const std::function<hs::UID()>& lookUp)
{
    if (!holdStyles_)
        return lookUp();
    const auto [found, added] = stylesFound_.try_emplace(std::move(key), hs::kInvalidUID);
    if (added)
        found->second = lookUp();
    return found->second;
}

void ZelContentUpdater::ResetRunState()
{
    runState_ = RunState{};
}
