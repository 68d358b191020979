// The never-saved document and page values: fresh values, read-back, independence of pages and
// nothing left after save, close and reopen.

#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "InDesignModel/Interfaces/IVyTransPageData.h"
#include "ModelDocumentFixture.h"

namespace trans_data_test
{

// The checks compare whole strings rather than single getters, so one failure shows all ten
// document values or all three page flags at once.
class VyTransDocDataTest : public ModelDocumentFixture
{
protected:
    // Queries the document again on each call, so a read after SaveCloseReopen goes through a new
    // query.
    hs::InterfacePtr<IVyTransDocData> Doc() { return hs::InterfacePtr<IVyTransDocData>(Builder().GetDocument(), IVyTransDocData::kDefaultIID); }
    hs::InterfacePtr<IVyTransPageData> Page(std::size_t index)
    {
        // at() throws on a missing index, so a test must make sure the page exists first.
        return hs::InterfacePtr<IVyTransPageData>(Ref(Builder().GetPages().at(index)), IVyTransPageData::kDefaultIID);
    }

    // Every document value as text, in the interface's order.
    std::string DocValues()
    {
        const hs::InterfacePtr<IVyTransDocData> d = Doc();
        std::string text;
        // A braced list needs one element type, so the flags are converted to hs::int32 and print
        // as 0 or 1. Each value is followed by a space, so the expected texts end in one too.
        for (const hs::int32 value : {hs::int32(d->GetDeleteFileOnClose()), hs::int32(d->IsCloseRequested()), d->GetCeId(),
                                      d->GetPrivilegeScopeId(), d->GetInstPubId(), hs::int32(d->GetValue13()),
                                      hs::int32(d->GetRemoveFolderOnClose()), d->GetPreviewResolution(),
                                      d->GetPreviewScale(), d->GetPreviewFixedWidth()})
            text += std::to_string(value) + " ";
        return text;
    }
    std::string PageFlags(std::size_t index)
    {
        const hs::InterfacePtr<IVyTransPageData> p = Page(index);
        return std::to_string(p->GetFlag1()) + std::to_string(p->GetFlag2()) + std::to_string(p->GetFlag3());
    }
};

TEST_F(VyTransDocDataTest, ValuesStartEmptyReadBackAndAreGoneAfterReopening)
{
    Builder().AddSpread(2);
    ASSERT_GE(Builder().GetPages().size(), 2u);
    ASSERT_TRUE(Doc());
    EXPECT_EQ(DocValues(), "0 0 0 0 0 0 0 0 0 0 ");
    EXPECT_EQ(PageFlags(0), "000");

    const hs::InterfacePtr<IVyTransDocData> d = Doc();
    // The six numbers all differ, so a getter that reads another number's slot changes the text.
    // The negative one shows that the sign survives.
    d->SetDeleteFileOnClose(true);
    d->SetCloseRequested(true);
    d->SetCeId(11);
    d->SetPrivilegeScopeId(-12);
    d->SetInstPubId(13);
    d->SetValue13(true);
    d->SetRemoveFolderOnClose(true);
    d->SetPreviewResolution(144);
    d->SetPreviewScale(500);
    d->SetPreviewFixedWidth(640);
    EXPECT_EQ(DocValues(), "1 1 11 -12 13 1 1 144 500 640 ");
    d->SetValue13(false);
    EXPECT_FALSE(d->GetValue13());

    // The two pages get opposite patterns. If they shared storage, both would read 111.
    Page(0)->SetFlag1(true);
    Page(0)->SetFlag3(true);
    Page(1)->SetFlag2(true);
    EXPECT_EQ(PageFlags(0), "101");
    EXPECT_EQ(PageFlags(1), "010") << "each page has its own flags";
    EXPECT_EQ(UndoSteps(), 0) << "no undo step";

    SaveCloseReopen();
    EXPECT_EQ(DocValues(), "0 0 0 0 0 0 0 0 0 0 ");
    EXPECT_EQ(PageFlags(0), "000");
    EXPECT_EQ(PageFlags(1), "000");
    // The reads above must not mark the reopened document as modified.
    EXPECT_FALSE(DataBase()->IsModified());
}

} // namespace trans_data_test
