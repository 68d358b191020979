/*
 * Turns XML nodes into text and back, and puts such text into a story as hidden text or reads it
 * out again. On the way in, PieceOf or StartTagOf gives the XML text and InsertHiddenText anchors
 * it; on the way out, HiddenTextAt reads it and ParsePiece makes a node of it. EncodeHiddenText
 * and DecodeHiddenText are a separate pair for text that travels as the data of a mark. None of
 * these functions adds or strips the prefixes the header declares, so that is up to the caller.
 */
#include "commonZi/ContentManager/ZelKeptMarkup.h"

#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "common/VyXMLChConv.h"
#include "common/XercesSafeParsing.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonZi/TextAttributes/VyTextStyle.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IWideStringData.h"
#include "host/objects/ObjectModel.h"
#include "host/text/IRangeData.h"
#include "host/base/WideString.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/TextIDs.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cwchar>
#include <memory>
#include <set>
#include <string>

using namespace XERCES_CPP_NAMESPACE;

namespace zel_kept_markup {

namespace {

// The hidden-text object of the model plug-in, anchored in text as an owned item.
constexpr hs::ClassID kHiddenTextClass{0xC1A47};

// The percent sign has to be in the set, or text that already looks like an escape would change on
// the way back: "%41" goes out as "%2541" and decodes to "%41" again. Surrogates are taken one by
// one, so where wchar_t has 16 bits U+1F600 becomes "%uD83D%uDE00" and its halves join again when
// decoded.
bool NeedsEscape(wchar_t character)
{
    return character == L'%' || character == L'?' || character < 0x20 || character == 0x7F ||
           character == 0xFFFE || character == 0xFFFF || (character >= 0xD800 && character <= 0xDFFF);
}

int HexValue(wchar_t character)
{
    if (character >= L'0' && character <= L'9')
        return character - L'0';
    if (character >= L'A' && character <= L'F')
        return character - L'A' + 10;
    if (character >= L'a' && character <= L'f')
        return character - L'a' + 10;
    return -1;
}

// The number the digits at data[at, at + count) spell in hexadecimal; -1 when one is no digit or
// the data ends first.
long HexAt(const std::wstring& data, std::size_t at, std::size_t count)
{
    // The decoder asks for digits behind a "%" without checking the length first, so this test is
    // what keeps the loop inside the string. With at most four digits the value stays below
    // 0x10000, and -1 cannot be mistaken for a number.
    if (at + count > data.size())
        return -1;
    long value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const int digit = HexValue(data[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Deleter for Xerces objects that the caller owns: they are given back through release(), not
// through delete.
struct Released {
    template <class T>
    void operator()(T* object) const
    {
        if (object != nullptr)
            object->release();
    }
};

std::wstring Serialized(const DOMNode& node)
{
    DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"Core");
    if (implementation == nullptr)
        return {};
    const std::unique_ptr<DOMLSSerializer, Released> serializer(implementation->createLSSerializer());
    XMLCh* text = serializer->writeToString(&node);
    if (text == nullptr)
        return {};
    // The serializer's buffer belongs to the caller, so the text is copied out before the buffer
    // is released.
    std::wstring result = VyXMLChConv(text).GetWideText();
    XMLString::release(&text);
    return result;
}

}  // namespace

// Widths are fixed at two or four digits, so the decoder knows where an escape ends without a
// closing sign: "a?1" becomes "a%3F1". The characters above U+00FF that need an escape all lie
// below U+10000, so four digits are enough and the longest escape, "%uFFFF", fits the buffer with
// its terminator.
std::wstring EncodeHiddenText(const std::wstring& text)
{
    std::wstring data;
    for (const wchar_t character : text) {
        if (!NeedsEscape(character)) {
            data.push_back(character);
            continue;
        }
        wchar_t escape[8] = {};
        if (character <= 0xFF)
            std::swprintf(escape, 8, L"%%%02X", static_cast<unsigned>(character));
        else
            std::swprintf(escape, 8, L"%%u%04X", static_cast<unsigned>(character));
        data += escape;
    }
    return data;
}

// Goes through the data once and never looks at a decoded character again, so "%2541" ends as
// "%41" and not as "A". A "%" without enough digits after it, as in "100%", is copied like any
// other character.
std::wstring DecodeHiddenText(const std::wstring& data)
{
    std::wstring text;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == L'%') {
            if (i + 1 < data.size() && data[i + 1] == L'u') {
                if (const long value = HexAt(data, i + 2, 4); value >= 0) {
                    text.push_back(static_cast<wchar_t>(value));
                    // Together with the loop's own step this passes the six characters of
                    // "%uXXXX"; the short form below passes three.
                    i += 5;
                    continue;
                }
            } else if (const long value = HexAt(data, i + 1, 2); value >= 0) {
                text.push_back(static_cast<wchar_t>(value));
                i += 2;
                continue;
            }
        }
        text.push_back(data[i]);
    }
    return text;
}

std::wstring PieceOf(const DOMNode& node)
{
    return Serialized(node);
}

std::wstring StartTagOf(const DOMElement& element)
{
    // A shallow clone carries the attributes but no children and leaves the element in its tree
    // untouched. It has no parent, so it must be released here.
    const std::unique_ptr<DOMNode, Released> bare(element.cloneNode(false));
    return bare ? Serialized(*bare) : std::wstring();
}

// Only the first node inside the wrapper is returned, so anything before the element, even white
// space, would be returned in its place. Empty text gives null, as the wrapper then has no child.
DOMNode* ParsePiece(const std::wstring& xml, DOMDocument& into)
{
    // A piece is no document on its own: it is read as the content of an element around it.
    const std::u16string text = u"<piece>" + std::u16string(VyXMLChConv(xml).GetXMLCh()) + u"</piece>";
    // The wrapper has no XML declaration, and a parser then reads the bytes as UTF-8. The input
    // source refers to this buffer, which therefore has to live until the parse is over.
    const std::string bytes = hs::WideString(text).GetUTF8String();
    XercesDOMParser parser;
    ConfigureSafePlainParsing(parser);
    MemBufInputSource input(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "kept markup");
    try {
        parser.parse(input);
    } catch (const XMLException&) {
        return nullptr;
    } catch (const DOMException&) {
        return nullptr;
    }
    // A parse can end without an exception and still have met errors, so the count is checked
    // before the tree is used.
    if (parser.getErrorCount() != 0 || parser.getDocument() == nullptr)
        return nullptr;
    const DOMElement* root = parser.getDocument()->getDocumentElement();
    const DOMNode* first = root != nullptr ? root->getFirstChild() : nullptr;
    // The parsed tree goes away with the parser, so the node is copied with all it holds into the
    // caller's document.
    return first != nullptr ? into.importNode(first, true) : nullptr;
}

// No value means that no hidden text is anchored at the index, while an empty string means that
// there is one without text; callers have to keep the two apart.
std::optional<std::wstring> HiddenTextAt(const hs::ITextModel& model, hs::int32 index)
{
    const hs::InterfacePtr<hs::IOwnedItemStrand> owned(
        static_cast<hs::IOwnedItemStrand*>(model.QueryStrand(hs::kOwnedItemStrandBoss, hs::IID_IOWNEDITEMSTRAND)));
    const hs::UID hidden = owned ? owned->GetOwnedUID(index, kHiddenTextClass) : hs::kInvalidUID;
    if (hidden == hs::kInvalidUID)
        return std::nullopt;
    hs::int32 start = 0;
    hs::int32 length = 0;
    if (!model.GetStoryThreadSpan(hidden, 0, &start, &length) || length < 1)
        return std::wstring();
    std::wstring result = VyXMLChConv(model.GetText(start, length).GetUTF16().c_str()).GetWideText();
    // Just one return is taken off, so returns that belong to the text survive: "a\r\r" gives
    // "a\r".
    if (!result.empty() && result.back() == L'\r')
        result.pop_back();
    return result;
}

// Works in two commands: the first creates an empty hidden text at the position, the second fills
// it. The result speaks for the first alone, since from then on the anchor stands in the story.
bool InsertHiddenText(hs::ITextModel* model, hs::int32 position, const std::wstring& text)
{
    const hs::InterfacePtr<hs::ICommand> create(hs::CmdUtils::CreateCommand(kHidTxtModelCreateCmdBoss));
    const hs::InterfacePtr<hs::IRangeData> at(create.get(), hs::IID_ISOURCERANGEDATA);
    if (model == nullptr || !at)
        return false;
    create->SetItemList(hs::UIDList(hs::GetUIDRef(model)));
    // Start and end are equal, so the range covers no text of the story.
    at->Set(position, position);
    if (hs::CmdUtils::ProcessCommand(create) != hs::kSuccess || create->GetItemList() == nullptr ||
        create->GetItemList()->Length() != 1 || create->GetItemList()->GetRef(0).IsNull())
        return false;
    if (text.empty())
        return true;
    const hs::InterfacePtr<hs::ICommand> modify(hs::CmdUtils::CreateCommand(kHidTxtModelModifyTextCmdBoss));
    const hs::InterfacePtr<hs::IWideStringData> data(modify.get(), hs::IID_IWIDESTRINGDATA);
    if (!data)
        return true;
    // The second command works on the new hidden text, which the first one left in its item list,
    // and not on the story.
    modify->SetItemList(hs::UIDList(create->GetItemList()->GetRef(0)));
    data->Set(std::make_shared<hs::WideString>(text));
    hs::CmdUtils::ProcessCommand(modify);
    return true;
}

// The fixed names and marked characters are tried before the style writers are searched. The set
// compares exactly, so "hyphen" is not found there, and an empty target counts as known.
bool IsKnownMark(const std::wstring& target, VyTextStyle& writers)
{
    static const std::set<std::wstring> kStructure = {
        L"NEWLINE",   L"HYPHEN",      L"TEXTINBOX", L"TEXTINFRAME", L"HYPERLINK",    L"ANCHOR",
        L"UNKNOWNCHAR", L"OBJECTREPLACEMENTCHAR", L"FOOTNOTE", L"FOOTNOTEMARKER", L"ZelINSPOINT",
        L"PSTYLENAME", L"CSTYLENAME",  L"CPI",       L"PBN",         L"CBOLD",        L"CITALIC",
        L"CCAP",      L"CSCRIPT",     L"TABLE",     L"TABLEROW",    L"TABLECELL",    L"TATTR",
        // The table writers' marks.
        L"THF", L"TLBORDERS", L"TRBORDERS", L"TTBORDERS", L"TBBORDERS", L"TSPACINGS", L"TPROPERTY",
        L"TRDIMENSIONS", L"TRKEEPS", L"TCDIMENSIONS", L"TCOLSTROKE", L"TCOLFILLPTN", L"TCOLSTROKEPTN",
        L"TROWSTROKE", L"TROWFILLPTN", L"TROWSTROKEPTN", L"TEPROPERTY", L"TEPRIORITY", L"TEINSET",
        L"TEVJUSTIFICATION", L"TEFBASELINE", L"TETSTROKE", L"TELSTROKE", L"TEBSTROKE", L"TERSTROKE",
        L"TEDLINE", L"TEFILLCOLOR", L"TEGFILL", L"TEGSTROKE"};
    if (target.empty() || kStructure.contains(target) || CVyKelXMLGenerator::CharacterOfMark(target))
        return true;
    return writers.GetParagraph().FindAttribute(target) != nullptr ||
           writers.GetCharacter().FindAttribute(target) != nullptr ||
           writers.GetCustomPI().FindAttribute(target) != nullptr || writers.GetTable().FindAttribute(target) != nullptr ||
           writers.GetCell().FindAttribute(target) != nullptr;
}

}  // namespace zel_kept_markup
