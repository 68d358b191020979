#include "commonZi/TextAttributes/VyAttributes.h"
#include "commonZi/TextAttributes/VyTextStyle.h"
#include "common/VyLogger.h"
#include "common/VyXMLChConv.h"
#include "common/ScopedTempFolder.h"
#include "common/XercesTestEnvironment.h"
#include "commonZi/TextAttributes/VyFontUsed.h"
#include "host/documents/IDocument.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/SelectionHooks.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/AttributeBossList.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"
#include "host/textattrs/ITextAttrValue.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>
#include <xercesc/dom/DOMProcessingInstruction.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <typeinfo>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace hs;
using namespace XERCES_CPP_NAMESPACE;

namespace text_style_test
{

using Instructions = std::vector<std::pair<std::wstring, std::wstring>>;

// A DOM document with one element that collects the written instructions.
class InstructionSink {
public:
    InstructionSink()
    {
        EnsureXercesInitialised();
        DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(u"LS");
        document_.reset(implementation->createDocument(nullptr, u"TEXT", nullptr));
    }
    DOMDocument* Document() const { return document_.get(); }
    DOMElement* Parent() const { return document_->getDocumentElement(); }
    Instructions Taken() const
    {
        Instructions result;
        for (DOMNode* node = Parent()->getFirstChild(); node; node = node->getNextSibling()) {
            const auto* pi = static_cast<DOMProcessingInstruction*>(node);
            result.emplace_back(VyXMLChConv(pi->getTarget()).GetWideText(), VyXMLChConv(pi->getData()).GetWideText());
        }
        return result;
    }
    std::vector<std::wstring> Keys() const
    {
        std::vector<std::wstring> keys;
        for (const auto& [key, value] : Taken())
            keys.push_back(key);
        return keys;
    }
    void Clear()
    {
        while (DOMNode* node = Parent()->getFirstChild())
            Parent()->removeChild(node)->release();
    }

private:
    std::unique_ptr<DOMDocument> document_;
};

std::vector<std::wstring> KeysOf(const VyStyle& style)
{
    std::vector<std::wstring> keys;
    for (const auto& attribute : style.GetAttributes())
        keys.push_back(VyStyle::KeyOf(*attribute));
    return keys;
}

// A document with paragraph styles "Body" and "Head" (left indent 12), character style "Strong" and
// a story of three paragraphs: two in Body, the third in Head; "One" and "Five" are Strong, "four"
// is 14 points.
class VyTextStyleTest : public ::testing::Test {
protected:
    VyTextStyleTest() : styles_(doc_), text_(doc_)
    {
        story_ = text_.AddStory("One two\rThree four\rFive\r");
        body_ = styles_.AddStyle(false, kInvalidUID, "Body");
        head_ = styles_.AddStyle(false, kInvalidUID, "Head");
        strong_ = styles_.AddStyle(true, kInvalidUID, "Strong");
        styles_.SetAttribute(head_, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B16, 12).get());
        text_.ApplyStyle(story_, 0, 19, body_);
        text_.ApplyStyle(story_, 19, 5, head_);
        text_.ApplyStyle(story_, 0, 3, strong_, kCharAttrStrandBoss);
        text_.ApplyStyle(story_, 19, 4, strong_, kCharAttrStrandBoss);
        text_.ApplyAttribute(story_, 14, 4, StyleBuilder::Attribute<ITextAttrRealNumber>(0x1B03, 14).get(), kCharAttrStrandBoss);
        document_ = InterfacePtr<IDocument>(doc_.GetDocument(), IID_IDOCUMENT);
    }
    InterfacePtr<IPMUnknown> Source() const { return InterfacePtr<IPMUnknown>(UIDRef(doc_.GetDataBase(), story_), IID_ITEXTMODEL); }

    TestHost host_;
    DocBuilder doc_;
    StyleBuilder styles_;
    TextBuilder text_;
    UID story_ = kInvalidUID, body_ = kInvalidUID, head_ = kInvalidUID, strong_ = kInvalidUID;
    InterfacePtr<IDocument> document_;
};


// The keys written at the position through the bundle, paragraph then character then custom PI.
Instructions WriteAt(VyTextStyle& style, int32 position, bool paragraphStart)
{
    InstructionSink sink;
    if (paragraphStart)
        style.WriteParagraph(position, sink.Document(), sink.Parent());
    style.WriteCharacter(position, sink.Document(), sink.Parent());
    style.WriteCustomPI(position, sink.Document(), sink.Parent());
    return sink.Taken();
}

std::vector<std::wstring> Keys(const Instructions& instructions)
{
    std::vector<std::wstring> keys;
    for (const auto& [key, value] : instructions)
        keys.push_back(key);
    return keys;
}

