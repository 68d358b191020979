// The writers of an editorial item's content nodes: text runs once per story, image, math and
// inline frames, and the image list of a type-1 item.

#include "commonZi/ContentManager/ZelContentManagerUtil.h"

#include "GeneratorGraphicsFixture.h"
#include "TaggedRunsFake.h"
#include "commonZi/ContentManager/ZelGraphicElement.h"

#include <xercesc/dom/DOMNodeList.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace content_writers_test
{

using generator_test::Attribute;
using generator_test::Serialise;
using tagged_runs_fake::TaggedRun;
using namespace XERCES_CPP_NAMESPACE;

constexpr int kEi = generator_test::kEiId;

// Every story reports the same tagged runs (the tag utilities are asked by position only): node 5
// over [0, 4), node 7 over [4, 10).
class ContentWritersTest : public generator_test::GeneratorFixture
{
protected:
    ContentWritersTest()
    {
        tagged_runs_fake::DefineNodeTagClass();
        tagUtils_ = InstallWorkspaceFake<FakeZelTagUtils>();
        for (const TaggedRun& run : runs_)
            tags_.push_back(tagged_runs_fake::NewNodeTag(run.node, kEi));
        tagged_runs_fake::AnswerTaggedRuns(*tagUtils_, runs_, tags_);
    }

    // A frame of the EI on the first spread.
    KelPageItem EiFrame(hs::UID uid, int eiId = kEi) const
    {
        KelPageItem frame(Ref(uid));
        frame.SetEiId(eiId);
        return frame;
    }
    hs::UID TextFrame(hs::UID story, double top) { return text_.AddTextFrame(Spread(), {0, top, 200, top + 50}, story); }

    // A story with the text whose runs carry the tag attribute.
    hs::UID TaggedStory(const std::string& text)
    {
        const hs::UID story = text_.AddStory(text);
        for (std::size_t i = 0; i < runs_.size(); ++i)
            text_.ApplyAttribute(story, runs_[i].start, runs_[i].end - runs_[i].start, tags_[i].get());
        return story;
    }

    FakeZelTagUtils* tagUtils_ = nullptr;
    const std::vector<TaggedRun> runs_{{0, 4, 5}, {4, 10, 7}};
    tagged_runs_fake::NodeTags tags_;
};

// Two stories of the EI, the first shown in two threaded frames; a story of another EI.
TEST_F(ContentWritersTest, TextNodeTakesTheFirstMatchingRunOfEachStoryOnce)
{
    const hs::UID first = TaggedStory("aaaabbbbbb");
    const hs::UID second = TaggedStory("ccccdddddd");
    const hs::UID other = TaggedStory("eeeeffffff");
    EiFrame(TextFrame(first, 0));
    EiFrame(TextFrame(first, 60));
    EiFrame(TextFrame(second, 120));
    EiFrame(TextFrame(other, 180), kEi + 1);

    ZelContentManagerUtil util(document_, 900);
    util.WriteTextNode(*node_, kEi, 7);
    const std::string written = Serialise(*node_);
    const std::size_t b = written.find("bbbbbb");
    const std::size_t d = written.find("dddddd");
    ASSERT_NE(b, std::string::npos) << written;
    ASSERT_NE(d, std::string::npos) << written;
    EXPECT_LT(b, d) << "in frame order";
    EXPECT_EQ(written.find("bbbbbb", b + 1), std::string::npos) << "each story once";
    EXPECT_EQ(written.find("aaaa"), std::string::npos);
    EXPECT_EQ(written.find("ffffff"), std::string::npos) << "frames of other EIs are not looked at";

    DOMElement* table = generator_.GetDocument()->createElement(u"NODE");
    util.WriteTableNode(*table, kEi, 7);
    EXPECT_EQ(Serialise(*table), written) << "a table node is written as a text node";

    DOMElement* none = generator_.GetDocument()->createElement(u"NODE");
    util.WriteTextNode(*none, kEi, 99);
    EXPECT_FALSE(none->hasChildNodes()) << "no run matches";
}

// An image node: the first EI frame with the tag index, inline frames included, gets the generator's
// "GRAPHIC"; the inline one carries its sizes and ids.
TEST_F(ContentWritersTest, ImageNodeOfAnInlineFrameCarriesItsIds)
{
    const hs::UID story = text_.AddStory("some text");
    EiFrame(TextFrame(story, 0));
    const hs::UID inlineItem = text_.AddInline(story, 2, {0, 0, 30, 20});
    KelPageItem inlineFrame = EiFrame(FrameOfInline(inlineItem));
    inlineFrame.SetTagIndex(9);

    ZelContentManagerUtil util(document_, 900);
    util.WriteImageNode(*node_, kEi, 9);
    const DOMElement* graphic = node_->getFirstElementChild();
    ASSERT_NE(graphic, nullptr) << Serialise(*node_);
    EXPECT_EQ(std::wstring(VyXMLChConv(graphic->getTagName()).GetWideText()), L"GRAPHIC");
    double width = 0;
    double height = 0;
    inlineFrame.GetBoundsSize(width, height);
    EXPECT_EQ(Attribute(graphic, u"width"), zel_graphic::RealText(width));
    EXPECT_EQ(Attribute(graphic, u"height"), zel_graphic::RealText(height));
    const std::wstring frameUid = std::to_wstring(inlineFrame.GetUIDRef().GetUID());
    EXPECT_EQ(Attribute(graphic, u"itemid"), frameUid);
    const std::wstring inlineUid = std::to_wstring(inlineItem);
    EXPECT_EQ(Attribute(graphic, u"inlineid"), inlineUid);
    EXPECT_EQ(Attribute(graphic, u"INDDinlineUID"), inlineUid);
    EXPECT_EQ(Attribute(graphic, u"nodeid"), L"9");
}

// A math node takes the first graphic frame with the record's tag index, never an inline one; a
// type-1 item lists each graphic frame in a "vyimage", inline ones included.
TEST_F(ContentWritersTest, MathNodeSkipsInlineFramesAndTypeOneListsEveryGraphicFrame)
{
    const hs::UID story = text_.AddStory("some text");
    EiFrame(TextFrame(story, 0)).SetTagIndex(4);
    EiFrame(FrameOfInline(text_.AddInline(story, 2, {0, 0, 30, 20}))).SetTagIndex(4);
    EiFrame(builder_.AddFrame(Spread(), {0, 300, 80, 380})).SetTagIndex(4);
    EiFrame(builder_.AddFrame(Spread(), {0, 400, 80, 480}), kEi + 1);

    ZelContentManagerUtil util(document_, 900);
    util.WriteMathNode(*node_, kEi, 4);
    const DOMElement* graphic = node_->getFirstElementChild();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->getNextElementSibling(), nullptr);
    EXPECT_FALSE(graphic->hasAttribute(u"inlineid")) << Serialise(*node_);

    DOMElement* root = generator_.GetDocument()->createElement(u"CONTENT");
    util.WriteImageEiContent(kEi, *root, 6, kEi);
    const DOMNodeList* images = root->getElementsByTagName(u"vyimage");
    ASSERT_EQ(images->getLength(), 2U) << Serialise(*root);
    int inlineGraphics = 0;
    for (XMLSize_t i = 0; i < images->getLength(); ++i) {
        const DOMElement* written = static_cast<const DOMElement*>(images->item(i))->getFirstElementChild();
        ASSERT_NE(written, nullptr);
        inlineGraphics += written->hasAttribute(u"inlineid") ? 1 : 0;
    }
    EXPECT_EQ(inlineGraphics, 1);
}

}  // namespace content_writers_test
