// The page-item wrapper's anchors, table cells, locks, fill, description and story text.

#include "commonZi/ZiPageItem.h"

#include "commonZi/ZiSessionUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/documents/IDocument.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/items/IDescription.h"
#include "host/layout/items/IItemLock.h"
#include "host/layout/items/IItemLockData.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/StyleBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/IAttributeStrand.h"
#include "host/text/ITextModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

// Builds small documents in a test host and reads back what the page-item wrapper reports or
// changes in them. The builders create frames, stories, tables and groups and hand out UIDs;
// Item() wraps such a UID, and the helpers below read the same objects straight through the host
// interfaces, so the wrapper is not checked only against itself. The tests share nothing but this
// fixture, which gtest constructs anew for each one.
class ZiPageItemAnchorsAndLocksTest : public ::testing::Test
{
protected:
    // Both builders work on builder_, which is already constructed here because members are
    // initialized in declaration order.
    ZiPageItemAnchorsAndLocksTest() : text_(builder_), styles_(builder_) {}

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    ZiPageItem Item(hs::UID uid) const { return ZiPageItem(Ref(uid)); }
    hs::UID Spread() const { return builder_.GetSpreads().front(); }
    // Takes the child at index 0, so the item must have one. For the anchor object AddInline
    // returns, that child is the frame sitting in the text.
    hs::UID FirstChild(hs::UID uid) const
    {
        return hs::InterfacePtr<hs::IHierarchy>(Ref(uid), hs::IID_IHIERARCHY)->GetChildUID(0);
    }
    // Converts by way of UTF-16 so that the result can be compared with wide literals.
    std::wstring StoryText(hs::UID story) const
    {
        const hs::InterfacePtr<hs::ITextModel> model = text_.Model(story);
        return PMStringToWString(hs::PMString(model->GetText(0, model->GetStoryTextEnd()).GetUTF16()));
    }
    // The index is a text position in the whole story, not a paragraph number; the frame merely
    // leads to the story.
    hs::UID ParagraphStyleAt(hs::UID frame, hs::int32 index) const
    {
        const hs::InterfacePtr<hs::ITextModel> model = text_.Model(text_.StoryOf(frame));
        hs::InterfacePtr<hs::IAttributeStrand> strand(
            static_cast<hs::IAttributeStrand*>(model->QueryStrand(hs::kParaAttrStrandBoss, hs::IID_IATTRIBUTESTRAND)));
        return strand->GetStyleUID(index);
    }
    // Answers true when both locks are set, so a false result does not tell which one is missing.
    bool InsertAndAttributeLocked(const hs::UIDRef& ref) const
    {
        hs::InterfacePtr<hs::IItemLockData> lock(ref, hs::IID_IITEMLOCKDATA);
        return lock->GetInsertLock(hs::kTrue) && lock->GetAttributeLock(hs::kTrue);
    }
    // Reads IItemLock, a different interface from the IItemLockData behind the edit lock, so the
    // tests can tell the two locks apart.
    bool PositionLocked(hs::UID uid) const
    {
        return hs::InterfacePtr<hs::IItemLock>(Ref(uid), hs::IID_IITEMLOCK)->IsLocked();
    }

    // Keep this order: the host has to be constructed before the builders and destroyed after
    // them, and builder_ has to precede the two that take it.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    hs::StyleBuilder styles_;
};