std::wstring ValueOf(const Instructions& instructions, const std::wstring& key)
{
    for (const auto& [k, value] : instructions)
        if (k == key)
            return value;
    return L"<none>";
}

TEST(VyStyleContainersTest, ListsHoldTheirAttributesInWritingOrder)
{
    TestHost host;
    VyTextStyle style;
    const std::vector<std::wstring> paragraph = {L"PALIGN", L"PLINDENT", L"PRINDENT", L"PFLINDENT", L"PLLINDENT", L"PSAFTER",
        L"PSBEFORE", L"PDCCHARS", L"PDCLINES", L"PALIGNBLINE", L"PALIGNOFL", L"PRULE", L"PRULE", L"PKOPTIONS", L"PTABS",
        L"PBLINE", L"PHYPHEN", L"PJUSTIFY", L"PBN", L"SPANCOL", L"PBorderColor", L"PBorderStroke"};
    const std::vector<std::wstring> character = {L"CFONTFACE", L"CFONTSTYLE", L"CFONTSIZE", L"CLEADING", L"CBLSHIFT",
        L"CSCRIPT", L"CCAP", L"CLIGATURE", L"CNOBREAK", L"CCOLOR", L"CLANGUAGE", L"CTRACKING", L"CKERNING", L"CHSCALE",
        L"CVSCALE", L"CUNDERLINE", L"CSTRIKETHROUGH", L"COTFEATURES"};
    EXPECT_EQ(KeysOf(style.GetParagraph()), paragraph);
    EXPECT_EQ(KeysOf(style.GetCharacter()), character);
    EXPECT_TRUE(style.GetCustomPI().GetAttributes().empty());

    // The style names stand outside the lists and are found first.
    EXPECT_EQ(style.GetParagraph().FindAttribute(L"PSTYLENAME"), &style.GetParagraph().GetStyleNameAttribute());
    EXPECT_EQ(style.GetCharacter().FindAttribute(L"CSTYLENAME"), &style.GetCharacter().GetStyleNameAttribute());
    EXPECT_EQ(style.GetCustomPI().FindAttribute(L"CPI"), &style.GetCustomPI().GetStyleNameAttribute());
    EXPECT_EQ(style.GetParagraph().FindAttribute(L"PRULE"), style.GetParagraph().GetAttributes()[11].get());
    EXPECT_EQ(style.GetParagraph().FindAttribute(L""), nullptr);
    EXPECT_EQ(style.GetCharacter().FindAttribute(L"cfontsize"), nullptr);
    for (const auto& attribute : style.GetCharacter().GetAttributes())
        EXPECT_EQ(attribute->GetOwner(), &style.GetCharacter());
}

TEST_F(VyTextStyleTest, WritesChangesAlongAStoryAndEverythingAfterAStyleChange)
{
    VyTextStyle style(document_.get());
    style.SetSource(Source());

    const Instructions first = WriteAt(style, 0, true);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), (std::pair<std::wstring, std::wstring>{L"PSTYLENAME", L"Body"}));
    EXPECT_EQ(ValueOf(first, L"CSTYLENAME"), L"Strong");
    EXPECT_EQ(first.back(), (std::pair<std::wstring, std::wstring>{L"CPI", L"off"}));

    // A run and a paragraph with the formatting already written write nothing.
    EXPECT_EQ(WriteAt(style, 3, false), Instructions{});
    EXPECT_EQ(WriteAt(style, 8, true), Instructions{});
    // A bare run change gives only its key.
    EXPECT_EQ(WriteAt(style, 14, false), (Instructions{{L"CFONTSIZE", L"14"}}));

    // A paragraph style change repeats every non-empty paragraph value and, through the reset of
    // the character container, the character style name and values although "Strong" is unchanged.
    const Instructions changed = WriteAt(style, 19, true);
    std::vector<std::wstring> expected = Keys(first);
    std::erase_if(expected, [](const std::wstring& key) { return key == L"CBOLD" || key == L"CITALIC" || key == L"CPI"; });
    EXPECT_EQ(Keys(changed), expected);
    EXPECT_EQ(ValueOf(changed, L"PSTYLENAME"), L"Head");
    EXPECT_EQ(ValueOf(changed, L"PLINDENT"), L"12");
    EXPECT_EQ(ValueOf(changed, L"CSTYLENAME"), L"Strong");
    EXPECT_EQ(ValueOf(changed, L"CFONTSIZE"), L"12");

    // After a reset everything writes again.
    style.Reset();
    std::vector<std::wstring> again = Keys(changed);
    again.push_back(L"CPI");
    EXPECT_EQ(Keys(WriteAt(style, 19, true)), again);
}
}  // namespace text_style_test
