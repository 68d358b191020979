/*
 * Turns a range of story text into child nodes of a DOM element: text nodes for plain characters,
 * processing instructions for breaks, frames, links, anchors and footnotes, and styles through a
 * VyTextStyle writer. WriteTextRange walks composed lines and leaves text without composed lines
 * to WriteCellText, which walks style runs and needs a writer already on the style stack. Plain
 * characters gather in a pending string that has to be flushed before a mark is appended, or the
 * mark would land ahead of the text it follows. Kept markup can move the element being written to
 * deeper or back up during a walk.
 */
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"

#include "commonZi/ContentManager/ZelKeptMarkup.h"

#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyTextUtils.h"
#include "common/VyXMLChConv.h"
#include "common/VyXMLUtils.h"
#include "commonZi/ArrayPtrIDHyperlink.h"
#include "commonZi/ArrayPtrIDHyperlinkDestination.h"
#include "commonZi/IDHyperlink.h"
#include "commonZi/IDHyperlinkDestination.h"
#include "commonZi/KelDocument.h"
#include "commonZi/TextAttributes/VyTextStyle.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/database/IDataBase.h"
#include "host/documents/IDocument.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/ObjectModel.h"
#include "host/session/IActiveContext.h"
#include "host/session/ISession.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/TableIDs.h"
#include "host/text/ComposedLineIDs.h"
#include "host/text/IComposedLine.h"
#include "host/text/IComposedLineStrand.h"
#include "host/text/IFootnoteReference.h"
#include "host/text/IFrameList.h"
#include "host/text/IFrameListComposer.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/IComposedStyle.h"
#include "host/textattrs/ITextAttrValue.h"
#include "host/textattrs/ITextScanner.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <algorithm>
#include <array>
#include <unordered_map>

using namespace XERCES_CPP_NAMESPACE;

namespace {

// The paragraph's start position (0 anywhere, 1 column, 2 page, 3 or 4 frame, 5 even page).
constexpr hs::ClassID kStartParagraphAttr{0x1B37};

// The front document of the session's active context, with a reference; null without one.
hs::InterfacePtr<hs::IDocument> QueryStyleSource()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (session == nullptr)
        return {};
    hs::IActiveContext* context = session->GetActiveContext();
    if (context == nullptr)
        return {};
    return hs::InterfacePtr<hs::IDocument>(context->GetContextDocument(), hs::IID_IDOCUMENT);
}

// The root of the database's document; null without a database.
hs::UIDRef DocumentRefOf(hs::IDataBase* db)
{
    return db != nullptr ? hs::UIDRef(db, db->GetRootUID()) : hs::UIDRef();
}

// docid "_" uid, as content XML refers to an object of a server document.
std::wstring JoinIds(hs::int32 docId, hs::UID uid)
{
    // Document 12 and object 345 give "12_345".
    return std::to_wstring(docId) + L"_" + std::to_wstring(uid);
}

// ":" separates the fields of a mark's data: inside a field it is written "%3A".
std::wstring EscapeFieldSeparators(std::wstring text)
{
    // A name such as "Part 1: Start" becomes "Part 1%3A Start", so splitting the data at colons
    // still yields it as one field.
    ReplaceAll(text, L":", L"%3A");
    return text;
}

// The table model whose cell thread holds the index (the stand-in's cell threads are owned by the
// table frame); kInvalidUID outside a cell.
hs::UID TableOfCellThreadAt(const hs::ITextModel& model, hs::int32 index)
{
    hs::UID owner = hs::kInvalidUID;
    hs::ClassID ownerClass = hs::kInvalidClass;
    if (!model.GetThreadAt(index, nullptr, nullptr, &owner, &ownerClass))
        return hs::kInvalidUID;
    if (ownerClass == hs::kTableModelBoss)
        return owner;
    if (ownerClass != hs::kTableFrameBoss)
        return hs::kInvalidUID;
    // A UID means something only within its database, so the frame is opened in the text model's
    // own one.
    hs::InterfacePtr<hs::ITableFrame> frame(hs::UIDRef(hs::GetDataBase(&model), owner), hs::IID_ITABLEFRAME);
    return frame ? frame->GetModelRef().GetUID() : hs::kInvalidUID;
}

// The break kind a paragraph return takes from its paragraph's start position.
int ParagraphBreakKind(const hs::IComposedStyle& style)
{
    hs::InterfacePtr<hs::ITextAttrKeepMode> keep(
        static_cast<hs::ITextAttrKeepMode*>(style.QueryAttribute(kStartParagraphAttr, hs::IID_ITEXTATTRKEEPMODE)));
    // A style without the attribute counts as 0, start anywhere, and its return stays an ordinary
    // character.
    return keep ? keep->Get() : 0;
}

