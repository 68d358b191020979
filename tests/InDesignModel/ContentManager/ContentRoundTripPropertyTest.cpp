// Property-based round trips of a text node's content: generated text with formatting marks,
// marked characters and paragraph returns is written into a story by the content updater (as a
// merge writes it) and read back by the story walker (as the check-in refresh and the editor file
// read it), then written and read once more. The first reading keeps every character; the second
// equals the first. A bounded number of cases from a fixed seed.

#include "BoundedProperty.h"
#include "ContentRoundTripFixture.h"
#include "ContentUpdaterFixture.h"
#include "commonZi/ContentManager/CVyKelXMLGenerator.h"
#include "commonZi/TextXmlSupport.h"
#include "host/text/TextIDs.h"
#include "host/text/RangeData.h"

#include <xercesc/dom/DOMProcessingInstruction.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace content_round_trip_property
{

using content_round_trip::Lined;
using content_round_trip::Masked;

/** A piece of a node's content: its XML and the characters it stands for in the story. */
struct Piece {
    std::string xml;
    std::u16string text;
};

std::ostream& operator<<(std::ostream& out, const Piece& piece)
{
    return out << piece.xml;
}

std::string Xml(const std::vector<Piece>& pieces, const std::string& start = {})
{
    std::string xml = "<BODY nodeid=\"3\" nodeType=\"text\">" + start;
    for (const Piece& piece : pieces)
        xml += piece.xml;
    return xml + "</BODY>";
}

std::u16string PlainText(const std::vector<Piece>& pieces)
{
    std::u16string text;
    for (const Piece& piece : pieces)
        text += piece.text;
    return text;
}

/** Words as a newspaper's text holds them: accents, other scripts, characters outside the basic
    plane, the characters XML escapes, tabs and soft returns. */
rc::Gen<Piece> Words()
{
    static const std::vector<Piece> words = {
        {"council", u"council"},     {"Stra\xc3\x9f" "e", u"Stra\u00dfe"}, {"na\xc3\xafve", u"na\u00efve"},
        {"\xe6\x97\xa5\xe6\x9c\xac", u"\u65e5\u672c"}, {"\xf0\x9f\x98\x80", u"\U0001F600"},
        {"R&amp;D", u"R&D"},          {"x&lt;y&gt;z", u"x<y>z"},   {"42", u"42"},
        {" ", u" "},                 {", ", u", "},              {"tab&#9;stop", u"tab\tstop"},
        {"soft&#10;return", u"soft\nreturn"}, {"\"quoted\"", u"\"quoted\""}, {"l'apostrophe", u"l'apostrophe"}};
    return rc::gen::elementOf(words);
}

/** The marks of characters the story walker writes as marks. */
rc::Gen<Piece> MarkedCharacters()
{
    static const std::vector<Piece> marks = {
        {"<?EMSPACE?>", u"\u2003"},       {"<?ENSPACE?>", u"\u2002"},         {"<?THINSPACE?>", u"\u2009"},
        {"<?HAIRSPACE?>", u"\u200a"},     {"<?FLURSPACE?>", u"\u2001"},       {"<?THIRDSPACE?>", u"\u2004"},
        {"<?QUARTERSPACE?>", u"\u2005"},  {"<?SIXTHSPACE?>", u"\u2006"},      {"<?FIGURESPACE?>", u"\u2007"},
        {"<?PUNCTUATIONSPACE?>", u"\u2008"}, {"<?BREAKSPACE?>", u"\u200b"},   {"<?DISCHYPHEN?>", u"\u00ad"},
        {"<?INDENTTOHERE?>", u"\u0007"},  {"<?RIGHTALIGNEDTAB?>", u"\u0008"}, {"<?PAGENUMBER?>", u"\u0018"},
        {"<?SECTIONNAME?>", u"\u0019"},   {"<?NONROMANSPECIALGLYPH?>", u"\u001a"},
        {"<?BREAKRUNINSTYLE?>", u"\u0003"}};
    return rc::gen::elementOf(marks);
}

/** Character formatting marks in the text style writers' values. */
rc::Gen<Piece> CharacterMarks()
{
    static const std::vector<Piece> marks = {
        {"<?CFONTSIZE 18?>", u""},        {"<?CFONTSIZE 9?>", u""},          {"<?CFONTSIZE 12?>", u""},
        {"<?CBOLD on?>", u""},            {"<?CBOLD off?>", u""},            {"<?CITALIC on?>", u""},
        {"<?CITALIC off?>", u""},         {"<?CCAP small_lowercase?>", u""}, {"<?CCAP all?>", u""},
        {"<?CCAP none?>", u""},           {"<?CSCRIPT superscript?>", u""},  {"<?CSCRIPT subscript?>", u""},
        {"<?CSCRIPT none?>", u""},        {"<?CTRACKING 50?>", u""},         {"<?CTRACKING 0?>", u""},
        {"<?CUNDERLINE on?>", u""},       {"<?CUNDERLINE off?>", u""},       {"<?CSTRIKETHROUGH on?>", u""},
        {"<?CSTRIKETHROUGH off?>", u""},  {"<?CSTYLENAME Emphasis?>", u""},  {"<?CSTYLENAME [None]?>", u""},
        {"<?CPI on:0:Print#\\#Strong?>", u""}, {"<?CPI off?>", u""}};
    return rc::gen::elementOf(marks);
}

/** A paragraph return, with the next paragraph's style and alignment marks. */
rc::Gen<Piece> Paragraphs()
{
    static const std::vector<Piece> marks = {
        {"&#13;", u"\r"},
        {"&#13;<?PSTYLENAME Body?>", u"\r"},
        {"&#13;<?PSTYLENAME Headline?><?PALIGN center?>", u"\r"},
        {"&#13;<?PSTYLENAME Caption?><?PALIGN right?><?PLINDENT 12?>", u"\r"},
        {"&#13;<?PALIGN left?><?PLINDENT 0?>", u"\r"}};
    return rc::gen::elementOf(marks);
}

/** A table of one or two rows and columns whose text cells hold words, one cell a picture cell
    without picture; the cells' text follows the table's place in the node's characters, as the
    story walker writes it. */
rc::Gen<Piece> Tables()
{
    return rc::gen::exec([] {
        const int rows = *rc::gen::inRange(1, 3);
        const int columns = *rc::gen::inRange(1, 3);
        Piece table{"<?TABLE on:0:" + std::to_string(rows) + ":" + std::to_string(columns) + ":0:0:0_0?>", u""};
        for (int row = 0; row < rows; ++row) {
            table.xml += "<?TABLEROW on:" + std::to_string(row) + "?>";
            for (int column = 0; column < columns; ++column) {
                const std::string cell = std::to_string(row) + ":" + std::to_string(column) + ":1:1";
                if (row == 1 && column == 1) {
                    table.xml += "<?TABLECELL on:" + cell + "?><GRAPHIC preview=\"inl_cell.png\"/><?TABLECELL off?>";
                    continue;
                }
                const Piece word = *Words();
                table.xml += "<?TABLECELL on:" + cell + ":0?>" + word.xml + "<?TABLECELL off?>";
                table.text += word.text;
            }
            table.xml += "<?TABLEROW off?>";
        }
        table.xml += "<?TABLE off:0?>";
        return table;
    });
}

rc::Gen<std::vector<Piece>> NodeContent()
{
    return rc::gen::container<std::vector<Piece>>(rc::gen::weightedOneOf<Piece>({
        {12, Words()}, {4, MarkedCharacters()}, {6, CharacterMarks()}, {2, Paragraphs()}, {1, Tables()}}));
}

/** The characters a written node holds: its text and its marked characters. */
std::u16string TextOf(const XERCES_CPP_NAMESPACE::DOMElement& node)
{
    std::u16string text;
    for (const XERCES_CPP_NAMESPACE::DOMNode* child = node.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == XERCES_CPP_NAMESPACE::DOMNode::TEXT_NODE) {
            text += child->getNodeValue();
        } else if (child->getNodeType() == XERCES_CPP_NAMESPACE::DOMNode::PROCESSING_INSTRUCTION_NODE) {
            const std::wstring target = VyXMLChConv(child->getNodeName()).GetWideText();
            if (const std::optional<char16_t> character = CVyKelXMLGenerator::CharacterOfMark(target))
                text += *character;
        }
    }
    return text;
}

