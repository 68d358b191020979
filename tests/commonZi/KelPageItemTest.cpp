// The system's frame view over its stored records: accessors, EI lookup through the document and
// the frame hierarchy, resetting, and the dumps of frames, pages and tag information.

#include "commonZi/KelPageItem.h"

#include "FakeModelUtils.h"
#include "KelTestBlobs.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelTagInfo.h"
#include "commonZi/VyZiPageData.h"
#include "host/blackbox/IBlackBoxData.h"
#include "host/layout/IHierarchy.h"
#include "host/links/LinkIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "testing/model/FakeVyTransPageData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Keys of the data blocks stored on a frame. The item record is written under kItemKey and still
// read from kOldItemKey; the math fields have a block of their own under kMathKey.
constexpr hs::uint32 kItemKey = 0xC1A01;
constexpr hs::uint32 kOldItemKey = 0xC1A00;
constexpr hs::uint32 kMathKey = 0xC1A14;

using Bytes = std::vector<std::uint8_t>;

// Fixture over a document built in memory. Its helpers reach the stored blocks directly, so the
// tests can compare what a frame reports with what is really kept on it.
class KelPageItemTest : public ::testing::Test
{
protected:
    KelPageItemTest() : text_(builder_)
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        document_ = KelDocument(builder_.GetDocument());
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    hs::UID Spread() const { return builder_.GetSpreads().front(); }
    KelPageItem NewFrame() { return KelPageItem(Ref(builder_.AddFrame(Spread(), {10, 10, 60, 60}))); }
    // Steps from a container to the item in it, such as from an inline item to the frame it holds.
    // The item must have a child.
    hs::UID FirstChild(hs::UID uid) const
    {
        return hs::InterfacePtr<hs::IHierarchy>(Ref(uid), hs::IID_IHIERARCHY)->GetChildUID(0);
    }

    // Copies the stored bytes under a key. The tests take an empty result to mean that no record
    // is stored.
    static Bytes Block(const ZiPageItem& item, hs::uint32 key)
    {
        const hs::InterfacePtr<hs::IBlackBoxData> data(item.GetUIDRef(), hs::IID_IBLACKBOXDATA);
        Bytes bytes(static_cast<std::size_t>(data->GetDataLength(hs::BlackBoxKey(key))));
        data->Read(hs::BlackBoxKey(key), bytes.data(), static_cast<hs::int32>(bytes.size()));
        return bytes;
    }
    // Puts a record under another key with its bytes unchanged, to imitate a frame stored under
    // the older key. The bytes are copied out before the removal, since nothing could be read
    // afterwards.
    static void MoveBlock(const ZiPageItem& item, hs::uint32 from, hs::uint32 to)
    {
        const Bytes bytes = Block(item, from);
        const hs::InterfacePtr<hs::IBlackBoxData> data(item.GetUIDRef(), hs::IID_IBLACKBOXDATA);
        data->Remove(hs::BlackBoxKey(from));
        data->Write(hs::BlackBoxKey(to), bytes.data(), static_cast<hs::int32>(bytes.size()));
    }
    // Reads four bytes with the lowest first: 09 00 00 00 gives 9 and FF FF FF FF gives -1. The
    // value is put together unsigned so that a shift into the top bit is well defined, and at()
    // throws if the block is too short.
    static std::int32_t Int32At(const Bytes& bytes, std::size_t offset)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(bytes.at(offset + i)) << (8 * i);
        return static_cast<std::int32_t>(value);
    }

    // The order of these members matters: host_ is made first and destroyed last, and text_ is
    // constructed from builder_, which must exist by then.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    KelDocument document_;
};

// One record field: sets the default or the test value through the frame, and tells whether a
// frame (read afresh) holds the test value.
struct AccessorRow {
    const char* name;
    // True writes the test value, false the default of the field's type.
    std::function<void(KelPageItem&, bool)> set;
    // Compares with the test value, so it must answer false on a frame where this field was never
    // set.
    std::function<bool(const KelPageItem&)> holdsValue;
    // The block in which the field is stored; the math rows replace the default.
    hs::uint32 key = kItemKey;
};

// Ties a getter and a setter to one value. Parameter is deduced apart from T, so a setter may take
// a reference where the getter returns a value. T must come out the same from getter and value,
// which is why the rows pass std::wstring or std::string objects and not bare literals. T{} gives
// the default: 0, false or an empty string.
template <class T, class Parameter>
AccessorRow Row(const char* name, T (KelPageItem::*get)() const, void (KelPageItem::*set)(Parameter), T value,
                hs::uint32 key = kItemKey)
{
    return {name, [set, value](KelPageItem& item, bool on) { (item.*set)(on ? value : T{}); },
            [get, value](const KelPageItem& item) { return (item.*get)() == value; }, key};
}