// The marked characters and their marks; 0xE00E, the odd-page break, shares its mark with the
// frame break, which is the character the mark reads back as.
constexpr std::array<std::pair<char16_t, const wchar_t*>, 24> kMarkedCharacters = {{
    {0x00, L"TEXTCHARNULL"}, {0x03, L"BREAKRUNINSTYLE"}, {0x07, L"INDENTTOHERE"}, {0x08, L"RIGHTALIGNEDTAB"},
    {0x18, L"PAGENUMBER"}, {0x19, L"SECTIONNAME"}, {0x1A, L"NONROMANSPECIALGLYPH"}, {0x00AD, L"DISCHYPHEN"},
    {0x2001, L"FLURSPACE"}, {0x2002, L"ENSPACE"}, {0x2003, L"EMSPACE"}, {0x2004, L"THIRDSPACE"},
    {0x2005, L"QUARTERSPACE"}, {0x2006, L"SIXTHSPACE"}, {0x2007, L"FIGURESPACE"}, {0x2008, L"PUNCTUATIONSPACE"},
    {0x2009, L"THINSPACE"}, {0x200A, L"HAIRSPACE"}, {0x200B, L"BREAKSPACE"}, {0xE00B, L"BREAKCOLUMN"},
    {0xE00C, L"BREAKPAGE"}, {0xE00D, L"BREAKFRAME"}, {0xE00E, L"BREAKFRAME"}, {0xE00F, L"BREAKEVENPAGE"}}};

// The mark target of a marked character, or null when it stays in the text.
const wchar_t* MarkedCharacterTarget(char32_t character, int breakKind)
{
    // Built once, on first use. 0xE00D and 0xE00E are separate keys here, so both are found
    // although they share a target.
    static const std::unordered_map<char32_t, const wchar_t*> kTargets(kMarkedCharacters.begin(),
                                                                        kMarkedCharacters.end());
    // Indexed by break kind. Entry 0 is only a filler, because the lookup below accepts kinds 1 to
    // 5.
    static constexpr std::array<const wchar_t*, 6> kBreakTargets = {
        nullptr, L"BREAKCOLUMN", L"BREAKPAGE", L"BREAKFRAME", L"BREAKFRAME", L"BREAKEVENPAGE"};
    if (character == 0x09 || character == 0x0A)
        return nullptr;
    // A return of kind 2 is replaced by BREAKPAGE; with kind 0 or a kind outside the table it
    // stays in the text as a return.
    if (character == 0x0D)
        return breakKind >= 1 && breakKind <= 5 ? kBreakTargets[static_cast<std::size_t>(breakKind)] : nullptr;
    const auto found = kTargets.find(character);
    // Meant for characters that IsSpecialCharacter has accepted: 0x01 has no entry and becomes
    // UNKNOWNCHAR, but an ordinary letter passed in would as well.
    return found != kTargets.end() ? found->second : L"UNKNOWNCHAR";
}

}  // namespace

CVyKelXMLGenerator::CVyKelXMLGenerator(DOMDocument* document)
    : document_(document), implementation_(DOMImplementationRegistry::getDOMImplementation(u"Core"))
{
    // A document passed in is used as it is; one is made here only when none came, and
    // CreateDocument then marks it as owned.
    if (document_ == nullptr)
        CreateDocument(L"MarlixDoc");
    // Taken once, from the document in front at construction; PushStyle gives this same source to
    // each writer, even if another document comes to the front later.
    styleSource_ = QueryStyleSource();
}

CVyKelXMLGenerator::~CVyKelXMLGenerator()
{
    // Xerces documents are freed with release, which also ends the life of their nodes. A borrowed
    // document is left to its caller.
    if (ownsDocument_ && document_ != nullptr)
        document_->release();
}

void CVyKelXMLGenerator::CreateDocument(const std::wstring& rootName)
{
    // Without a DOM implementation document_ stays as it was, possibly null, which is why the
    // writing methods test it.
    if (implementation_ == nullptr)
        return;
    const VyXMLChConv name(rootName);
    // The new document is created before the old one is released, so an exception for an invalid
    // root name leaves the current document in place.
    DOMDocument* created = implementation_->createDocument(nullptr, name.GetXMLCh(), nullptr);
    if (ownsDocument_ && document_ != nullptr)
        document_->release();
    document_ = created;
    ownsDocument_ = true;
    DOMElement* root = document_->getDocumentElement();
    root->setAttribute(u"version", u"1");
    for (const char16_t* section : {u"CONTENT", u"LAYOUT", u"INTERACTIVE", u"ENTITY"})
        root->appendChild(document_->createElement(section));
}