/** Per character of a node (marked characters included), the value of each formatting mark in
    force there, as the marks before it in the node set them. */
std::vector<std::map<std::wstring, std::wstring>> FormattingOf(const XERCES_CPP_NAMESPACE::DOMElement& node)
{
    std::vector<std::map<std::wstring, std::wstring>> characters;
    std::map<std::wstring, std::wstring> state;
    const auto add = [&](std::size_t count) { characters.insert(characters.end(), count, state); };
    for (const XERCES_CPP_NAMESPACE::DOMNode* child = node.getFirstChild(); child != nullptr;
         child = child->getNextSibling()) {
        if (child->getNodeType() == XERCES_CPP_NAMESPACE::DOMNode::TEXT_NODE) {
            add(std::u16string(child->getNodeValue()).size());
        } else if (child->getNodeType() == XERCES_CPP_NAMESPACE::DOMNode::PROCESSING_INSTRUCTION_NODE) {
            const std::wstring target = VyXMLChConv(child->getNodeName()).GetWideText();
            if (CVyKelXMLGenerator::CharacterOfMark(target)) {
                add(1);
                continue;
            }
            state[target] = VyXMLChConv(child->getNodeValue()).GetWideText();
        }
    }
    return characters;
}

/** The character style a run of the formatting has: the one a custom instruction names, else
    the one the text was written with. */