TEST_F(ZiPageItemAnchorsAndLocksTest, EmptyWrapperAnswersNeutralValues)
{
    ZiPageItem item;
    EXPECT_EQ(item.GetTransformedBounds(), hs::PMRect());
    // The values 7 and 8 are markers: an empty wrapper must leave the outputs as they were, not
    // set them to zero.
    double width = 7, height = 8;
    item.GetBoundsSize(width, height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(item.GetAnchorUID(), hs::kInvalidUID);
    // The container output is optional, so null is passed for it here.
    EXPECT_FALSE(item.GetInlineContainer(nullptr));
    EXPECT_TRUE(item.GetCellOwnerFrameRef().IsNull());
    EXPECT_FALSE(item.IsInline());
    EXPECT_FALSE(item.IsInsideInline());
    EXPECT_FALSE(item.IsAnchored());
    EXPECT_FALSE(item.IsInTableCell());
    ZiPageItem frame;
    EXPECT_FALSE(item.GetAnchorFrame(frame));
    EXPECT_FALSE(item.IsEditLocked());
    EXPECT_EQ(item.GetFillSwatchUID(), hs::kInvalidUID);
    EXPECT_EQ(item.GetFirstParagraphStyle(), hs::kInvalidUID);
    // These setters have no expectations; the test is that each call returns normally when there
    // is no item behind the wrapper.
    item.SetEditLocked(true);
    item.SetPositionLocked(true);
    item.SetFillColor(0xFF0000);
    item.SetImageDescription("text");
    item.ApplyParagraphStyle(hs::kInvalidUID);
    item.ReplaceTags({{L"a", L"b"}});
}

TEST_F(ZiPageItemAnchorsAndLocksTest, TransformedBoundsAreInSpreadCoordinates)
{
    // The rectangle is left, top, right, bottom, so the size is 110 - 10 = 100 by 70 - 20 = 50.
    const ZiPageItem frame = Item(builder_.AddFrame(Spread(), {10, 20, 110, 70}));
    const hs::PMRect box = frame.GetTransformedBounds();
    EXPECT_DOUBLE_EQ(box.Left(), 10);
    EXPECT_DOUBLE_EQ(box.Top(), 20);
    double width = 0, height = 0;
    frame.GetBoundsSize(width, height);
    EXPECT_DOUBLE_EQ(width, 100);
    EXPECT_DOUBLE_EQ(height, 50);
}

// A story threaded through two frames one line high (12 pt text: 14.4 pt lines), its second
// paragraph in the second frame, with an inline frame anchored in each paragraph; the second
// inline's frame is grouped.
TEST_F(ZiPageItemAnchorsAndLocksTest, InlineAndAnchoredItemsAndTheFrameShowingTheirAnchor)
{
    // A height of 20 holds one line of 14.4 pt but not two, which need 28.8, so the second
    // paragraph must flow on.
    const hs::UID first = text_.AddTextFrame(Spread(), {0, 0, 300, 20});
    const hs::UID story = text_.StoryOf(first);
    // Passing the existing story threads this frame onto it.
    const hs::UID second = text_.AddTextFrame(Spread(), {0, 40, 300, 60}, story);
    text_.Insert(story, 0, "first\rsecond");
    // In "first\rsecond" the second paragraph starts at 6, so 8 lies inside it. This inline goes
    // in before the one at 2, which would otherwise shift the later positions.
    const hs::UID inlineInSecond = text_.AddInline(story, 8, {0, 0, 10, 10});
    const hs::UID inlineInFirst = text_.AddInline(story, 2, {0, 0, 10, 10});
    const hs::UID anchored = FirstChild(inlineInFirst);
    // Fetched before grouping; afterwards the child of the anchor object is the group, not this
    // frame.
    const hs::UID grouped = FirstChild(inlineInSecond);
    const hs::UID group = builder_.AddGroup({grouped});

    const ZiPageItem item = Item(anchored);
    EXPECT_TRUE(item.IsInline());
    EXPECT_TRUE(item.IsInsideInline());
    EXPECT_TRUE(item.IsAnchored());
    EXPECT_EQ(item.GetAnchorUID(), inlineInFirst);
    ZiPageItem container;
    ASSERT_TRUE(item.GetInlineContainer(&container));
    EXPECT_EQ(container.GetUIDRef().GetUID(), inlineInFirst);
    EXPECT_FALSE(Item(inlineInFirst).IsAnchored()) << "the anchor object itself";
    EXPECT_EQ(Item(inlineInFirst).GetAnchorUID(), hs::kInvalidUID);

    const ZiPageItem member = Item(grouped);
    // IsInline looks at the direct parent, while IsInsideInline also accepts an anchor object
    // further up, here above the group.
    EXPECT_FALSE(member.IsInline());
    EXPECT_TRUE(member.IsInsideInline());
    EXPECT_FALSE(member.IsAnchored()) << "only the group holding it is anchored";
    EXPECT_EQ(member.GetAnchorUID(), hs::kInvalidUID);
    EXPECT_TRUE(Item(group).IsAnchored());
    EXPECT_EQ(Item(group).GetAnchorUID(), inlineInSecond);

    ZiPageItem frame;
    ASSERT_TRUE(item.GetAnchorFrame(frame));
    EXPECT_EQ(frame.GetUIDRef().GetUID(), first);
    // A grouped member has no anchor of its own, yet the frame is still found through the anchor
    // object above its group.
    ASSERT_TRUE(member.GetAnchorFrame(frame));
    EXPECT_EQ(frame.GetUIDRef().GetUID(), second) << "the anchor lies in the text of the second frame";

    const ZiPageItem plain = Item(builder_.AddFrame(Spread(), {0, 100, 50, 150}));
    EXPECT_FALSE(plain.IsInline());
    EXPECT_FALSE(plain.IsInsideInline());
    EXPECT_FALSE(plain.IsAnchored());
    EXPECT_FALSE(plain.GetAnchorFrame(frame));
    EXPECT_EQ(frame.GetUIDRef().GetUID(), second) << "output untouched";

    // The inline has an anchor here, but no frame displays the story, so there is nothing to
    // return.
    const hs::UID frameless = text_.AddStory("no frames");
    EXPECT_FALSE(Item(FirstChild(text_.AddInline(frameless, 1, {0, 0, 10, 10}))).GetAnchorFrame(frame));
}

TEST_F(ZiPageItemAnchorsAndLocksTest, GraphicCellContentAndTheFrameHoldingItsTable)
{
    const hs::UID holder = text_.AddTextFrame(Spread(), {0, 0, 300, 200});
    const hs::UID story = text_.StoryOf(holder);
    // The text is seven characters long, so the table at index 7 directly follows it.
    text_.Insert(story, 0, "table: ");
    const hs::UID table = text_.AddTable(story, 7, 1, 2);
    const hs::UID cellFrame = text_.AddGraphicCell(table, {0, 0}, {0, 0, 20, 20});

    const ZiPageItem cell = Item(cellFrame);
    EXPECT_TRUE(cell.IsCellContent());
    EXPECT_TRUE(cell.IsInTableCell());
    // The owner is the frame whose text contains the table, not an object of the table itself.
    EXPECT_EQ(cell.GetCellOwnerFrameRef(), Ref(holder));
    EXPECT_FALSE(Item(holder).IsInTableCell());
    EXPECT_TRUE(Item(holder).GetCellOwnerFrameRef().IsNull());
}

TEST_F(ZiPageItemAnchorsAndLocksTest, EditLockOfATextFrameIsItsStorysAndOfAGroupItsOwnWithItsChildrensPosition)
{
    const hs::UID textFrame = text_.AddTextFrame(Spread(), {0, 0, 100, 100});
    // The lock is read from the story, because that is where a text frame's edit lock is kept.
    const hs::UIDRef story = Ref(text_.StoryOf(textFrame));
    ZiPageItem text = Item(textFrame);
    text.SetEditLocked(true);
    EXPECT_TRUE(text.IsEditLocked());
    EXPECT_TRUE(InsertAndAttributeLocked(story));
    // The frame's own lock data must stay clear, or the lock would exist in two places.
    EXPECT_FALSE(hs::InterfacePtr<hs::IItemLockData>(Ref(textFrame), hs::IID_IITEMLOCKDATA)->GetInsertLock(hs::kTrue));
    text.SetEditLocked(false);
    EXPECT_FALSE(text.IsEditLocked());
    // Checked directly on the story, since unlocking has to clear the attribute lock as well as
    // the insert lock.
    EXPECT_FALSE(hs::InterfacePtr<hs::IItemLockData>(story, hs::IID_IITEMLOCKDATA)->GetAttributeLock(hs::kTrue));

    const hs::UID a = builder_.AddFrame(Spread(), {0, 200, 50, 250});
    const hs::UID b = builder_.AddFrame(Spread(), {60, 200, 110, 250});
    const hs::UID inner = builder_.AddGroup({a});
    // The nesting is outer holding inner and b, with a inside inner, so a shows whether the
    // position lock reaches below the direct children.
    const hs::UID outer = builder_.AddGroup({inner, b});
    ZiPageItem group = Item(outer);
    group.SetEditLocked(true);
    EXPECT_TRUE(group.IsEditLocked());
    EXPECT_TRUE(InsertAndAttributeLocked(Ref(outer)));
    EXPECT_FALSE(Item(b).IsEditLocked()) << "children get the position lock only";
    EXPECT_TRUE(PositionLocked(inner));
    EXPECT_TRUE(PositionLocked(a));
    EXPECT_TRUE(PositionLocked(b));
    // The group's own position stays free; its edit lock goes to its lock data instead.
    EXPECT_FALSE(PositionLocked(outer));
    group.SetEditLocked(false);
    EXPECT_FALSE(group.IsEditLocked());
    EXPECT_FALSE(PositionLocked(a));

    ZiPageItem single = Item(b);
    single.SetPositionLocked(true);
    EXPECT_TRUE(PositionLocked(b));
    // Repeating the same value must leave the item locked, not toggle it.
    single.SetPositionLocked(true);
    EXPECT_TRUE(PositionLocked(b));
    single.SetPositionLocked(false);
    EXPECT_FALSE(PositionLocked(b));
}

TEST_F(ZiPageItemAnchorsAndLocksTest, FillColourReusesTheSwatchOfTheColourAndDescriptionIsStored)
{
    ZiPageItem first = Item(builder_.AddFrame(Spread(), {0, 0, 50, 50}));
    ZiPageItem second = Item(builder_.AddFrame(Spread(), {60, 0, 110, 50}));
    EXPECT_EQ(first.GetFillSwatchUID(), hs::kInvalidUID);
    first.SetFillColor(0x12AB34);
    const hs::UID swatch = first.GetFillSwatchUID();
    EXPECT_NE(swatch, hs::kInvalidUID);
    second.SetFillColor(0x12AB34);
    EXPECT_EQ(second.GetFillSwatchUID(), swatch);
    // Another colour must not be matched to the swatch made before.
    second.SetFillColor(0x000001);
    EXPECT_NE(second.GetFillSwatchUID(), swatch);

    hs::InterfacePtr<hs::IDescription> description(first.GetUIDRef(), hs::IID_IDESCRIPTION);
    // Starts from a value other than 0, so the 0 expected below proves that the setter resets it.
    description->SetSourceChoice(2);
    // The bytes are UTF-8, for example C3 B1 for U+00F1. The literal is split because the "a" that
    // follows would otherwise be read as another hex digit of the escape.
    first.SetImageDescription("A \xC3\xB1" "and\xC3\xBA in the snow \xE2\x98\x83");
    EXPECT_EQ(description->GetSourceChoice(), 0);
    EXPECT_EQ(PMStringToWString(description->GetDescription()), L"A \u00F1and\u00FA in the snow \u2603");
}

TEST_F(ZiPageItemAnchorsAndLocksTest, ParagraphStyleReplacesOnlyTheTwoDefaultsAndTagsAreReplacedInKeyOrder)
{
    const hs::UID frame = text_.AddTextFrame(Spread(), {0, 0, 400, 400});
    const hs::UID story = text_.StoryOf(frame);
    text_.Insert(story, 0, "root\rbasic\rhead\r<a> and <b>");
    hs::InterfacePtr<hs::IDocument> document(builder_.GetDocument(), hs::IID_IDOCUMENT);
    hs::InterfacePtr<hs::IStyleGroupManager> manager(document->GetDocWorkSpace(), hs::IID_IPARASTYLEGROUPMANAGER);
    const hs::UID root = manager->GetRootStyleUID();
    const hs::UID basic = styles_.AddStyle(false, hs::kInvalidUID, "Basic");
    const hs::UID head = styles_.AddStyle(false, hs::kInvalidUID, "Head");
    const hs::UID body = styles_.AddStyle(false, hs::kInvalidUID, "Body");
    // Makes Basic the document default; together with the root style it forms the pair that may be
    // replaced.
    styles_.SetDefaultParagraphStyle(basic);
    // The paragraphs start at 0, 5, 11 and 16, and their lengths of 5, 6, 5 and 11 include the
    // return where there is one.
    text_.ApplyStyle(story, 0, 5, root);
    text_.ApplyStyle(story, 5, 6, basic);
    text_.ApplyStyle(story, 11, 5, head);
    text_.ApplyStyle(story, 16, 11, root);

    ZiPageItem item = Item(frame);
    EXPECT_EQ(item.GetFirstParagraphStyle(), root);
    // The styles root, basic, head, root become body, body, head, body: a style chosen on purpose
    // survives, also between replaced ones.
    item.ApplyParagraphStyle(body);
    EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess) << "no command refused";
    EXPECT_EQ(item.GetFirstParagraphStyle(), body);
    EXPECT_EQ(ParagraphStyleAt(frame, 5), body);
    EXPECT_EQ(ParagraphStyleAt(frame, 11), head);
    EXPECT_EQ(ParagraphStyleAt(frame, 16), body);

    // "<a>" goes first and brings in a "<b>" that the second entry then replaces.
    item.ReplaceTags({{L"<b>", L"B"}, {L"<a>", L"<b>"}});
    // The last paragraph goes from "<a> and <b>" to "<b> and <b>" and then to "B and B". The other
    // order would leave a "<b>" standing.
    EXPECT_EQ(StoryText(story), L"root\rbasic\rhead\rB and B");

    const ZiPageItem image = Item(builder_.AddFrame(Spread(), {0, 500, 50, 550}));
    EXPECT_EQ(image.GetFirstParagraphStyle(), hs::kInvalidUID);
}

}  // namespace