// The writer belongs to the stack and the pointer is good until that entry is popped. Pushing
// another one does not move it, since the stack holds pointers.
VyTextStyle* CVyKelXMLGenerator::CurrentStyle() const
{
    return styles_.empty() ? nullptr : styles_.back().get();
}

// Relies on the table's order: 0xE00D has to stand ahead of 0xE00E, because the first entry with
// the target wins. TEXTCHARNULL gives a present value of 0, so callers must test for presence and
// not for a nonzero character. Targets outside the table, such as UNKNOWNCHAR, give no value.
std::optional<char16_t> CVyKelXMLGenerator::CharacterOfMark(const std::wstring& target)
{
    for (const auto& [character, mark] : kMarkedCharacters) {
        if (target == mark)
            return character;
    }
    return std::nullopt;
}

// Has to cover each entry of kMarkedCharacters, because WriteSpecialCharacter treats what is
// rejected here as plain text and never looks it up. It accepts more than the table holds: tab and
// line feed pass here and are kept as text by the target lookup, while 0x01 ends as UNKNOWNCHAR.
bool CVyKelXMLGenerator::IsSpecialCharacter(char32_t character)
{
    return character < 0x20 || character == 0x00AD || (character >= 0x2001 && character <= 0x200B) ||
           (character >= 0xE00B && character <= 0xE00F) || character == 0xFEFF || character == 0xFFFC;
}

// Puts a new writer on top, which CurrentStyle then returns, so WriteCellText uses it without
// being handed one. Each push needs its PopStyle.
VyTextStyle* CVyKelXMLGenerator::PushStyle(hs::ITextModel* textModel)
{
    styles_.push_back(std::make_unique<VyTextStyle>(styleSource_.get()));
    styles_.back()->SetSource(hs::InterfacePtr<hs::IPMUnknown>(textModel, hs::IID_ITEXTMODEL));
    return styles_.back().get();
}

void CVyKelXMLGenerator::PopStyle()
{
    if (!styles_.empty())
        styles_.pop_back();
}

// Answers true only once the mark is in the tree. The instruction belongs to document_, so parent
// has to be an element of that same document; Xerces refuses a node from another one with an
// exception.
bool CVyKelXMLGenerator::AppendMark(DOMElement* parent, const std::wstring& target, const std::wstring& data)
{
    if (document_ == nullptr || parent == nullptr)
        return false;
    const VyXMLChConv targetText(target);
    const VyXMLChConv dataText(data);
    DOMProcessingInstruction* mark = document_->createProcessingInstruction(targetText.GetXMLCh(), dataText.GetXMLCh());
    if (mark == nullptr)
        return false;
    parent->appendChild(mark);
    return true;
}

// The order is fixed: text, then HYPHEN, then NEWLINE, so a line broken inside a word ends with
// both marks. The text node is appended even for an empty string, so callers test for that first.
void CVyKelXMLGenerator::WriteText(const std::wstring& text, bool newline, bool hyphen, DOMElement* parent)
{
    if (document_ == nullptr || parent == nullptr)
        return;
    const VyXMLChConv content(text);
    parent->appendChild(document_->createTextNode(content.GetXMLCh()));
    if (hyphen)
        AppendMark(parent, L"HYPHEN", L"");
    if (newline)
        AppendMark(parent, L"NEWLINE", L"");
}

// An empty string adds no node, so callers can flush ahead of each mark without leaving empty text
// nodes. The string is cleared even when there is no parent to write to.
void CVyKelXMLGenerator::Flush(std::wstring& pending, DOMElement* parent)
{
    if (pending.empty())
        return;
    WriteText(pending, false, false, parent);
    pending.clear();
}