// No test value equals its field's default, or the check for untouched fields would fail on a
// fresh frame. Two strings are chosen for their edges: the tag name holds a character beyond
// U+FFFF, and the snapshot holds a null byte, so its length of 3 is given explicitly.
const std::vector<AccessorRow>& AccessorRows()
{
    // Built once, so that repeated calls return the same rows; the round trip test tells its own
    // row from the others by address.
    static const std::vector<AccessorRow> rows = {
        Row("type", &KelPageItem::GetType, &KelPageItem::SetType, 1),
        Row("object id", &KelPageItem::GetId, &KelPageItem::SetId, 2),
        Row("template", &KelPageItem::IsTemplate, &KelPageItem::SetTemplate, true),
        Row("box id", &KelPageItem::GetBoxId, &KelPageItem::SetBoxId, 3),
        Row("EI id", &KelPageItem::GetStoredEiId, &KelPageItem::SetEiId, 4),
        Row("tag object type", &KelPageItem::GetTagObjectType, &KelPageItem::SetTagObjectType, 6),
        Row("tag object id", &KelPageItem::GetTagObjectId, &KelPageItem::SetTagObjectId, 7),
        Row("tag index", &KelPageItem::GetTagIndex, &KelPageItem::SetTagIndex, 8),
        Row("tag name", &KelPageItem::GetTagName, &KelPageItem::SetTagName, std::wstring(L"t\U0001F600")),
        Row("has preview", &KelPageItem::HasPreview, &KelPageItem::SetHasPreview, true),
        Row("preview name", &KelPageItem::GetPreviewName, &KelPageItem::SetPreviewName, std::wstring(L"prev")),
        Row("binary id", &KelPageItem::GetBinaryId, &KelPageItem::SetBinaryId, 9),
        Row("EI type", &KelPageItem::GetEiType, &KelPageItem::SetEiType, 10),
        Row("document id", &KelPageItem::GetDocumentId, &KelPageItem::SetDocumentId, 11),
        Row("virtual path id", &KelPageItem::GetVirtualPathId, &KelPageItem::SetVirtualPathId, 12),
        Row("tag registration", &KelPageItem::GetTagRegistration, &KelPageItem::SetTagRegistration,
            std::wstring(L"ad.pdf")),
        Row("replace tags", &KelPageItem::IsReplaceTags, &KelPageItem::SetReplaceTags, true),
        Row("no fixed image width", &KelPageItem::IsNoFixedImageWidth, &KelPageItem::SetNoFixedImageWidth, true),
        Row("preview snapshot", &KelPageItem::GetPreviewSnapshot, &KelPageItem::SetPreviewSnapshot,
            std::string("a\0b", 3)),
        Row("links up to date", &KelPageItem::WereLinksUpToDate, &KelPageItem::SetLinksUpToDate, true),
        Row("math", &KelPageItem::IsMath, &KelPageItem::SetIsMath, true, kMathKey),
        Row("MathML", &KelPageItem::GetMathML, &KelPageItem::SetMathML, std::string("<math/>"), kMathKey),
    };
    return rows;
}

TEST_F(KelPageItemTest, EachFieldRoundTripsThroughTheStoredRecordAndItsDefaultStoresNothing)
{
    for (const AccessorRow& row : AccessorRows()) {
        SCOPED_TRACE(row.name);
        KelPageItem frame = NewFrame();
        // Writing a default to a frame without a record must not create one, so frames that carry
        // no data stay without a block.
        row.set(frame, false);
        EXPECT_TRUE(Block(frame, row.key).empty()) << "the default on a frame without record";
        row.set(frame, true);
        EXPECT_FALSE(Block(frame, row.key).empty());
        // A second object on the same frame must see the value, which shows that it is in the
        // stored record and not just in the object that set it.
        EXPECT_TRUE(row.holdsValue(KelPageItem(frame.GetUIDRef())));
        // The other fields must not pick up their test values, including those that share the
        // block with the field just set.
        for (const AccessorRow& other : AccessorRows()) {
            if (&other != &row) {
                EXPECT_FALSE(other.holdsValue(frame)) << other.name << " untouched";
            }
        }
    }
}