std::wstring CharacterStyleOf(const std::map<std::wstring, std::wstring>& formatting)
{
    const auto instruction = formatting.find(L"CPI");
    if (instruction != formatting.end() && instruction->second.starts_with(L"on:"))
        return instruction->second.substr(instruction->second.rfind(L"#") + 1);
    const auto name = formatting.find(L"CSTYLENAME");
    return name != formatting.end() ? name->second : L"[None]";
}

/** Whether the value read back stands for the value given: the same text, the same number, or for
    a line the same first field. */
bool SameValue(const std::wstring& key, const std::wstring& given, const std::wstring& read)
{
    if (given == read)
        return true;
    if (key == L"CUNDERLINE" || key == L"CSTRIKETHROUGH")
        return given.substr(0, given.find(L':')) == read.substr(0, read.find(L':'));
    try {
        return std::stod(given) == std::stod(read);
    } catch (const std::exception&) {
        return false;
    }
}

/** The formatting the input gives its characters that the written node does not keep, one line
    per difference (empty when every one is kept). */
std::string LostFormatting(const XERCES_CPP_NAMESPACE::DOMElement& input, const XERCES_CPP_NAMESPACE::DOMElement& written)
{
    static const std::wstring kKept[] = {L"CFONTSIZE", L"CBOLD",     L"CITALIC",        L"CCAP",
                                         L"CSCRIPT",   L"CTRACKING", L"CUNDERLINE",     L"CSTRIKETHROUGH",
                                         L"PALIGN",    L"PLINDENT",  L"PSTYLENAME"};
    const auto given = FormattingOf(input);
    const auto read = FormattingOf(written);
    std::string lost;
    for (std::size_t i = 0; i < given.size() && i < read.size(); ++i) {
        for (const std::wstring& key : kKept) {
            const auto value = given[i].find(key);
            if (value == given[i].end())
                continue;
            const auto kept = read[i].find(key);
            if (kept == read[i].end() || !SameValue(key, value->second, kept->second))
                lost += std::to_string(i) + " " + std::string(key.begin(), key.end()) + "\n";
        }
        if (CharacterStyleOf(given[i]) != CharacterStyleOf(read[i]))
            lost += std::to_string(i) + " character style\n";
    }
    if (given.size() != read.size())
        lost += "length " + std::to_string(given.size()) + " " + std::to_string(read.size()) + "\n";
    return lost;
}

std::string Readable(const std::u16string& text)
{
    std::string out;
    for (const char16_t c : text)
        out += c < 0x20 || c > 0x7E ? "\\u" + std::to_string(static_cast<unsigned>(c)) + " " : std::string(1, char(c));
    return out;
}

/**
    A document with the styles the marks name; each case writes into a new story shown in a text
    frame tall enough for all of it.
*/
class NodeRoundTripPropertyTest : public ContentUpdaterFixture
{
protected:
    void SetUp() override
    {
        ContentUpdaterFixture::SetUp();
        content_manager_test::InitialiseXmlOnce();
        hs::StyleBuilder styles(Builder());
        const hs::UID arial = styles.FontFamily("Arial");
        const hs::UID body = styles.AddStyle(false, hs::kInvalidUID, "Body");
        styles.SetAttribute(body, hs::StyleBuilder::Attribute<hs::ITextAttrUID>(0x1B2B, arial).get());
        body_ = body;
        styles.AddStyle(false, hs::kInvalidUID, "Headline", body);
        styles.AddStyle(false, styles.AddGroup(false, hs::kInvalidUID, "News"), "Caption", body);
        styles.AddStyle(true, hs::kInvalidUID, "Emphasis");
        styles.AddStyle(true, styles.AddGroup(true, hs::kInvalidUID, "Print"), "Strong");
    }
    void TearDown() override
    {
        ResetUpdater();
        ContentUpdaterFixture::TearDown();
    }