// Goes through the text by composed lines, because line ends, hyphenation and frame changes can be
// read only from them. Within a line it writes the character style at each run boundary; for each
// character, link and anchor marks come first and the character or its own mark last. Text beyond
// the last line read goes to WriteCellText.
void CVyKelXMLGenerator::WriteTextRange(const hs::UIDRef& story, const hs::RangeData& range, DOMElement* parent,
                                        hs::int32 tagObjectType, hs::int32 tagObjectId)
{
    tagObjectType_ = tagObjectType;
    tagObjectId_ = tagObjectId;
    hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    if (!model)
        return;
    hs::IDataBase* db = story.GetDataBase();
    const KelDocument document(DocumentRefOf(db));
    const hs::int32 docId = document.GetDocumentId();
    // Fetched once for the story, so the loop below only searches these arrays for each character.
    const std::shared_ptr<ArrayPtrIDHyperlink> hyperlinks = document.GetHyperlinks(story.GetUID());
    const std::shared_ptr<ArrayPtrIDHyperlinkDestination> destinations = document.GetTextDestinations(story.GetUID());

    hs::InterfacePtr<hs::ITextScanner> scanner(story, hs::IID_ITEXTSCANNER);
    hs::InterfacePtr<hs::IComposedLineStrand> strand(story, hs::IID_ICOMPOSEDLINESTRAND);
    hs::InterfacePtr<hs::IFrameList> frames(strand ? strand->QueryFrameList() : nullptr);
    if (!scanner || !frames)
        return;
    // An index of 0 or more means that text from there on awaits composition, and the lines read
    // below would not match it.
    if (frames->GetFirstDamagedIndex() >= 0) {
        hs::InterfacePtr<hs::IFrameListComposer> composer(frames.get(), hs::IID_IFRAMELISTCOMPOSER);
        if (!composer)
            return;
        composer->RecomposeThruLastFrame();
    }
    if (frames->GetFrameCount() > 0)
        WriteInlineRef(parent, hs::UIDRef(db, frames->GetNthFrameUID(0)));

    // Only the start of the range is asked, so a range is taken to lie within one cell or wholly
    // outside tables.
    const hs::UID table = TableOfCellThreadAt(*model, range.Start());
    if (table != hs::kInvalidUID && parent != nullptr) {
        const VyXMLChConv tableRef(JoinIds(docId, table));
        parent->setAttribute(u"tableref", tableRef.GetXMLCh());
    }

    // The writer is popped on every path out of the walk, a DOM exception included.
    VyTextStyle* style = PushStyle(model.get());
    // The deleter frees nothing; it only calls PopStyle. It runs after the closing WriteCellText
    // call, which finds this writer through CurrentStyle.
    const std::unique_ptr<CVyKelXMLGenerator, void (*)(CVyKelXMLGenerator*)> popper(
        this, [](CVyKelXMLGenerator* generator) { generator->PopStyle(); });

    // Matches no real frame, so the first line in a frame writes its frame marks.
    hs::UID previousFrame = hs::kInvalidUID;
    hs::int32 written = range.Start();
    // What the walk appends to: the node's element, or an element of kept markup opened in it.
    DOMElement* into = parent;
    // A negative line index for the start skips the loop, and the whole range is then written as
    // cell text.
    for (hs::int32 lineIndex = strand->GetLineIndexHolding(range.Start()); lineIndex >= 0; ++lineIndex) {
        hs::InterfacePtr<hs::IComposedLine> line(strand->QueryLine(lineIndex));
        if (!line || line->GetTextIndex() >= range.End())
            break;
        // Cuts off the part of the first line before the range: a line at 100 with 40 characters
        // and a range from 110 give lineStart 110 and lineLength 40 - 10 = 30. The end of the
        // range is checked in the character loop.
        const hs::int32 lineStart = std::max(line->GetTextIndex(), range.Start());
        const hs::int32 lineLength = line->GetCharCount() - (lineStart - line->GetTextIndex());

        // The range's start gets full style output even in the middle of a paragraph, since
        // nothing written before it could supply the style.
        if (model->GetParagraphStart(lineStart) == lineStart || lineStart == range.Start()) {
            style->WriteParagraph(lineStart, document_, into);
            style->WriteCharacter(lineStart, document_, into);
            style->WriteCustomPI(lineStart, document_, into);
        }

        // The line's last character decides its frame, so for a line start of 110 and a length of
        // 30 index 139 is asked.
        const hs::UID textFrame = frames->GetFrameHolding(lineStart + lineLength - 1);
        if (textFrame != hs::kInvalidUID) {
            hs::InterfacePtr<hs::IHierarchy> hierarchy(hs::UIDRef(db, textFrame), hs::IID_IHIERARCHY);
            if (!hierarchy || hierarchy->GetParentUID() == hs::kInvalidUID)
                return;
            // Frame marks appear only where the frame differs from that of the line before, not on
            // each line.
            if (textFrame != previousFrame)
                WriteFrameMarks(hs::UIDRef(db, textFrame), into);
            previousFrame = textFrame;
        }

        std::wstring pending;
        hs::int32 taken = 0;
        // Set to the line's start, so the style is looked up afresh for each line even when a run
        // continues across the line end.
        hs::int32 nextRun = lineStart;
        for (hs::int32 i = lineStart; taken < lineLength && i < range.End();) {
            if (i == nextRun) {
                Flush(pending, into);
                hs::int32 runLength = 0;
                scanner->QueryStyleAt(i, &runLength);
                style->WriteCharacter(i, document_, into);
                style->WriteCustomPI(i, document_, into);
                // At least 1, so that the next boundary lies beyond i even when the scanner
                // reports no length.
                nextRun += std::max<hs::int32>(runLength, 1);
            }
            hs::int32 units = 1;
            const char32_t character = model->GetCodePoint(i, &units);
            // A character may take more than one index position, and a count of 0 would stop the
            // walk from advancing.
            units = std::max<hs::int32>(units, 1);

            int hyperlinkKind = 0;
            const std::shared_ptr<IDHyperlink> hyperlink =
                hyperlinks ? hyperlinks->FindAtSourcePosition(story.GetUID(), i, hyperlinkKind) : nullptr;
            const std::shared_ptr<IDHyperlinkDestination> destination =
                destinations ? destinations->FindTextDestination(story.GetUID(), i) : nullptr;
            // A link's on mark falls before its first character and its off mark before the
            // character after its last: a source at 5 with length 3 is marked at 5 and 8. The
            // flush puts the earlier text ahead of both.
            if (hyperlink || destination) {
                Flush(pending, into);
                if (hyperlink)
                    WriteHyperlinkMark(into, *hyperlink, hyperlinkKind);
                if (destination)
                    WriteAnchorMark(docId, into, *destination);
            }

            if (character == hs::kTextChar_ZeroWidthNonBreak) {
                // May change into, so that following text and marks go inside an element of kept
                // markup; parent remains the limit up to which markup can close.
                WriteZeroWidthAnchor(pending, model.get(), i, parent, into, true);
            } else if (!WriteFootnoteMark(pending, model.get(), i, character, into)) {
                // Also reached by a footnote character for which no reference was found, since
                // WriteFootnoteMark answered false.
                WriteSpecialCharacter(pending, character, into, line->GetBreakKind(), model.get(), i);
                if (character == hs::kTextChar_TableAnchor)
                    WriteTableAnchor(into, model.get(), i);
            }
            i += units;
            taken += units;
        }
        // A line that reaches the end of the range gets no NEWLINE, as the text after the break
        // lies outside.
        if (!pending.empty())
            WriteText(pending, lineStart + taken < range.End(), line->EndsInHyphenation() != 0, into);
        // Feeds the check after the loop: with a range of 0 to 500 and lines that end at 420,
        // WriteCellText gets start 420 and count 80.
        written = std::max(written, lineStart + taken);
    }
    // Text no frame shows (overset) has no composed lines: it is written as cell text is, without
    // line, frame, hyperlink or anchor marks, so that the content keeps it.
    if (written < range.End())
        WriteCellText(into, model.get(), written, range.End() - written, parent);
}