TEST_F(KelPageItemTest, ARecordUnderTheOlderKeyIsReadAndStoredUnderTheCurrentOneOnAChange)
{
    KelPageItem frame = NewFrame();
    frame.SetType(5);
    // The frame now has a record under the older key only, so the type read next can come from
    // nowhere else.
    MoveBlock(frame, kItemKey, kOldItemKey);
    ASSERT_TRUE(Block(frame, kItemKey).empty());
    EXPECT_EQ(frame.GetType(), 5);

    // Changing one field stores the whole record under the current key: the id becomes 6 and the
    // type 5 is carried over from the older block.
    frame.SetId(6);
    EXPECT_FALSE(Block(frame, kItemKey).empty());
    EXPECT_EQ(frame.GetType(), 5);
    EXPECT_EQ(frame.GetId(), 6);
}

TEST_F(KelPageItemTest, APreviewNameEndsAtItsFirstNullCharacter)
{
    KelPageItem frame = NewFrame();
    // The length of 5 keeps the null and the letters after it in the argument; without it the
    // string would already end at "ab". The preview snapshot, in contrast, keeps its bytes past a
    // null.
    frame.SetPreviewName(std::wstring(L"ab\0cd", 5));
    EXPECT_EQ(frame.GetPreviewName(), L"ab");
}

TEST_F(KelPageItemTest, ResettingKeepsOnlyANonZeroBinaryId)
{
    // With 0 there is nothing worth keeping and the record goes away entirely; with 42 a new
    // record is left that holds just this id.
    for (const std::int32_t binaryId : {0, 42}) {
        SCOPED_TRACE(binaryId);
        KelPageItem frame = NewFrame();
        frame.SetType(1);
        frame.SetTagName(L"tag");
        frame.SetBinaryId(binaryId);
        MoveBlock(frame, kItemKey, kOldItemKey);
        // This change writes a record under the current key while the older block stays, so the
        // reset has two blocks to deal with. If the older one survived, its values could be read
        // again once the current one is gone.
        frame.SetBoxId(3);
        ASSERT_FALSE(Block(frame, kOldItemKey).empty());

        frame.ResetDataKeepBinary();
        EXPECT_TRUE(Block(frame, kOldItemKey).empty());
        const Bytes current = Block(frame, kItemKey);
        if (binaryId == 0) {
            EXPECT_TRUE(current.empty()) << "no record at all";
            continue;
        }
        // The version takes the bytes 8 to 11, so at least 12 are needed before it can be read.
        ASSERT_GE(current.size(), 12u);
        EXPECT_EQ(Int32At(current, 8), 9) << "version";
        EXPECT_EQ(frame.GetBinaryId(), 42);
        EXPECT_EQ(frame.GetType(), 0);
        EXPECT_EQ(frame.GetBoxId(), 0);
        EXPECT_EQ(frame.GetTagName(), L"");
    }
}

TEST_F(KelPageItemTest, TheEiIdIsTranslatedByTheDocumentMapAndTheBoxKeyKeepsTheStoredOne)
{
    // Maps the stored id 5 to the id 30 for the whole document; frames keep storing 5.
    document_.SetEiExtraId(30, 5);
    KelPageItem frame = NewFrame();
    EXPECT_EQ(frame.GetEiId(), 0);
    frame.SetEiId(5);
    frame.SetBoxId(8);
    EXPECT_EQ(frame.GetEiId(), 30);
    EXPECT_EQ(frame.GetStoredEiId(), 5);
    // The key is built from the stored 5, not from the translated 30.
    EXPECT_EQ(frame.GetBoxKey(), KelBoxKey(5, 8));
    // The map has no entry for 6, so the id comes back untranslated.
    frame.SetEiId(6);
    EXPECT_EQ(frame.GetEiId(), 6) << "an id the map does not know";
}

