/*
 * Checks the rules that turn an element into a tree row: the short summary text, whether it has
 * children that get rows, and which elements get a row at all. Each case parses a small XML string
 * and passes its root, or the root's children, to the free functions under test, so no view or
 * host is needed.
 */
#include "ui/panels/ContentViewRows.h"

#include "ContentFixtureDocument.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMElement.hpp>

#include <string>

using XERCES_CPP_NAMESPACE::DOMElement;

TEST(ContentViewRowsTest, SummaryTable)
{
    struct Row
    {
        const char* what;
        std::string xml;
        std::wstring summary;
    };
    // In the case with "short", the second text is first cut to its own 19 characters, then the
    // joined text to 19 again: 5 + 14. The carriage return is written as a character reference
    // because an XML parser turns a raw one into a line feed. In the last case 17 letters, "r" and
    // U+1F600 make 19 characters, so the "s" is dropped.
    const Row rows[] = {
        {"empty element", "<P/>", L""},
        {"short text", "<P>Title</P>", L"Title"},
        {"long text cut to 19", "<P>abcdefghijklmnopqrstuvwxyz</P>", L"abcdefghijklmnopqrs"},
        {"exactly 19 kept", "<P>abcdefghijklmnopqrs</P>", L"abcdefghijklmnopqrs"},
        {"texts around elements, element text skipped", "<P>Hello <B>bold</B>world<I/> again and more</P>",
         L"Hello world again a"},
        {"each text cut before it is appended", "<P>short<B/>abcdefghijklmnopqrstuvwxyz</P>", L"shortabcdefghijklmn"},
        {"line feed, carriage return and tab made blanks", "<P>a\n&#13;b\tc</P>", L"a  b c"},
        {"GRAPHIC first: the file name only, text after ignored",
         "<P><GRAPHIC src=\"/images/2024/photo.jpg\"/>A caption that follows</P>", L"[photo.jpg]"},
        {"GRAPHIC first with a backslash path", "<P><GRAPHIC src=\"C:\\img\\map.png\"/></P>", L"[map.png]"},
        {"GRAPHIC first without src", "<P><GRAPHIC/>text</P>", L"[]"},
        {"GRAPHIC after text is skipped", "<P>cap<GRAPHIC src=\"x.jpg\"/>tion</P>", L"caption"},
        {"non-ASCII text", "<P>Espa\xc3\xb1" "a</P>", L"Espa\u00f1a"},
        // U+1F600 takes two UTF-16 units in the document: the cut counts it as one character.
        {"a character outside the basic plane at the cut is kept whole",
         "<P>abcdefghijklmnopqr\xf0\x9f\x98\x80stu</P>", L"abcdefghijklmnopqr\U0001F600"},
        {"and across two texts", "<P>abcdefghijklmnopq<B/>r\xf0\x9f\x98\x80s</P>", L"abcdefghijklmnopqr\U0001F600"},
    };
    for (const Row& row : rows)
    {
        const ContentFixtureDocument document(row.xml);
        EXPECT_EQ(ContentRowSummary(document.Root()), row.summary) << row.what;
        // Holds the limit for every case, including those where the text is built from a file
        // name.
        EXPECT_LE(ContentRowSummary(document.Root()).size(), 19u) << row.what;
    }
}

TEST(ContentViewRowsTest, GraphicsTablesAndFormulasGetNoRows)
{
    struct Row
    {
        const char* what;
        std::string xml;
        bool openButton;
    };
    // The expected value is true as soon as one direct child gets a row; deeper levels are not
    // looked at, as the formula case shows.
    const Row rows[] = {
        {"only graphic, table graphic and formula children", "<P>text<GRAPHIC/><TABLEGRAPHIC/><math/></P>", false},
        {"no children", "<P/>", false},
        {"one ordinary child among them", "<P><GRAPHIC/><B/><math/></P>", true},
        {"a graphic's own children do not count", "<P><math><mi>x</mi></math></P>", false},
    };
    for (const Row& row : rows)
    {
        const ContentFixtureDocument document(row.xml);
        EXPECT_EQ(HasContentRowChildren(document.Root()), row.openButton) << row.what;
    }

    // One letter per child in document order, y for a row and n for none. The lower-case "graphic"
    // gets a row although GRAPHIC does not.
    const ContentFixtureDocument names("<C><GRAPHIC/><TABLEGRAPHIC/><math/><graphic/><P/></C>");
    std::wstring rowNames;
    for (const DOMElement* child = names.Root().getFirstElementChild(); child != nullptr;
         child = child->getNextElementSibling())
        rowNames += IsContentRowElement(*child) ? L"y" : L"n";
    EXPECT_EQ(rowNames, L"nnnyy") << "names match exactly";
}