// Follows style runs and needs no composed lines, so it also serves text that no frame shows.
// Without a writer on the stack it writes nothing. base is the element that kept markup cannot
// close past; when it is null, parent takes that part.
void CVyKelXMLGenerator::WriteCellText(DOMElement* parent, hs::ITextModel* textModel, hs::int32 start, hs::int32 count,
                                       DOMElement* base)
{
    VyTextStyle* style = CurrentStyle();
    hs::InterfacePtr<hs::ITextScanner> scanner(textModel, hs::IID_ITEXTSCANNER);
    if (style == nullptr || !scanner)
        return;
    hs::int32 index = start;
    hs::int32 runLeft = 0;
    hs::IComposedStyle* runStyle = scanner->QueryStyleAt(index, &runLeft);
    // A run without a style ends the walk whatever length came with it; the return case below also
    // relies on this when it dereferences runStyle.
    if (runStyle == nullptr)
        runLeft = 0;
    bool newRun = true;
    // Makes the first character write its paragraph style even when start lies inside a paragraph.
    bool paragraphStart = true;
    int breakKind = 0;
    std::wstring pending;
    // What the walk appends to: the parent, or an element of kept markup opened in it.
    DOMElement* into = parent;
    while (runLeft > 0 && count > 0) {
        if (newRun || paragraphStart) {
            if (paragraphStart)
                style->WriteParagraph(index, document_, into);
            style->WriteCharacter(index, document_, into);
            style->WriteCustomPI(index, document_, into);
            newRun = false;
        }
        hs::int32 units = 1;
        const char32_t character = textModel->GetCodePoint(index, &units);
        units = std::max<hs::int32>(units, 1);
        // The return still belongs to the old paragraph, so the new paragraph style is written
        // with the character after it.
        paragraphStart = character == hs::kTextChar_CR;
        switch (character) {
        case hs::kTextChar_FootnoteMarker:
            WriteFootnoteMark(pending, textModel, index, character, into);
            break;
        case hs::kTextChar_CR:
            // With no composed line to ask, the break kind comes from the style of the return
            // itself. Other characters are passed the last value, which the target lookup ignores
            // for them.
            breakKind = ParagraphBreakKind(*runStyle);
            WriteSpecialCharacter(pending, character, into, breakKind, textModel, index);
            break;
        case hs::kTextChar_TableAnchor:
            Flush(pending, into);
            WriteTableAnchor(into, textModel, index);
            break;
        // Continuation characters add nothing to the output; only the index and the counts move
        // on.
        case hs::kTextChar_TableContinued:
            break;
        case hs::kTextChar_ZeroWidthNonBreak:
            WriteZeroWidthAnchor(pending, textModel, index, base != nullptr ? base : parent, into, false);
            break;
        default:
            WriteSpecialCharacter(pending, character, into, breakKind, textModel, index);
            break;
        }
        index += units;
        count -= units;
        runLeft -= units;
        // The next style is asked for only while characters remain, so nothing is queried past the
        // end. With runs of 4 and 6 and a count of 7, the second run is left after 3 characters.
        if (runLeft <= 0 && count > 0) {
            Flush(pending, into);
            runStyle = scanner->QueryStyleAt(index, &runLeft);
            if (runStyle == nullptr)
                runLeft = 0;
            newRun = true;
        }
    }
    Flush(pending, into);
}