TEST_F(KelPageItemTest, TheStoredEiIdIsFoundThroughCellInlineContainerAndAncestors)
{
    const hs::UID holder = text_.AddTextFrame(Spread(), {0, 0, 300, 200});
    const hs::UID story = text_.StoryOf(holder);
    text_.Insert(story, 0, "table: ");
    // The text before it has 7 characters, so index 7 puts the table right behind it.
    const hs::UID table = text_.AddTable(story, 7, 1, 2);
    const KelPageItem cellFrame(Ref(text_.AddGraphicCell(table, {0, 0}, {0, 0, 20, 20})));
    const hs::UID inlineItem = text_.AddInline(story, 2, {0, 0, 10, 10});
    // The frame under test is the child of the inline item, while the id is set on the inline
    // item, so the search has to climb one level.
    const KelPageItem inlineFrame(Ref(FirstChild(inlineItem)));
    const hs::UID graphicFrame = builder_.AddFrame(Spread(), {400, 0, 500, 100});
    // The image sits in a frame that sits in a group. Only the group gets an id, so the search
    // must go on past the frame that has none.
    const KelPageItem image(Ref(builder_.AddItem(hs::kImageItemBoss, graphicFrame, {400, 0, 500, 100})));
    const KelPageItem group(Ref(builder_.AddGroup({graphicFrame})));

    // With no id on the item or on anything around it the answer is 0.
    EXPECT_EQ(cellFrame.FindStoredEiId(), 0);
    EXPECT_EQ(image.FindStoredEiId(), 0);
    // The ids are set through temporary objects on the same items. The const frames made earlier
    // find them because the search reads the stored records.
    KelPageItem(Ref(holder)).SetEiId(21);
    KelPageItem(Ref(inlineItem)).SetEiId(22);
    KelPageItem(group).SetEiId(23);
    EXPECT_EQ(cellFrame.FindStoredEiId(), 21) << "the frame holding the table";
    EXPECT_EQ(inlineFrame.FindStoredEiId(), 22) << "the inline container";
    EXPECT_EQ(image.FindStoredEiId(), 23) << "the tagged group around the untagged frame";
    // The frame around the table still has 21, so getting 24 shows that an item's own id wins over
    // those around it.
    KelPageItem(cellFrame).SetEiId(24);
    EXPECT_EQ(cellFrame.FindStoredEiId(), 24) << "its own first";
}

TEST_F(KelPageItemTest, AliasesOfTheRecordFieldsOtherPartsUse)
{
    KelPageItem frame = NewFrame();
    frame.SetTagRegistration(L"file.eps");
    // The relative path has no storage of its own here: it returns the tag registration.
    EXPECT_EQ(frame.GetRelativeVirtualPath(), L"file.eps");
    frame.SetDocumentId(77);
    // The record value is the document id under another name, so writing 0 replaces the 77.
    frame.SetRecordValue(0);
    EXPECT_EQ(frame.GetDocumentId(), 0);

    KelPage page(Ref(builder_.GetPages().front()));
    page.SetPageId(31);
    // The count is taken after the first store. Setting 31 again must leave it as it is, so a page
    // is not written when nothing changes.
    const int stores = TestPageDataBlob::Of(page.GetUIDRef()).stores;
    page.SetPageId(31);
    EXPECT_EQ(TestPageDataBlob::Of(page.GetUIDRef()).stores, stores) << "unchanged: not stored";
    EXPECT_EQ(KelPage(page.GetUIDRef()).GetPageId(), 31);
}

TEST_F(KelPageItemTest, TheDumpsListEveryFieldInTheirFixedForm)
{
    // Lets the dumps show the translation: the frame stores 5 and prints 30.
    document_.SetEiExtraId(30, 5);
    KelPageItem frame = NewFrame();
    frame.SetType(1);
    frame.SetId(2);
    frame.SetBoxId(3);
    frame.SetDocumentId(4);
    frame.SetEiId(5);
    frame.SetEiType(6);
    frame.SetTagObjectType(7);
    frame.SetTagObjectId(8);
    frame.SetPreviewName(L"prev");
    frame.SetTagIndex(9);
    frame.SetTagName(L"name");
    frame.SetBinaryId(10);
    frame.SetTemplate(true);
    frame.SetVirtualPathId(11);
    frame.SetTagRegistration(L"reg");
    frame.SetNoFixedImageWidth(true);
    // The whole text is compared, so a change to a label, the order or the spacing fails here.
    // Flags print as 0 or 1, and the replace tags flag, which was not set, prints as 0.
    EXPECT_EQ(frame.GetDebugText(), L"PageItem\nTipo: 1\nID: 2\nID de caja: 3\nID de documento: 4\nID EI: 30\n"
                                    L"EI Automatica : 0\nTipo EI: 6\nTag Tipo Objeto: 7\nTag Id objeto: 8\n"
                                    L"Nombre del Previo: prev\nTag Index: 9\nTag Nombre: name\nID de binario: 10\n"
                                    L"Es plantilla: 1\nID virtual path: 11\nTag registration: reg\n"
                                    L"Es Replace tags: 0\nNo fixed image width: 1\n\n");

    // The new spread has two pages and follows the one page already there, so its second page is
    // number 3.
    const hs::UID spread = builder_.AddSpread(2);
    const KelPage page(Ref(builder_.GetPagesOf(spread).at(1)));
    {
        // This object is gone before the dump is taken, so the values 40, 5 and 12 must come from
        // the page.
        VyZiPageData data(page);
        data.SetPageId(40);
        data.SetEiId(5);
        data.SetOrder(12);
    }
    // A page prints both forms of the id: the translated 30 and the stored 5.
    EXPECT_EQ(page.GetDebugText(), L"Page\nNumber: 3\nID: 40\nID EI: 30\nID Extra EI: 5\nOrden: 12\n\n");

    KelTagInfo info;
    info.SetName(L"title");
    info.SetHasMultipleTags(true);
    info.SetIndex(3);
    info.SetObjectType(6);
    info.SetObjectId(900);
    EXPECT_EQ(info.GetDebugText(),
              L"TagInfo\nName: title\nHas Tag: 0\nHas Multipe Tag: 1\nIndex: 3\nObject Type: 6\nObject ID: 900\n\n");
}

