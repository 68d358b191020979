#pragma once
// Generated content of editorial items as newspapers write it: the text of a node with its marks,
// marked characters, paragraphs, tables (spans, nesting, picture cells), inline pictures, insertion
// points, hidden texts, and what only a newer server writes (marks, elements, attributes, graphics
// that stand for no inline); and whole items of nodes of every kind. What a newer server writes is
// named with an "X" (marks) or an "x-" (attributes), as the content readings expect.

#include <rapidcheck.h>

#include <ostream>
#include <string>
#include <vector>

namespace content_generators
{

/** A piece of a node's content, as XML. */
struct Piece {
    std::string xml;
};

inline std::ostream& operator<<(std::ostream& out, const Piece& piece)
{
    return out << piece.xml;
}

inline std::string Joined(const std::vector<Piece>& pieces)
{
    std::string xml;
    for (const Piece& piece : pieces)
        xml += piece.xml;
    return xml;
}

/** Words as a newspaper's text holds them: accents, other scripts, characters outside the basic
    plane, the characters XML escapes, tabs and soft returns. */
inline rc::Gen<Piece> Words()
{
    static const std::vector<Piece> words = {
        {"council"}, {"Stra\xc3\x9f" "e"}, {"na\xc3\xafve"}, {"\xe6\x97\xa5\xe6\x9c\xac"}, {"\xf0\x9f\x98\x80"},
        {"R&amp;D"}, {"x&lt;y&gt;z"},     {"42"},          {" "},                         {", "},
        {"tab&#9;stop"}, {"soft&#10;return"}, {"\"quoted\""}, {"l'apostrophe"}};
    return rc::gen::elementOf(words);
}

/** The marks of characters the story walker writes as marks. */
inline rc::Gen<Piece> MarkedCharacters()
{
    static const std::vector<Piece> marks = {
        {"<?EMSPACE?>"},       {"<?ENSPACE?>"},         {"<?THINSPACE?>"},       {"<?HAIRSPACE?>"},
        {"<?FLURSPACE?>"},     {"<?THIRDSPACE?>"},      {"<?QUARTERSPACE?>"},    {"<?SIXTHSPACE?>"},
        {"<?FIGURESPACE?>"},   {"<?PUNCTUATIONSPACE?>"}, {"<?BREAKSPACE?>"},     {"<?DISCHYPHEN?>"},
        {"<?INDENTTOHERE?>"},  {"<?RIGHTALIGNEDTAB?>"}, {"<?PAGENUMBER?>"},      {"<?SECTIONNAME?>"},
        {"<?NONROMANSPECIALGLYPH?>"}, {"<?BREAKRUNINSTYLE?>"}};
    return rc::gen::elementOf(marks);
}

/** Character formatting marks in the text style writers' values. */
inline rc::Gen<Piece> CharacterMarks()
{
    static const std::vector<Piece> marks = {
        {"<?CFONTSIZE 18?>"},        {"<?CFONTSIZE 9?>"},         {"<?CFONTSIZE 12?>"},      {"<?CBOLD on?>"},
        {"<?CBOLD off?>"},           {"<?CITALIC on?>"},          {"<?CITALIC off?>"},       {"<?CCAP small_lowercase?>"},
        {"<?CCAP all?>"},            {"<?CCAP none?>"},           {"<?CSCRIPT superscript?>"}, {"<?CSCRIPT subscript?>"},
        {"<?CSCRIPT none?>"},        {"<?CTRACKING 50?>"},        {"<?CTRACKING 0?>"},       {"<?CUNDERLINE on?>"},
        {"<?CUNDERLINE off?>"},      {"<?CSTRIKETHROUGH on?>"},   {"<?CSTRIKETHROUGH off?>"}, {"<?CSTYLENAME Emphasis?>"},
        {"<?CSTYLENAME [None]?>"},   {"<?CPI on:0:Print#\\#Strong?>"}, {"<?CPI off?>"}};
    return rc::gen::elementOf(marks);
}

/** A paragraph return, with the next paragraph's style and alignment marks. */
inline rc::Gen<Piece> Paragraphs()
{
    static const std::vector<Piece> marks = {{"&#13;"},
                                             {"&#13;<?PSTYLENAME Body?>"},
                                             {"&#13;<?PSTYLENAME Headline?><?PALIGN center?>"},
                                             {"&#13;<?PSTYLENAME Caption?><?PALIGN right?><?PLINDENT 12?>"},
                                             {"&#13;<?PALIGN left?><?PLINDENT 0?>"}};
    return rc::gen::elementOf(marks);
}

/** The cells of a table of rows by columns in the story walker's order, each holding a word; the
    first row one merged cell when merged; one cell a picture cell, one a table of its own when
    nested. */
inline rc::Gen<Piece> Tables()
{
    return rc::gen::exec([] {
        const int rows = *rc::gen::inRange(1, 3);
        const int columns = *rc::gen::inRange(1, 3);
        const bool merged = columns == 2 && *rc::gen::arbitrary<bool>();
        const bool nested = *rc::gen::arbitrary<bool>();
        Piece table{"<?TABLE on:0:" + std::to_string(rows) + ":" + std::to_string(columns) + ":0:0:0_0?>"};
        for (int row = 0; row < rows; ++row) {
            table.xml += "<?TABLEROW on:" + std::to_string(row) + "?>";
            for (int column = 0; column < columns; ++column) {
                if (merged && row == 0 && column == 1)
                    continue;
                const std::string span = merged && row == 0 ? ":1:2" : ":1:1";
                const std::string cell = std::to_string(row) + ":" + std::to_string(column) + span;
                if (row == 1 && column == 1) {
                    table.xml +=
                        "<?TABLECELL on:" + cell + "?><GRAPHIC preview=\"inl_cell.png\" x-rights=\"agency\"/>"
                        "<?TABLECELL off?>";
                    continue;
                }
                std::string text = (*Words()).xml;
                if (nested && row == rows - 1 && column == 0)
                    text += "<?TABLE on:0:1:1:0:0:0_0?><?TABLEROW on:0?><?TABLECELL on:0:0:1:1?>" + (*Words()).xml +
                            "<?TABLECELL off?><?TABLEROW off?><?TABLE off:0?>";
                table.xml += "<?TABLECELL on:" + cell + ":0?>" + text + "<?TABLECELL off?>";
            }
            table.xml += "<?TABLEROW off?>";
        }
        table.xml += "<?TABLE off:0?>";
        return table;
    });
}

/** An inline picture of a size, a newer server's attribute on it or not. */
inline rc::Gen<Piece> InlinePictures()
{
    static const std::vector<Piece> pictures = {
        {"<GRAPHIC inlineid=\"1\" INDDinlineUID=\"1\" preview=\"inl_quay.png\" width=\"30\" height=\"20\"/>"},
        {"<GRAPHIC inlineid=\"2\" INDDinlineUID=\"2\" preview=\"inl_crane.png\" width=\"12\" height=\"12\" "
         "x-rights=\"cc-by\"/>"}};
    return rc::gen::elementOf(pictures);
}

/** Insertion points of other items. */
inline rc::Gen<Piece> InsertionPoints()
{
    return rc::gen::map(rc::gen::inRange(5, 8),
                        [](int id) { return Piece{"<?ZelINSPOINT 1:" + std::to_string(id) + "?>"}; });
}

/** Hidden texts, with the characters their mark escapes. */
inline rc::Gen<Piece> HiddenTexts()
{
    static const std::vector<Piece> texts = {{"<?HIDDENTEXT note for the desk?>"},
                                             {"<?HIDDENTEXT 50%25 off%3F yes%0Dnext line?>"},
                                             {"<?HIDDENTEXT ?>"}};
    return rc::gen::elementOf(texts);
}

/** What only a newer server writes: its marks, text in CDATA sections, a graphic that stands for
    no inline, markup around text. */
inline rc::Gen<Piece> NewerContent()
{
    static const std::vector<Piece> pieces = {
        {"<?XFUTUREMARK score:2:1?>"},
        {"<?XQUOTE on?>"},
        {"<![CDATA[R&D <b>]]>"},
        {"<GRAPHIC preview=\"prev_9_3.png\" x-role=\"logo\"/>"}};
    return rc::gen::oneOf(rc::gen::elementOf(pieces), rc::gen::exec([] {
                              const std::string name = *rc::gen::elementOf(std::vector<std::string>{"EM", "SPAN"});
                              std::string xml = "<" + name + " x-kind=\"stress\">" + (*Words()).xml;
                              if (*rc::gen::arbitrary<bool>())
                                  xml += "<B>" + (*Words()).xml + "</B>";
                              return Piece{xml + "</" + name + ">"};
                          }));
}

/** Table marks a damaged content holds: a table that cannot be made, a close without its table, a
    cell close without its cell. They change nothing, and the text around them stays in its order. */
inline rc::Gen<Piece> StrayTableMarks()
{
    static const std::vector<Piece> marks = {{"<?TABLE on:1:2?>"}, {"<?TABLE off:0?>"}, {"<?TABLECELL off?>"},
                                             {"<?TABLE on:0:x:1:0:0?>"}};
    // A table that cannot be made closed after some text: the close must not take the cursor back.
    return rc::gen::oneOf(rc::gen::elementOf(marks), rc::gen::exec([] {
                              return Piece{*rc::gen::elementOf(std::vector<std::string>{"<?TABLE on:1:2?>",
                                                                                        "<?TABLE on:0:x:1:0:0?>"}) +
                                           (*Words()).xml + "<?TABLE off:0?>"};
                          }));
}

/** A node's text: words, marks, paragraphs, tables, pictures and the rest, weighted as articles
    hold them. */
inline rc::Gen<std::vector<Piece>> NodeContent()
{
    return rc::gen::container<std::vector<Piece>>(rc::gen::weightedOneOf<Piece>(
        {{12, Words()},
         {4, MarkedCharacters()},
         {6, CharacterMarks()},
         {2, Paragraphs()},
         {1, Tables()},
         {1, InlinePictures()},
         {1, InsertionPoints()},
         {1, HiddenTexts()},
         {1, NewerContent()},
         {1, StrayTableMarks()}}));
}

/** An item of one to five nodes of every kind: text nodes (in the story, in a table cell, sharing
    a node id with the one before, empty until the next version), manual and external nodes (some
    sharing an id), image nodes, formulas (shown in a frame or in none), a newer server's node
    attributes; text nodes end their last paragraph, as an article's do. The first version and the
    next (empty when nothing changes). */
inline rc::Gen<std::pair<std::string, std::string>> Articles()
{
    return rc::gen::exec([] {
        const int count = *rc::gen::inRange(1, 6);
        std::string first;
        std::string next;
        int id = 2;
        int lastText = 0;
        int lastCredit = 0;
        for (int i = 0; i < count; ++i) {
            const int kind = *rc::gen::inRange(0, 9);
            const auto text = [&](int nodeId, const std::string& layout, const std::string& body) {
                return "<BODY nodeid=\"" + std::to_string(nodeId) + "\" nodeType=\"text\"" + layout + ">" + body + "</BODY>";
            };
            const std::string body = "<?PSTYLENAME Body?>" + Joined(*NodeContent()) + "&#13;";
            std::string node;
            std::string later;
            switch (kind) {
            case 0:
            case 1:
                node = text(id, "", body);
                lastText = id;
                break;
            case 2:
                node = text(id, " x-layout=\"cell\"", Joined(*rc::gen::container<std::vector<Piece>>(Words())));
                break;
            case 3:
                // A node sharing the id of the text node before it, or a text node of its own.
                node = text(lastText != 0 ? lastText : id, "", body);
                if (lastText == 0)
                    lastText = id;
                break;
            case 4:
                node = text(id, "", "");
                later = text(id, "", body);
                break;
            case 5:
                // A manual or external node, or one sharing the id of the one before.
                if (lastCredit == 0 || *rc::gen::arbitrary<bool>())
                    lastCredit = id;
                node = "<CREDIT nodeid=\"" + std::to_string(lastCredit) + "\" nodeType=\"" +
                       (*rc::gen::arbitrary<bool>() ? "manual" : "external") + "\">" + (*Words()).xml + "</CREDIT>";
                break;
            case 6:
                node = "<PHOTO nodeid=\"" + std::to_string(id) + "\" nodeType=\"image\" x-desk=\"photo\"><GRAPHIC preview=\"prev_12_" +
                       std::to_string(id) + ".png\" x-rights=\"staff\"/></PHOTO>";
                break;
            case 7:
                node = "<EQ nodeid=\"" + std::to_string(id) + "\" nodeType=\"math\"" +
                       (*rc::gen::arbitrary<bool>() ? " x-layout=\"none\"" : "") + "><GRAPHIC preview=\"prev_12_" +
                       std::to_string(id) + ".png\" ismath=\"true\"/><math><mi>v</mi><mo>=</mo><mi>" +
                       (*rc::gen::elementOf(std::vector<std::string>{"d", "t"})) + "</mi></math></EQ>";
                break;
            default:
                node = text(id, " x-desk=\"news\"", body);
                lastText = id;
                break;
            }
            first += node;
            next += later.empty() ? node : later;
            ++id;
        }
        const auto article = [](const std::string& nodes) {
            return "<ARTICLE nodeid=\"1\" lastid=\"40\" nodeType=\"structure\">" + nodes + "</ARTICLE>";
        };
        return std::pair{article(first), first == next ? std::string() : article(next)};
    });
}

}  // namespace content_generators