// Handles a zero-width character by the hidden text attached to it. One prefix inserts a complete
// node, one opens an element and moves into down to it, one closes an element and moves into back
// up. Because into is a reference, the move stays in effect for the caller's following characters.
void CVyKelXMLGenerator::WriteZeroWidthAnchor(std::wstring& pending, hs::ITextModel* textModel, hs::int32 position,
                                              DOMElement* base, DOMElement*& into, bool composed)
{
    Flush(pending, into);
    if (textModel == nullptr || into == nullptr || document_ == nullptr)
        return;
    const std::optional<std::wstring> hidden = zel_kept_markup::HiddenTextAt(*textModel, position);
    if (!hidden) {
        // An insertion point; a bare one is the place of an empty node and writes nothing.
        hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
        hs::InterfacePtr<IZelInsPointDataAttr> marker(tagUtils ? tagUtils->QueryInsPointAttribute(textModel, position)
                                                               : nullptr);
        if (!marker)
            return;
        if (composed)
            AppendMark(into, L"UNKNOWNCHAR", L"");
        // The C locale has no digit grouping, so an id of 1234 is written as "1:1234".
        AppendMark(into, L"ZelINSPOINT", L"1:" + FormatIntForLocale(marker->GetId(), "C"));
        return;
    }
    using namespace zel_kept_markup;
    const std::wstring& text = *hidden;
    // Gives the text behind a prefix, or no value when the prefix does not match; an empty
    // remainder still counts as a match.
    const auto after = [&text](const wchar_t* prefix) {
        const std::wstring_view start(prefix);
        return text.starts_with(start) ? std::optional<std::wstring>(text.substr(start.size())) : std::nullopt;
    };
    if (const std::optional<std::wstring> piece = after(kPiece)) {
        if (DOMNode* node = ParsePiece(*piece, *document_)) {
            into->appendChild(node);
            return;
        }
    } else if (const std::optional<std::wstring> start = after(kOpen)) {
        // Only an element can take children, so a start that parses to another kind of node is not
        // opened and goes to the hidden-text mark below.
        if (DOMNode* node = ParsePiece(*start, *document_); node != nullptr && node->getNodeType() == DOMNode::ELEMENT_NODE) {
            into->appendChild(node);
            into = static_cast<DOMElement*>(node);
            return;
        }
    } else if (const std::optional<std::wstring> name = after(kClose)) {
        // Only what was opened inside the walk closes; an end without its start is dropped.
        for (DOMElement* open = into; open != nullptr && open != base;
             open = open->getParentNode() != nullptr && open->getParentNode()->getNodeType() == DOMNode::ELEMENT_NODE
                        ? static_cast<DOMElement*>(open->getParentNode())
                        : nullptr) {
            if (VyXMLChConv(open->getTagName()).GetWideText() != *name)
                continue;
            // Closes the nearest open element of that name together with those opened inside it:
            // with a holding b, an end for a moves into to the parent of a.
            into = static_cast<DOMElement*>(open->getParentNode());
            return;
        }
        return;
    }
    // Reached by text with none of the three prefixes and by pieces or starts that could not be
    // used, so their content is still recorded, in encoded form.
    AppendMark(into, kHiddenTextMark, EncodeHiddenText(text));
}