TEST_F(KelPageItemTest, CopyingContentTakesTheBinaryAndMathRecordsAlong)
{
    KelPageItem source = NewFrame();
    source.SetBinaryId(42);
    source.SetIsMath(true);
    source.SetMathML("<math><mi>x</mi></math>");
    KelPageItem target = NewFrame();
    // The target starts with an id of its own, so 42 shows that the copy replaces an existing
    // record and does not just fill an empty one. The math fields must come along separately,
    // being in another block.
    target.SetBinaryId(7);
    target.CopyContentFrom(source, false);
    EXPECT_EQ(target.GetBinaryId(), 42);
    EXPECT_TRUE(target.IsMath());
    EXPECT_EQ(target.GetMathML(), "<math><mi>x</mi></math>");
}

TEST_F(KelPageItemTest, ThreadFramesPageAndLookupInAList)
{
    const hs::UID first = text_.AddTextFrame(Spread(), {10, 10, 100, 50});
    const hs::UID second = text_.AddTextFrame(Spread(), {10, 100, 100, 150}, text_.StoryOf(first));
    // The list starts with an unrelated frame to show that the thread is added behind existing
    // entries: 1 + 2 gives 3.
    std::vector<KelPageItem> thread{NewFrame()};
    KelPageItem(Ref(first)).GetThreadFrames(thread);
    ASSERT_EQ(thread.size(), 3u) << "appended";
    EXPECT_TRUE(thread[1].IsSame(KelPageItem(Ref(first))));
    EXPECT_TRUE(thread[2].IsSame(KelPageItem(Ref(second))));

    // The search goes by the item itself, so a newly made object for the second frame finds entry
    // 2; a frame not in the list gives end().
    EXPECT_EQ(FindPageItem(thread, ZiPageItem(Ref(second))), thread.begin() + 2);
    EXPECT_EQ(FindPageItem(thread, ZiPageItem(Ref(builder_.AddFrame(Spread(), {0, 0, 5, 5})))), thread.end());

    KelPage page;
    ASSERT_TRUE(thread[1].GetPage(page));
    EXPECT_EQ(page.GetUIDRef(), Ref(builder_.GetPages().front()));
    // This frame belongs to the same spread but lies outside the page, so no page is found for it.
    const KelPageItem offPage(Ref(builder_.AddFrame(Spread(), {-500, -500, -450, -450})));
    EXPECT_FALSE(offPage.GetPage(page));
}

TEST_F(KelPageItemTest, PageTransientFlagsGoToThePagesTransientData)
{
    KelPage page(Ref(builder_.GetPages().front()));
    // The page has no transient data yet. The call must pass without effect, and it is missing
    // from the calls expected below.
    page.SetTransientFlag1(true);
    ASSERT_TRUE(hs::InstallAddIn(hs::kPageBoss, IVyTransPageData::kDefaultIID,
                                 [](hs::IPMUnknown* boss) { return new FakeVyTransPageData(boss); }));
    page.SetTransientFlag3(true);
    // False is passed on like true, and the order 3, 2, 1 is checked along with the values.
    page.SetTransientFlag2(false);
    page.SetTransientFlag1(true);
    const hs::InterfacePtr<IVyTransPageData> data(page.GetUIDRef(), IVyTransPageData::kDefaultIID);
    // The cast holds because the factory installed above creates this type. The list belongs to
    // the object, so data must stay alive while it is compared.
    const auto& calls = static_cast<const FakeVyTransPageData*>(data.get())->Calls();
    EXPECT_EQ(calls, (std::vector<RecordedCall>{{"SetFlag3", {"true"}}, {"SetFlag2", {"false"}}, {"SetFlag1", {"true"}}}));
}

} // namespace
