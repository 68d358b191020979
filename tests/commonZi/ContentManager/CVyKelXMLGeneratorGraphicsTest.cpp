// The "GRAPHIC" elements of frames and inline graphics: preview names, the frame's record,
// resolution and scale, the node element's references, MathML and the listeners.

#include "GeneratorGraphicsFixture.h"
#include "commonZi/KelPngAnswer.h"
#include "common/ScopedTempFolder.h"
#include "host/base/IDFile.h"
#include "host/testing/StyleBuilder.h"
#include "host/text/TextIDs.h"
#include "host/textattrs/ITextAttrValue.h"

#include <xercesc/dom/DOMNamedNodeMap.hpp>
#include <xercesc/dom/DOMNodeList.hpp>
#include <xercesc/dom/DOMText.hpp>

#include <fstream>
#include <set>
#include <string>
#include <vector>


namespace generator_graphics_test
{

using namespace generator_test;
using XERCES_CPP_NAMESPACE::DOMElement;
using XERCES_CPP_NAMESPACE::DOMNode;

// Checks the "GRAPHIC" elements the generator writes for a frame, both in the XML tree and in the
// record kept on the frame. Most tests build a spread frame or an inline one, set its record and
// the attributes of the node, call Write and compare attributes or a golden text. Data flows both
// ways: the node's attributes and the document's preview settings shape the element, and the
// preview name and the fixed-width choice go back into the frame's record. Inline graphics are
// also reached through the story walk, which decides by EI whether to write them. The last tests
// cover MathML and the listeners.
constexpr hs::uint32 kPointSizeAttribute = 0x1B03;

class GeneratorGraphicsTest : public GeneratorFixture
{
protected:
    /** A frame on the spread at (100, 50), 300 by 150 points. */
    KelPageItem NewFrame() { return KelPageItem(Ref(builder_.AddFrame(Spread(), {100, 50, 400, 200}))); }
    /** An inline frame of 40 by 20 points in a story "ab" + anchor + "cd". */
    KelPageItem NewInline(hs::UID* inlineItem = nullptr, hs::UID* story = nullptr)
    {
        // The finished story has five positions, 0 to 4, with the anchor at 2, which is why the
        // tests below apply attributes over 0 to 5 and write the inline at index 2.
        const hs::UID frame = text_.AddTextFrame(Spread(), {0, 0, 300, 200});
        const hs::UID storyUID = text_.StoryOf(frame);
        text_.Insert(storyUID, 0, "abcd");
        const hs::UID item = text_.AddInline(storyUID, 2, {0, 0, 40, 20});
        // The inline item and the frame inside it are different objects with different UIDs. The
        // frame is returned, and the item goes out only to callers that pass a pointer.
        if (inlineItem != nullptr)
            *inlineItem = item;
        if (story != nullptr)
            *story = storyUID;
        return KelPageItem(Ref(FrameOfInline(item)));
    }
    static hs::InterfacePtr<hs::IPMUnknown> PointSize(double points)
    {
        return hs::StyleBuilder::Attribute<hs::ITextAttrRealNumber>(kPointSizeAttribute, points);
    }
    // Writes under node_ with the fixture's document and EI. As a node graphic the element goes
    // before the node's existing content and the node may receive a reference attribute; otherwise
    // it is appended.
    DOMElement* Write(const KelPageItem& frame, bool asNodeGraphic = true)
    {
        return generator_.WriteGraphic(frame.GetUIDRef(), node_, kDocId, kEiType, kEiId, asNodeGraphic);
    }
};

TEST_F(GeneratorGraphicsTest, NodeFrameWritesEveryAttributeAndUpdatesItsRecord)
{
    KelPageItem frame = NewFrame();
    frame.SetFillColor(0x1A2B3C);
    frame.SetBinaryId(77);
    frame.SetTagIndex(3);
    // The preview name is built from this attribute and the EI id 12, giving "prev_12_7.png"; the
    // tag index 3 set above plays no part in it.
    node_->setAttribute(u"nodeid", u"7");
    DOMElement* graphic = Write(frame);
    ASSERT_NE(graphic, nullptr);
    ExpectGolden("NodeFrameGraphic", Serialise(*node_));

    EXPECT_EQ(frame.GetPreviewName(), L"prev_12_7.png");
    EXPECT_TRUE(frame.HasPreview());
    // The frame had no tag object before the call, so these values come from the type and id
    // passed to WriteGraphic.
    EXPECT_EQ(frame.GetTagObjectType(), kEiType);
    EXPECT_EQ(frame.GetTagObjectId(), kEiId);
    // A tag index alone does not switch the fixed width off; the node would also have to carry the
    // attribute for it.
    EXPECT_FALSE(frame.IsNoFixedImageWidth());
}

TEST_F(GeneratorGraphicsTest, PlacedImageGivesItsFileAsSourceAndLinkedFrameItsUrl)
{
    const ScopedTempFolder folder;
    const std::filesystem::path file = folder.Path() / "photo.png";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is placed in the frame.
    std::ofstream(file, std::ios::binary) << kel_png_answer::PngBytes();
    KelPageItem frame = NewFrame();
    ASSERT_NE(builder_.AddPlacedFile(frame.GetUIDRef().GetUID(), hs::IDFile(file.wstring())), hs::kInvalidUID);
    const hs::UID destination = builder_.AddURLDestination("site", "https://example.org/a:b");
    builder_.AddHyperlink("link", builder_.AddPageItemSource(frame.GetUIDRef().GetUID()), destination, false);
    const DOMElement* graphic = Write(frame);
    EXPECT_EQ(Attribute(graphic, u"src"), L"file://" + hs::IDFile(file.wstring()).GetFullPath());
    EXPECT_EQ(Attribute(graphic, u"HYPERLINK"), L"https://example.org/a:b");
    EXPECT_EQ(Attribute(graphic, u"embedded-image"), L"false");
}

// Preview names: node frames from the tag object id and the node id, inline frames keep a stored
// "inl_" name or get a new one, which the record then holds.
struct PreviewCase {
    const char* name;
    bool isInline;
    // Null leaves the attribute off the node, which gives the same name as a value that is not a
    // number: both count as 0.
    const char16_t* nodeId;
    const wchar_t* stored;
    const wchar_t* expected;  // null: a new "inl_" name
};

class GraphicPreviewNameTest : public GeneratorGraphicsTest, public ::testing::WithParamInterface<PreviewCase>
{
};

TEST_P(GraphicPreviewNameTest, NameIsWrittenAndStored)
{
    const PreviewCase& c = GetParam();
    KelPageItem frame = c.isInline ? NewInline() : NewFrame();
    // Stored before writing, because an inline frame's existing name decides whether it is kept.
    frame.SetPreviewName(c.stored);
    if (c.nodeId != nullptr)
        node_->setAttribute(u"nodeid", c.nodeId);
    const std::wstring written = Attribute(Write(frame, false), u"preview");
    if (c.expected != nullptr) {
        EXPECT_EQ(written, c.expected);
    } else {
        // A length of 44 is "inl_" and ".png", 4 characters each, around a middle of 36.
        EXPECT_TRUE(written.starts_with(L"inl_") && written.ends_with(L".png") && written.size() == 44) << written.size();
        EXPECT_NE(written, c.stored);
    }
    // Holds for kept and new names alike: the record and the element must name the same preview.
    EXPECT_EQ(frame.GetPreviewName(), written);
    EXPECT_EQ(Attribute(node_->getFirstElementChild(), u"isinline"), c.isInline ? L"true" : L"");
}

// The prefix counts only for inline frames: "inl_old.png" on a spread frame is replaced by
// "prev_12_0.png", while "inl_kept.png" on an inline one stays. "inl" lacks the underscore, so it
// is treated like a foreign name and replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicPreviewNameTest,
    ::testing::Values(PreviewCase{"NodeIdSeven", false, u"7", L"", L"prev_12_7.png"},
                      PreviewCase{"NoNodeId", false, nullptr, L"", L"prev_12_0.png"},
                      PreviewCase{"NodeIdNoNumber", false, u"x7", L"inl_old.png", L"prev_12_0.png"},
                      PreviewCase{"InlineKeepsInl", true, nullptr, L"inl_kept.png", L"inl_kept.png"},
                      PreviewCase{"InlineRenamesPrev", true, nullptr, L"prev_3_4.png", nullptr},
                      PreviewCase{"InlineTooShort", true, nullptr, L"inl", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Resolution and scale from the document, or from its fixed preview width over the frame's
// width unless the node asks for no fixed width (only a frame with a tag index can).
struct ResolutionCase {
    const char* name;
    hs::int32 resolution;
    // In thousandths: 2000 is written as 2.000000 and 500 as 0.500000, while 0 falls back to 1.
    hs::int32 scale;
    // 0 means the document has no fixed width, so its resolution and scale apply.
    hs::int32 fixedWidth;
    hs::int32 tagIndex;
    const char16_t* noFixedAttribute;
    const wchar_t* res;
    const wchar_t* expectedScale;
    bool storedNoFixed;
};

class GraphicResolutionTest : public GeneratorGraphicsTest, public ::testing::WithParamInterface<ResolutionCase>
{
};

TEST_P(GraphicResolutionTest, ResAndScale)
{
    const ResolutionCase& c = GetParam();
    const hs::InterfacePtr<IVyTransDocData> transient(builder_.GetDocument(), IVyTransDocData::kDefaultIID);
    // The cast relies on the fixture having put the fake on the document. The answers must be set
    // before Write, which reads them.
    auto* preview = static_cast<FakeVyTransDocData*>(transient.get());
    preview->getPreviewResolutionAnswer = c.resolution;
    preview->getPreviewScaleAnswer = c.scale;
    preview->getPreviewFixedWidthAnswer = c.fixedWidth;
    KelPageItem frame = NewFrame();
    frame.SetTagIndex(c.tagIndex);
    if (c.noFixedAttribute != nullptr)
        node_->setAttribute(u"nofixedimagewidth", c.noFixedAttribute);
    const DOMElement* graphic = Write(frame);
    EXPECT_EQ(Attribute(graphic, u"res"), c.res);
    EXPECT_EQ(Attribute(graphic, u"scale"), c.expectedScale);
    // The width stays the frame's own 300 points whatever resolution is chosen.
    EXPECT_EQ(Attribute(graphic, u"width"), L"300.000000");
    EXPECT_EQ(frame.IsNoFixedImageWidth(), c.storedNoFixed);
}

// A fixed width of 600 over the frame's 300 points is a factor of 2, so the resolution is 2 x 72 =
// 144 and the scale 1, whatever the document says. With 96 and 500 this is visible, as the result
// is still 144 and 1. Only tag index 4 together with "true" brings back 96 and 0.5; tag index 0
// ignores the node and stores false.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicResolutionTest,
    ::testing::Values(ResolutionCase{"Defaults", 0, 0, 0, 0, nullptr, L"72.000000", L"1.000000", false},
                      ResolutionCase{"DocumentValues", 144, 2000, 0, 0, nullptr, L"144.000000", L"2.000000", false},
                      ResolutionCase{"FixedWidth", 144, 2000, 600, 0, nullptr, L"144.000000", L"1.000000", false},
                      ResolutionCase{"FixedWidthOverridden", 96, 500, 600, 4, u"true", L"96.000000", L"0.500000", true},
                      ResolutionCase{"NoTagIndexIgnoresNode", 96, 500, 600, 0, u"true", L"144.000000", L"1.000000", false},
                      ResolutionCase{"NodeSaysFalse", 96, 500, 600, 4, u"false", L"144.000000", L"1.000000", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneratorGraphicsTest, NodeGraphicGoesBeforeTheTextOfItsNodeAndOthersAfter)
{
    // The text is there before either graphic, so the two positions can be told apart: graphic,
    // text, graphic.
    node_->appendChild(generator_.GetDocument()->createTextNode(u"text"));
    DOMElement* first = Write(NewFrame(), true);
    DOMElement* last = Write(NewFrame(), false);
    EXPECT_EQ(node_->getFirstChild(), first);
    EXPECT_EQ(node_->getLastChild(), last);
    EXPECT_EQ(node_->getChildNodes()->getLength(), 3U);
}

TEST_F(GeneratorGraphicsTest, FrameOffPageAndWithoutFillGivesZeroWidthAndBlack)
{
    KelPageItem frame = NewFrame();
    const DOMElement* onPage = Write(frame);
    EXPECT_EQ(Attribute(onPage, u"backgroundcolor"), L"#000000");
    EXPECT_NE(Attribute(onPage, u"pagewidth"), L"0.000000");
    // Wholly at negative coordinates, so that the frame lies on the pasteboard and has no page
    // whose width could be written.
    const KelPageItem pasteboard(Ref(builder_.AddFrame(Spread(), {-900, -900, -800, -850})));
    EXPECT_EQ(Attribute(Write(pasteboard), u"pagewidth"), L"0.000000");
}

TEST_F(GeneratorGraphicsTest, InlineGraphicOfTheEiWritesItsIdsAndTextSize)
{
    hs::UID inlineItem = hs::kInvalidUID;
    hs::UID story = hs::kInvalidUID;
    KelPageItem frame = NewInline(&inlineItem, &story);
    text_.ApplyAttribute(story, 0, 5, PointSize(10).get());
    frame.SetEiId(kEiId);
    // WriteInlineGraphic has no parameter for the EI; this call over an empty range is where the
    // test gives the generator its type and id.
    generator_.WriteTextRange(Ref(story), hs::RangeData(0, 0), node_, kEiType, kEiId);
    // Clears what the call above may have left on the node, so that the checks below see only the
    // output of the direct call.
    node_->removeAttribute(u"inlineref");
    // removeChild only detaches a node and hands it back; release then frees it. The first child
    // is fetched anew each time because the list shrinks.
    while (node_->hasChildNodes())
        node_->removeChild(node_->getFirstChild())->release();

    generator_.WriteInlineGraphic(text_.Model(story).get(), 2, node_);
    const DOMElement* graphic = node_->getFirstElementChild();
    ASSERT_NE(graphic, nullptr);
    // The item id is the frame's UID, while the two inline ids are the UID of the object anchored
    // in the text.
    EXPECT_EQ(Attribute(graphic, u"itemid"), std::to_wstring(frame.GetUIDRef().GetUID()));
    EXPECT_EQ(Attribute(graphic, u"inlineid"), std::to_wstring(inlineItem));
    EXPECT_EQ(Attribute(graphic, u"INDDinlineUID"), std::to_wstring(inlineItem));
    // The frame has no tag index yet, so there is no related node to name; the second write below,
    // with index 9, adds the attribute.
    EXPECT_FALSE(graphic->hasAttribute(u"relatednodeid"));
    EXPECT_EQ(Attribute(graphic, u"textsize"), L"10.000000");
    EXPECT_EQ(Attribute(graphic, u"isinline"), L"true");
    // The inline's record now says no fixed width, although no node attribute asked for it.
    EXPECT_TRUE(frame.IsNoFixedImageWidth());

    frame.SetTagIndex(9);
    generator_.WriteInlineGraphic(text_.Model(story).get(), 2, node_);
    // The second graphic is appended after the first, hence the last element here.
    EXPECT_EQ(Attribute(node_->getLastElementChild(), u"relatednodeid"), L"9");
}

// Every frame anchored in a story sizes with the text at its anchor, not the inline's own frame
// only: a frame the inline holds in a group is anchored through it. A frame on the spread has no
// text size.
TEST_F(GeneratorGraphicsTest, EveryAnchoredFrameWritesTheTextSizeAtItsAnchor)
{
    hs::UID story = hs::kInvalidUID;
    const KelPageItem grouped = NewInline(nullptr, &story);
    text_.ApplyAttribute(story, 0, 5, PointSize(10).get());
    // Grouping puts the group between the inline and the frame, so the text size can be found only
    // by climbing past the direct parent.
    ASSERT_NE(builder_.AddGroup({grouped.GetUIDRef().GetUID()}), hs::kInvalidUID);
    ASSERT_FALSE(grouped.IsInline()) << "its parent is the group, not the inline";
    EXPECT_EQ(Attribute(Write(grouped, false), u"textsize"), L"10.000000");
    EXPECT_EQ(Attribute(Write(NewFrame(), false), u"textsize"), L"");
}

// In the story walk an inline graphic writes its mark, and its "GRAPHIC" only when it belongs to
// no EI or to the one being written. The document stores EI 12 as 3 and EI 40 as 4: runs written by
// the content updaters are tagged with the stored id, frames may hold either.
struct InlineEiCase {
    const char* name;
    // The EI put into the frame's record; 0 stands for none.
    hs::int32 storedEi;
    // The EI id handed to the story walk, which may be the EI's own id or the one the document
    // stores for it.
    hs::int32 writtenAs;
    bool written;
};

class GraphicInlineEiTest : public GeneratorGraphicsTest, public ::testing::WithParamInterface<InlineEiCase>
{
};

TEST_P(GraphicInlineEiTest, GraphicOnlyForNoOrTheSameEi)
{
    // Both pairs must be known before the walk, so that 12 and 3, or 40 and 4, can be matched as
    // one EI.
    document_.SetEiInfo(kEiId, 3, 0, false, false);
    document_.SetEiInfo(40, 4, 0, false, false);
    hs::UID inlineItem = hs::kInvalidUID;
    hs::UID story = hs::kInvalidUID;
    KelPageItem frame = NewInline(&inlineItem, &story);
    frame.SetEiId(GetParam().storedEi);
    generator_.WriteTextRange(Ref(story), hs::RangeData(0, 5), node_, kEiType, GetParam().writtenAs);
    const std::string written = Serialise(*node_);
    // The mark joins the document id and the inline item's UID, and it is expected in every case,
    // so the place of a graphic that is left out stays marked in the text.
    EXPECT_NE(written.find("<?OBJECTREPLACEMENTCHAR " + std::to_string(kDocId) + "_" + std::to_string(inlineItem) + "?>"),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find("<GRAPHIC") != std::string::npos, GetParam().written) << written;
    // A graphic that is skipped must leave the frame's record alone: its preview name stays empty.
    EXPECT_EQ(frame.GetPreviewName().empty(), !GetParam().written);
}

// The frame's EI and the walk's EI match in any mix of 12 and 3. 13 matches neither, and 4 belongs
// to EI 40, so under a walk for 3 it is another EI and only the mark is written.
INSTANTIATE_TEST_SUITE_P(Cases, GraphicInlineEiTest,
                         ::testing::Values(InlineEiCase{"NoEi", 0, kEiId, true},
                                           InlineEiCase{"SameEi", kEiId, kEiId, true},
                                           InlineEiCase{"OtherEi", kEiId + 1, kEiId, false},
                                           InlineEiCase{"StoredIdTaggedByStoredId", 3, 3, true},
                                           InlineEiCase{"OwnIdTaggedByStoredId", kEiId, 3, true},
                                           InlineEiCase{"StoredIdTaggedByOwnId", 3, kEiId, true},
                                           InlineEiCase{"OtherEisStoredId", 4, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneratorGraphicsTest, NodeGraphicOfAnInlineFrameRefersToItsInlineObject)
{
    hs::UID inlineItem = hs::kInvalidUID;
    const KelPageItem frame = NewInline(&inlineItem);
    Write(frame, true);
    // The reference goes on the node, not on the graphic, and joins the document id with the
    // inline item's UID rather than the frame's.
    EXPECT_EQ(Attribute(node_, u"inlineref"), std::to_wstring(kDocId) + L"_" + std::to_wstring(inlineItem));

    // A fresh node is needed, since node_ already carries the reference from the first write.
    DOMElement* other = NewNode();
    generator_.WriteGraphic(NewFrame().GetUIDRef(), other, kDocId, kEiType, kEiId, true);
    EXPECT_FALSE(other->hasAttribute(u"inlineref"));
}

// MathML kept with a math frame follows its "GRAPHIC" element; what does not parse, and what
// would read a file, writes nothing of its own.
struct MathCase {
    const char* name;
    // May contain the placeholder SECRETPATH, which the test replaces with the path of a file it
    // has just written.
    std::string mathML;
    const char* golden;  // null: only the "GRAPHIC" element
};

class GraphicMathTest : public GeneratorGraphicsTest, public ::testing::WithParamInterface<MathCase>
{
};

TEST_P(GraphicMathTest, MathMLAfterTheGraphic)
{
    const ScopedTempFolder folder;
    const std::filesystem::path secret = folder.Path() / "secret.txt";
    std::ofstream(secret) << "SECRET";
    std::string mathML = GetParam().mathML;
    // 10 is the length of the placeholder. The real path is known only at run time, so it cannot
    // stand in the table of cases.
    if (const auto at = mathML.find("SECRETPATH"); at != std::string::npos)
        mathML.replace(at, 10, secret.string());
    KelPageItem frame = NewFrame();
    frame.SetIsMath(true);
    frame.SetMathML(mathML);
    Write(frame);
    const std::string written = Serialise(*node_);
    // The search is case-sensitive: the file's name is in lower case, so a match means that the
    // file's content, or a placeholder left in place, reached the output.
    EXPECT_EQ(written.find("SECRET"), std::string::npos);
    if (GetParam().golden != nullptr) {
        ExpectGolden(GetParam().golden, written);
    } else {
        // Only the "GRAPHIC" element is there, so MathML that fails to parse leaves no partial
        // element behind.
        EXPECT_EQ(node_->getChildElementCount(), 1U);
    }
}

// "Malformed" closes mi with mo. "ExternalEntity" is well formed but takes its content from a
// file, and it has its own golden text.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicMathTest,
    ::testing::Values(
        MathCase{"WellFormed", "<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi><mo>+</mo><mn>1</mn></math>",
                 "MathFrameGraphic"},
        MathCase{"Malformed", "<math><mi>x</mo></math>", nullptr},
        MathCase{"ExternalEntity", "<!DOCTYPE math [<!ENTITY e SYSTEM \"file://SECRETPATH\">]><math><mi>&e;</mi></math>",
                 "MathExternalEntity"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeneratorGraphicsTest, MathOfAFrameWithoutGraphicIsStillWritten)
{
    KelPageItem frame = NewFrame();
    frame.SetIsMath(true);
    frame.SetMathML("<math><mn>2</mn></math>");
    // Called directly, with no "GRAPHIC" written first, so the math element is the node's first
    // element.
    generator_.WriteMathML(frame.GetUIDRef(), node_);
    ASSERT_NE(node_->getFirstElementChild(), nullptr);
    EXPECT_EQ(VyXMLChConv(node_->getFirstElementChild()->getTagName()).GetWideText(), L"math");
}

// Sees the element once, with every attribute it will carry.
class RecordingListener : public CVyKelXMLGenerator::Listener
{
public:
    // Takes the attribute count and the parent at the moment of the call. Comparing the count with
    // the finished element later shows whether attributes were added after the listener ran.
    void GraphicWritten(const hs::UIDRef& frame, DOMElement* element) override
    {
        frames.push_back(frame.GetUID());
        attributeCounts.push_back(element->getAttributes()->getLength());
        inTree.push_back(element->getParentNode() != nullptr);
    }
    std::vector<hs::UID> frames;
    std::vector<XMLSize_t> attributeCounts;
    std::vector<bool> inTree;
};

TEST_F(GeneratorGraphicsTest, ListenersSeeEachCompleteGraphicOnce)
{
    RecordingListener first;
    RecordingListener second;
    generator_.AddListener(&first);
    generator_.AddListener(&second);
    // Registered a second time on purpose: the counts below still expect one call per graphic.
    generator_.AddListener(&first);
    hs::UID story = hs::kInvalidUID;
    const KelPageItem inlineFrame = NewInline(nullptr, &story);
    // Gives the inline frame a text size, so that the second graphic also covers an attribute
    // which spread frames lack.
    text_.ApplyAttribute(story, 0, 5, PointSize(10).get());
    const DOMElement* a = Write(NewFrame());
    const DOMElement* b = Write(inlineFrame, false);
    EXPECT_EQ(first.frames.size(), 2U);
    // Counts noted during the calls against those of the finished elements: equal only if no
    // attribute was added after the listeners were told.
    EXPECT_EQ(first.attributeCounts, (std::vector<XMLSize_t>{a->getAttributes()->getLength(), b->getAttributes()->getLength()}));
    EXPECT_EQ(first.inTree, (std::vector<bool>{true, true}));
    EXPECT_EQ(second.frames, first.frames);

    // One removal is enough even after two registrations: the third graphic reaches only the
    // second listener, leaving 2 and 3.
    generator_.RemoveListener(&first);
    Write(NewFrame());
    EXPECT_EQ(first.frames.size(), 2U);
    EXPECT_EQ(second.frames.size(), 3U);
}

}  // namespace generator_graphics_test