// Column 210 inside frame 205 gives TEXTINBOX 210 and TEXTINFRAME 205; when no enclosing frame is
// found, only the first mark is written.
void CVyKelXMLGenerator::WriteFrameMarks(const hs::UIDRef& textFrame, DOMElement* parent)
{
    if (document_ == nullptr)
        return;
    AppendMark(parent, L"TEXTINBOX", std::to_wstring(textFrame.GetUID()));
    hs::InterfacePtr<hs::IHierarchy> column(textFrame, hs::IID_IHIERARCHY);
    const hs::UIDRef frame = GetFrameOfTextColumn(column.get(), 1);
    if (!frame.IsNull())
        AppendMark(parent, L"TEXTINFRAME", std::to_wstring(frame.GetUID()));
}

// Kind is the atEnd value from FindAtSourcePosition: 0 writes the start, 1 the end. Link 345 in
// target document 12 ends as "off:12_345". With destination 400 named Intro it starts as
// "on:12_345:2:12_400:Intro:12"; for a URL, ":1:" and the escaped address follow the link instead.
void CVyKelXMLGenerator::WriteHyperlinkMark(DOMElement* parent, IDHyperlink& hyperlink, int kind)
{
    const hs::int32 targetDocId = hyperlink.GetTargetDocumentId();
    const std::wstring link = JoinIds(targetDocId, hyperlink.GetUID());
    if (kind == 1) {
        AppendMark(parent, L"HYPERLINK", L"off:" + link);
        return;
    }
    if (kind != 0)
        return;
    std::wstring data = L"on:" + link;
    if (hyperlink.IsURL()) {
        data += L":1:" + EscapeFieldSeparators(hyperlink.GetDestinationURL());
    } else {
        data += L":2:" + JoinIds(targetDocId, hyperlink.GetDestinationUID()) + L":" +
                EscapeFieldSeparators(hyperlink.GetDestinationName()) + L":" + std::to_wstring(targetDocId);
    }
    // Names and addresses can hold control characters, which XML 1.0 forbids even in escaped form.
    // The off mark is built from numbers and needs no such filter.
    AppendMark(parent, L"HYPERLINK", StripInvalidXmlChars(data));
}

// Destination 77 of document 12, named "A:1" and with a bookmark, gives "12_77:A%3A1:true".
void CVyKelXMLGenerator::WriteAnchorMark(hs::int32 docId, DOMElement* parent, const IDHyperlinkDestination& destination)
{
    const std::wstring data = JoinIds(docId, destination.GetUID()) + L":" + EscapeFieldSeparators(destination.GetName()) +
                              (destination.HasBookmark() ? L":true" : L":false");
    AppendMark(parent, L"ANCHOR", StripInvalidXmlChars(data));
}

void CVyKelXMLGenerator::WriteSpecialCharacter(std::wstring& pending, char32_t character, DOMElement* parent,
                                               int breakKind, hs::ITextModel* textModel, hs::int32 position)
{
    if (!IsSpecialCharacter(character)) {
        pending.push_back(static_cast<wchar_t>(character));
        return;
    }
    // Taken out before the target lookup, which has no entry for this character and would answer
    // UNKNOWNCHAR.
    if (character == hs::kTextChar_ObjectReplacement) {
        Flush(pending, parent);
        WriteObjectReplacementMark(textModel, position, parent);
        WriteInlineGraphic(textModel, position, parent);
        return;
    }
    const wchar_t* target = MarkedCharacterTarget(character, breakKind);
    // Tab, line feed and a return without a break kind count as special but have no target, so
    // they join the plain text.
    if (target == nullptr) {
        pending.push_back(static_cast<wchar_t>(character));
        return;
    }
    if (document_ == nullptr || parent == nullptr)
        return;
    const VyXMLChConv targetText(target);
    DOMProcessingInstruction* mark = document_->createProcessingInstruction(targetText.GetXMLCh(), u"");
    if (mark == nullptr)
        return;
    // Flushed only once the mark exists and before it is appended, so the text ahead of it comes
    // first and stays pending if no mark could be made.
    Flush(pending, parent);
    parent->appendChild(mark);
}