    /** Writes the node into a new story as a merge does and reads it back as the refresh does,
        into a new node element of the generator's document. */
    XERCES_CPP_NAMESPACE::DOMElement* WriteAndRead(const XERCES_CPP_NAMESPACE::DOMElement& node,
                                                   CVyKelXMLGenerator& generator)
    {
        const hs::UID story = Text().AddStory();
        Text().AddTextFrame(Builder().GetSpreads().front(), {0, 0, 600, 20000}, story);
        ZelBaseContentUpdater::StoryContext context;
        context.nodeId = 3;
        context.objectType = 6;
        context.eiId = 100;
        // As the content manager hands it: the style the node's paragraphs had, a family with faces.
        context.defaultParagraphStyle = body_;
        Updater().UpdateStory(&node, Ref(story), context);
        XERCES_CPP_NAMESPACE::DOMElement* read = generator.GetDocument()->createElement(u"BODY");
        generator.GetDocument()->getDocumentElement()->appendChild(read);
        const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
        generator.WriteTextRange(Ref(story), hs::RangeData(0, model->GetPrimaryStoryThreadSpan() - 1), read, 6, 100);
        return read;
    }

    hs::UID body_ = hs::kInvalidUID;
};

TEST_F(NodeRoundTripPropertyTest, TextWithMarksComesBackAndIsReadAgainTheSame)
{
    bounded_property::Check(
        [this] {
            const std::vector<Piece> pieces = *NodeContent();
            const text_xml_test::ParsedXml input(Xml(pieces));
            RC_ASSERT(input.Root() != nullptr);
            CVyKelXMLGenerator generator;
            const XERCES_CPP_NAMESPACE::DOMElement* first = WriteAndRead(*input.Root(), generator);
            RC_ASSERT(Readable(TextOf(*first)) == Readable(PlainText(pieces)));
            RC_ASSERT(LostFormatting(*input.Root(), *first) == std::string());
            const XERCES_CPP_NAMESPACE::DOMElement* second = WriteAndRead(*first, generator);
            RC_ASSERT(Lined(Masked(SerialisedXml(*second))) == Lined(Masked(SerialisedXml(*first))));
        },
        40, 30, 0x2A5EED);
}

} // namespace content_round_trip_property

namespace content_round_trip_property
{

using content_round_trip::ContentRoundTripFixture;

/** The node's element in a written content file. */
std::u16string TextOfNode(const std::string& content, const char16_t* name)
{
    const text_xml_test::ParsedXml parsed(content);
    if (parsed.Root() == nullptr)
        return u"<no content>";
    const XERCES_CPP_NAMESPACE::DOMNodeList* nodes = parsed.Root()->getElementsByTagName(name);
    return nodes->getLength() == 0 ? u"<no node>"
                                   : TextOf(*static_cast<const XERCES_CPP_NAMESPACE::DOMElement*>(nodes->item(0)));
}

/**
    Generated text nodes merged into a page document from an editor file keep their text in the
    next editor file, which merges back into the same file again; refreshed from the layout and
    loaded back, the refreshed content comes back too. A few cases: each is whole merges and writes.
*/
class EditorFileRoundTripPropertyTest : public ContentRoundTripFixture
{
};

TEST_F(EditorFileRoundTripPropertyTest, GeneratedNodesComeBackThroughTheEditorFileAndTheRefresh)
{
    const auto item = [](const std::string& body) {
        return "<ARTICLE nodeid=\"1\" lastid=\"3\" nodeType=\"structure\"><HEAD nodeid=\"2\" nodeType=\"text\">"
               "<?PSTYLENAME Headline?>Head&#13;</HEAD>" + body + "</ARTICLE>";
    };
    ASSERT_NO_FATAL_FAILURE(LoadItem(item("<BODY nodeid=\"3\" nodeType=\"text\">x&#13;</BODY>"), 1));
    bounded_property::Check(
        [&] {
            // The node keeps some text: a text node merged empty has no place left in the layout
            // for the next merge to write into.
            std::vector<Piece> pieces = *NodeContent();
            pieces.push_back({"end", u"end"});
            served_ = item(Xml(pieces, "<?PSTYLENAME Body?>"));
            Merge(ItemArchive(served_));
            std::map<std::string, std::string> first;
            const std::filesystem::path archive = WriteEditorFile(first);
            RC_ASSERT(Readable(TextOfNode(first["EI-3.xml"], u"BODY")) == Readable(PlainText(pieces)));
            Merge(archive);
            std::map<std::string, std::string> again;
            WriteEditorFile(again);
            for (const auto& [name, text] : first)
                RC_ASSERT(Lined(Masked(again[name])) == Lined(Masked(text)));

            const std::string refreshed = Refresh();
            Load(refreshed, archive);
            RC_ASSERT(Lined(Masked(Refresh())) == Lined(Masked(refreshed)));
        },
        6, 25, 0x5EED2);
    EXPECT_TRUE(reporter_.Reports().empty());
}

} // namespace content_round_trip_property