// True only when a mark was written. WriteTextRange then treats the character as an ordinary
// special one on false, while WriteCellText ignores the answer and writes nothing for it.
bool CVyKelXMLGenerator::WriteFootnoteMark(std::wstring& pending, hs::ITextModel* textModel, hs::int32 position,
                                           char32_t character, DOMElement* parent)
{
    if (character != hs::kTextChar_FootnoteMarker || textModel == nullptr)
        return false;
    hs::IDataBase* db = hs::GetDataBase(textModel);
    const KelDocument document(DocumentRefOf(db));
    if (!document.IsValid())
        return false;
    hs::InterfacePtr<hs::IOwnedItemStrand> owned(
        static_cast<hs::IOwnedItemStrand*>(textModel->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    if (!owned)
        return false;
    const wchar_t* target = L"FOOTNOTEMARKER";
    hs::UID footnote = owned->GetOwnedUID(position, hs::kFootnoteReferenceBoss);
    // A position that owns a reference is the marker in the running text. Otherwise the character
    // may stand in the note's own text, whose thread belongs to the reference, and the mark
    // becomes FOOTNOTE.
    if (footnote == hs::kInvalidUID) {
        hs::ClassID ownerClass = hs::kInvalidClass;
        if (!textModel->GetThreadAt(position, nullptr, nullptr, &footnote, &ownerClass) ||
            ownerClass != hs::kFootnoteReferenceBoss)
            return false;
        target = L"FOOTNOTE";
    }
    hs::InterfacePtr<hs::IFootnoteReference> reference(hs::UIDRef(db, footnote), hs::IID_IFOOTNOTEREFERENCE);
    if (!reference)
        return false;
    // Compared as a string view because comparing the pointers would not reliably match two equal
    // literals.
    const std::wstring number = PMStringToWString(
        std::wstring_view(target) == L"FOOTNOTE" ? reference->GetMarkerText() : reference->GetReferenceText());
    Flush(pending, parent);
    // Note 88 of document 12 with the number 3 gives "fn-12-88:3".
    AppendMark(parent, target, L"fn-" + std::to_wstring(document.GetDocumentId()) + L"-" + std::to_wstring(footnote) + L":" + number);
    return true;
}

// Writes the same data as the insertion-point branch of WriteZeroWidthAnchor, so the two have to
// change together. It does not flush; pending text has to be written by the caller beforehand.
void CVyKelXMLGenerator::WriteInsertionPointMark(DOMElement* parent, hs::ITextModel* textModel, hs::int32 position)
{
    hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (!tagUtils || textModel == nullptr)
        return;
    hs::InterfacePtr<IZelInsPointDataAttr> marker(tagUtils->QueryInsPointAttribute(textModel, position));
    if (marker)
        AppendMark(parent, L"ZelINSPOINT", L"1:" + FormatIntForLocale(marker->GetId(), "C"));
}

void CVyKelXMLGenerator::WriteObjectReplacementMark(hs::ITextModel* textModel, hs::int32 position, DOMElement* parent)
{
    if (textModel == nullptr)
        return;
    hs::InterfacePtr<hs::IOwnedItemStrand> owned(
        static_cast<hs::IOwnedItemStrand*>(textModel->QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    // Only an owned inline object counts; a position that owns something else, or nothing, gets no
    // mark.
    const hs::UID inlineObject = owned ? owned->GetOwnedUID(position, hs::kInlineBoss) : hs::kInvalidUID;
    if (inlineObject == hs::kInvalidUID)
        return;
    const KelDocument document(DocumentRefOf(hs::GetDataBase(textModel)));
    // Object 91 in document 12 is written as "12_91".
    AppendMark(parent, L"OBJECTREPLACEMENTCHAR", JoinIds(document.GetDocumentId(), inlineObject));
}

// Stands outside the unnamed namespace, so other source files can link to it.
IZelModelUtils* QueryModelUtils()
{
    return QuerySessionModelUtils();
}
