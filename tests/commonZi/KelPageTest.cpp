// The system's page operations of importing a server page: the advert grid, template frames with
// the document observer held off, and tag words in flagged frames.

#include "commonZi/KelPage.h"

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "KelTestBlobs.h"
#include "TestTemporaryHome.h"
#include "common/VyLogger.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "host/framework/CObserver.h"
#include "host/layout/IMargins.h"
#include "host/layout/utils/ILayerUtils.h"
#include "host/layout/ISpreadLayer.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/layout/LayoutIDs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "session/ZelLoginData.h"
#include "soap/Commands/SDApplyDocPage.h"
#include "soap/SoapWire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Runs the page operations against a simulated host and reads the results back from the document's
// items, text and log. The fixtures build a document, bind two observer add-ins to it and describe
// the server's page in a PageRecord, whose Get() goes to PlaceAds or ReplaceTags. The template
// tests add a second document as the source of the copies. The list of recorded state changes
// shows how the calls nest: the replacement turns the document observer off, the copy inside it
// does so again, and both give back the state they found.
constexpr hs::PMIID kDocObserverIID{0xC1A2E};
constexpr hs::PMIID kPasteWatcherIID{0x7F590B01};

// The model's document observer as far as the page operations use it: its enabled state, each
// change of which it records. With throwWhenDisabledAgain, a second disabling (the copy's own,
// inside the template replacement) throws after it is recorded: work that fails half-way.
class RecordingDocObserver final : public hs::CObserver
{
public:
    explicit RecordingDocObserver(hs::IPMUnknown* boss) : CObserver(boss, kDocObserverIID) {}
    void SetEnabled(hs::bool16 enabled) override
    {
        // The old state has to be read before the base call overwrites it. Only a disabling that
        // finds the observer already off counts as the second one, so a first disabling and a
        // re-enabling get through.
        const bool again = enabled == hs::kFalse && !IsEnabled();
        CObserver::SetEnabled(enabled);
        // Recorded even if the state stays the same, and ahead of the throw, so a refused second
        // disabling is in the list too: {false, false}, to which the restoring call then adds
        // true.
        changes.push_back(enabled != hs::kFalse);
        if (again && throwWhenDisabledAgain)
            throw std::runtime_error("refused by the test");
    }
    std::vector<bool> changes;
    bool throwWhenDisabledAgain = false;
};

// Watches the document's commands: notes whether the document observer was enabled when the paste
// added its items.
class PasteWatcher final : public hs::CObserver
{
public:
    explicit PasteWatcher(hs::IPMUnknown* boss) : CObserver(boss, kPasteWatcherIID) {}
    void Update(hs::ClassID change, hs::ISubject*, hs::ProtocolID, void*) override
    {
        // Only the first notice of added items counts; later ones must not overwrite the state
        // noted at the paste under test.
        if (change != hs::kItemsAddedCmdBoss || seen)
            return;
        seen = true;
        // Both add-ins are bound to the document boss, so this object's own UIDRef also leads to
        // the document observer.
        observerEnabledAtPaste =
            hs::InterfacePtr<hs::IObserver>(hs::GetUIDRef(this), kDocObserverIID)->IsEnabled() != hs::kFalse;
    }
    bool seen = false;
    // Starts as true so that a paste that goes unnoticed fails the check for false instead of
    // passing it.
    bool observerEnabledAtPaste = true;
};

// A heap record of the server's page: grid and adverts (id, column, row, columns, rows,
// registration, virtual path id) and tag rows.
struct Advert {
    int id;
    // Column and row count from 0; columns and rows further down are the extent in grid modules,
    // and gutters inside that extent belong to the frame.
    int column;
    int row;
    int columns;
    int rows;
};

// Owns the row it fills, which is why it can't be copied: two records would delete the same row.
// The slot numbers must agree with those SDApplyDocPage reads.
class PageRecord
{
public:
    PageRecord(int columns, int rows, int columnGutter, int rowGutter) : row_(soap_new_vys__array(nullptr))
    {
        row_->Resize(SDApplyDocPage::kFieldCount);
        // The slots don't follow the parameter order: rows sit before columns (7, 8) and the row
        // gutter before the column gutter (9, 10).
        row_->SetInt(8, columns);
        row_->SetInt(7, rows);
        row_->SetInt(10, columnGutter);
        row_->SetInt(9, rowGutter);
    }
    ~PageRecord() { delete row_; }
    PageRecord(const PageRecord&) = delete;
    PageRecord& operator=(const PageRecord&) = delete;

    PageRecord& Add(const Advert& ad)
    {
        vys__array element;
        element.Resize(7);
        // The first pair gives the list its element type; the plain braces after it convert to
        // that type.
        for (const auto& [index, value] : {std::pair{0, ad.id}, {1, ad.column}, {2, ad.row}, {3, ad.columns}, {4, ad.rows}})
            element.SetInt(index, value);
        element.SetString(5, L"");
        element.SetInt(6, 0);
        Append(4, element);
        return *this;
    }
    PageRecord& AddTag(const std::wstring& tag, const std::wstring& text)
    {
        vys__array element;
        element.Resize(2);
        element.SetString(0, tag);
        element.SetString(1, text);
        Append(3, element);
        return *this;
    }
    SDApplyDocPage Get() const { return SDApplyDocPage(row_); }

private:
    void Append(int index, vys__array& element)
    {
        vys__array* list = row_->GetOrCreateArray(index);
        // The size before growing is the index of the new last element, so rows keep the order of
        // the Add calls. That order matters for repeated adverts and tags.
        const int at = list->__sizeitem;
        list->Resize(at + 1);
        list->SetArray(at, &element);
    }

    vys__array* row_;
};

class KelPageTest : public ::testing::Test
{
protected:
    // The fakes are in place before the login data attaches, and the add-ins are bound before a
    // test asks the document for its observers.
    KelPageTest() : text_(builder_)
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ZelLoginData::GetInstance().Attach();
        hs::InstallAddIn(hs::kDocBoss, kDocObserverIID, [](hs::IPMUnknown* boss) { return new RecordingDocObserver(boss); });
        hs::InstallAddIn(hs::kDocBoss, kPasteWatcherIID, [](hs::IPMUnknown* boss) { return new PasteWatcher(boss); });
        // Leaves a margin box of 500 x 700 at (50, 50) on the 600 x 800 page, the base of the
        // expected numbers in the grid tests.
        hs::InterfacePtr<hs::IMargins>(Page().GetUIDRef(), hs::IID_IMARGINS)->SetMargins(50, 50, 50, 50);
        document_ = KelDocument(builder_.GetDocument());
    }
    // This body runs before the members are destroyed, so the login data lets go while the host
    // and its fake still exist.
    ~KelPageTest() override { ZelLoginData::GetInstance().Detach(); }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    // Makes a fresh page object per call; what tests set through one, such as the page id, is seen
    // through the next because both refer to the same page.
    KelPage Page() const { return KelPage(Ref(builder_.GetPages().front())); }
    hs::UID Spread() const { return builder_.GetSpreads().front(); }
    KelPageItem Frame(const hs::PMRect& bounds, hs::UID layer = hs::kInvalidUID)
    {
        return KelPageItem(Ref(builder_.AddFrame(Spread(), bounds, 0, layer)));
    }
    std::vector<KelPageItem> TopLevelItems() const
    {
        std::vector<KelPageItem> items;
        Page().GetItems(items, false, false, true, false);
        return items;
    }
    static RecordingDocObserver& Observer(const hs::UIDRef& document)
    {
        const hs::InterfacePtr<hs::IObserver> observer(document, kDocObserverIID);
        // The cast holds only because the constructor bound a RecordingDocObserver to this
        // interface; another implementation there would make it undefined behaviour.
        return static_cast<RecordingDocObserver&>(*observer.get());
    }
    static PasteWatcher& WatchPastes(const hs::UIDRef& document)
    {
        const hs::InterfacePtr<hs::IObserver> watcher(document, kPasteWatcherIID);
        // Without this attachment the watcher exists but gets no command notices, and seen stays
        // false.
        hs::InterfacePtr<hs::ISubject>(document, hs::IID_ISUBJECT)
            ->AttachObserver(watcher, hs::IID_ICOMMANDMGR, kPasteWatcherIID);
        return static_cast<PasteWatcher&>(*watcher.get());
    }

    // Declaration order is construction order: the host must run before the builder makes a
    // document in it, and the text builder takes the finished document builder.
    hs::TestHost host_;
    hs::DocBuilder builder_{{600, 800, false, 1}};
    hs::TextBuilder text_;
    FakeLoginData* login_ = nullptr;
    KelDocument document_;
};

// Bounds relative to the page's margin origin (margins of 50).
std::vector<double> FromMargin(const KelPageItem& item)
{
    double left = 0, top = 0, width = 0, height = 0;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be used
    // in a function that returns one.
    EXPECT_TRUE(item.GetBounds(left, top, width, height));
    return {left - 50, top - 50, width, height};
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // Stops here on a size mismatch, as the loop would otherwise index past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    // The expected values are written with four decimals, so rounding alone can put them off by
    // 0.00005, within the tolerance.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4) << "value " << i;
}

TEST_F(KelPageTest, TheAdvertGridFollowsTheRecordsColumnsRowsAndGutters)
{
    // Gutters are in thousandths of a millimetre: 4000 is 4 mm or 11.3386 points. A column is (500
    // - 3 x 11.3386) / 4 = 116.4961 wide and a row (700 - 7 x 11.3386) / 8 = 77.5787 high.
    PageRecord record(4, 8, 4000, 4000);
    record.Add({1, 1, 2, 2, 3});
    Page().PlaceAds(record.Get());

    const std::vector<KelPageItem> items = TopLevelItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].GetType(), 1);
    EXPECT_EQ(items[0].GetId(), 1);
    // Left is 116.4961 + 11.3386 = 127.8346 and top 2 x (77.5787 + 11.3386) = 177.8346. The width
    // takes two columns and one gutter, 244.3307; the height three rows and two gutters, 255.4134.
    ExpectNear(FromMargin(items[0]), {127.8346, 177.8346, 244.3307, 255.4134});
}

TEST_F(KelPageTest, ExistingAdvertFramesAreMovedNewOnesColouredAndUnlistedOnesDeleted)
{
    login_->SetAdFrameColour(0xAA0000);
    KelPageItem kept = Frame({300, 300, 320, 320});
    kept.SetType(1);
    kept.SetId(7);
    // Differs from the login's advert colour, so recolouring this frame would show as a changed
    // swatch.
    kept.SetFillColor(0x00FF00);
    const hs::UID keptSwatch = kept.GetFillSwatchUID();
    KelPageItem twice = Frame({300, 400, 320, 420});
    twice.SetType(1);
    twice.SetId(8);
    KelPageItem unlisted = Frame({300, 500, 320, 520});
    unlisted.SetType(1);
    unlisted.SetId(9);
    // Has the id of a listed advert but not type 1, so it must be neither moved nor deleted.
    KelPageItem other = Frame({100, 600, 120, 620});
    other.SetId(7);

    // 2 columns and 2 rows without gutters over the 500 x 700 margin box: modules of 250 x 350.
    PageRecord record(2, 2, 0, 0);
    // Advert 8 is listed twice but has one frame: its first row takes that frame, its second needs
    // a new one.
    record.Add({7, 0, 0, 1, 1}).Add({8, 1, 0, 1, 1}).Add({8, 0, 1, 1, 1}).Add({10, 1, 1, 1, 1});
    Page().PlaceAds(record.Get());

    ExpectNear(FromMargin(kept), {0, 0, 250, 350});
    EXPECT_EQ(kept.GetFillSwatchUID(), keptSwatch) << "an existing frame keeps its colour";
    ExpectNear(FromMargin(twice), {250, 0, 250, 350});
    const std::vector<KelPageItem> items = TopLevelItems();
    EXPECT_TRUE(std::none_of(items.begin(), items.end(), [&](const KelPageItem& item) { return item.IsSame(unlisted); }));
    std::vector<KelPageItem> made;
    for (const KelPageItem& item : items) {
        if (!item.IsSame(kept) && !item.IsSame(twice) && !item.IsSame(other))
            made.push_back(item);
    }
    ASSERT_EQ(made.size(), 2u) << "the second row of advert 8 and advert 10; advert 9 deleted";
    // Sorted by id so that the checks don't depend on the order in which the page returns its
    // items.
    std::sort(made.begin(), made.end(), [](const KelPageItem& a, const KelPageItem& b) { return a.GetId() < b.GetId(); });
    EXPECT_EQ(made[0].GetId(), 8);
    ExpectNear(FromMargin(made[0]), {0, 350, 250, 350});
    EXPECT_EQ(made[1].GetId(), 10);
    ExpectNear(FromMargin(made[1]), {250, 350, 250, 350});
    for (const KelPageItem& item : made) {
        EXPECT_EQ(item.GetType(), 1);
        EXPECT_NE(item.GetFillSwatchUID(), hs::kInvalidUID) << "coloured";
        EXPECT_NE(item.GetFillSwatchUID(), keptSwatch);
    }
    ExpectNear(FromMargin(other), {50, 550, 20, 20});
}

TEST_F(KelPageTest, AGridWithoutColumnsOrRowsIsRefusedWithOneErrorLine)
{
    TestTemporaryHome logs;
    VyLogger::GetInstance().SetFolder(logs.Path());
    VyLogger::GetInstance().SetName("page");
    KelPageItem existing = Frame({300, 300, 320, 320});
    existing.SetType(1);
    existing.SetId(3);
    Page().SetPageId(71);
    // Zero in either direction and a negative count are tried; 0 columns would also be a division
    // by zero when working out the module width.
    for (const auto& [columns, rows] : {std::pair{0, 8}, {4, 0}, {-2, 8}}) {
        PageRecord record(columns, rows, 0, 0);
        record.Add({4, 0, 0, 1, 1});
        Page().PlaceAds(record.Get());
    }
    ASSERT_EQ(TopLevelItems().size(), 1u) << "nothing made or deleted";
    // The count alone can't prove a refusal: placing this record would delete advert 3 and make
    // advert 4, again one item. The unchanged bounds show that it is still the old frame.
    ExpectNear(FromMargin(existing), {250, 250, 20, 20});
    std::string log;
    // Reads whatever files the logger made in the folder, so the test doesn't depend on how they
    // are named.
    for (const auto& entry : std::filesystem::directory_iterator(logs.Path()))
        log += TestTemporaryHome::ReadFile(entry.path());
    EXPECT_NE(log.find("page 71: advert grid of 0 columns and 8 rows refused"), std::string::npos) << log;
    EXPECT_NE(log.find("page 71: advert grid of -2 columns and 8 rows refused"), std::string::npos) << log;
    std::size_t lines = 0;
    for (std::size_t at = log.find("refused"); at != std::string::npos; at = log.find("refused", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u) << log;
    EXPECT_NE(log.find("[ERROR]"), std::string::npos) << log;
}

TEST_F(KelPageTest, TagWordsAreReplacedOnlyInFlaggedFramesAndALaterRowWins)
{
    const hs::UID flagged = text_.AddTextFrame(Spread(), {60, 60, 400, 100}, text_.AddStory("Hi [NAME] of [CITY]"));
    const hs::UID plain = text_.AddTextFrame(Spread(), {60, 200, 400, 240}, text_.AddStory("Hi [NAME]"));
    KelPageItem(Ref(flagged)).SetReplaceTags(true);
    PageRecord record(1, 1, 0, 0);
    // The third row repeats [NAME]. Its text must win over "Ann", and both different tags must be
    // replaced in the same story.
    record.AddTag(L"[NAME]", L"Ann").AddTag(L"[CITY]", L"Rome").AddTag(L"[NAME]", L"Bea");
    Page().ReplaceTags(record.Get());

    const auto storyText = [this](hs::UID frame) {
        // The range stops at the story's text end, so the expected strings carry no closing
        // paragraph mark.
        const hs::InterfacePtr<hs::ITextModel> model = text_.Model(text_.StoryOf(frame));
        return hs::PMString(model->GetText(0, model->GetStoryTextEnd()).GetUTF16()).GetUTF8String();
    };
    EXPECT_EQ(storyText(flagged), "Hi Bea of Rome");
    EXPECT_EQ(storyText(plain), "Hi [NAME]");
}

// The template page lies in a template document with the layers "Ads" and "Notes"; this page's
// document has "Ads" too.
class TemplateTest : public KelPageTest
{
protected:
    TemplateTest()
    {
        ads_ = builder_.AddLayer("Ads");
        const hs::UID templateAds = template_.AddLayer("Ads");
        const hs::UID spread = template_.GetSpreads().front();
        first_ = KelPageItem(hs::UIDRef(template_.GetDataBase(), template_.AddFrame(spread, {100, 100, 200, 150}, 0, templateAds)));
        second_ = KelPageItem(hs::UIDRef(template_.GetDataBase(), template_.AddFrame(spread, {100, 300, 200, 350})));
        // Not marked as template, so it must stay behind; a third copy would break the count.
        template_.AddFrame(spread, {300, 300, 400, 350});
        for (KelPageItem* item : {&first_, &second_}) {
            item->SetTemplate(true);
            // Both get the same id, so copies that kept it would be duplicates; the expected new
            // ids are 2 and 3.
            item->SetBoxId(50);
        }

        oldTemplate_ = Frame({100, 500, 200, 550});
        oldTemplate_.SetTemplate(true);
        own_ = Frame({300, 500, 400, 550});
        // Uses up id 1 in this document, so that numbering has to continue from there and not
        // start afresh.
        document_.NextBoxId();
    }

    KelPage TemplatePage() const { return KelPage(hs::UIDRef(template_.GetDataBase(), template_.GetPages().front())); }
    std::vector<KelPageItem> Copies() const
    {
        std::vector<KelPageItem> copies;
        for (const KelPageItem& item : TopLevelItems()) {
            // Leaves out only the page's own frame, so an old template frame that wasn't deleted
            // would be counted as well.
            if (!item.IsSame(own_))
                copies.push_back(item);
        }
        return copies;
    }
    static hs::UID DocLayerOf(const KelPageItem& item)
    {
        hs::InterfacePtr<hs::ILayerUtils> utils(hs::UtilsBoss::QueryUtils<hs::ILayerUtils>());
        hs::InterfacePtr<hs::ISpreadLayer> layer(utils->QueryLayerOf(item.GetUIDRef()));
        // Goes from the spread's layer to the document layer, as that is the id AddLayer and
        // GetLayers give to compare with.
        return layer ? layer->GetDocLayerUID() : hs::kInvalidUID;
    }

    hs::DocBuilder template_{{600, 800, false, 1}};
    hs::UID ads_ = hs::kInvalidUID;
    KelPageItem first_;
    KelPageItem second_;
    KelPageItem oldTemplate_;
    KelPageItem own_;
};

TEST_F(TemplateTest, TemplateFramesAreReplacedByCopiesWithNewBoxIdsOnTheLayersOfTheirNames)
{
    // Attached once the setup's frames exist, because the watcher keeps only the first addition it
    // sees.
    PasteWatcher& watcher = WatchPastes(builder_.GetDocument());
    Page().ReplaceTemplateItems(TemplatePage());

    std::vector<KelPageItem> copies = Copies();
    ASSERT_EQ(copies.size(), 2u) << "the old template frame deleted, the two template frames copied";
    std::sort(copies.begin(), copies.end(), [](const KelPageItem& a, const KelPageItem& b) {
        return FromMargin(a).at(1) < FromMargin(b).at(1);
    });
    EXPECT_EQ(DocLayerOf(copies[0]), ads_);
    EXPECT_EQ(DocLayerOf(copies[1]), builder_.GetLayers().front());
    // Compared as a sum because it isn't fixed which copy gets 2 and which gets 3.
    EXPECT_EQ(copies[0].GetBoxId() + copies[1].GetBoxId(), 2 + 3) << "new ids after the document's last (1)";
    EXPECT_TRUE(copies[0].IsTemplate());
    EXPECT_TRUE(watcher.seen);
    EXPECT_FALSE(watcher.observerEnabledAtPaste);
    EXPECT_EQ(Observer(builder_.GetDocument()).changes, (std::vector<bool>{false, false, false, true}))
        << "held off by the replacement and again by the copy inside it";
}

TEST_F(TemplateTest, TheObserversFormerStateComesBackAlsoWhenItWasOffOrTheWorkThrows)
{
    RecordingDocObserver& observer = Observer(builder_.GetDocument());
    observer.SetEnabled(hs::kFalse);
    observer.changes.clear();
    Page().ReplaceTemplateItems(TemplatePage());
    // The last two entries are the copy's and then the replacement's restoring calls; giving back
    // true here would switch on an observer that was off before.
    EXPECT_EQ(observer.changes, (std::vector<bool>{false, false, false, false}));

    observer.SetEnabled(hs::kTrue);
    observer.changes.clear();
    observer.throwWhenDisabledAgain = true;
    // The second disabling throws inside the copy, so the outer restoring call must also run while
    // the exception leaves the function.
    EXPECT_THROW(Page().ReplaceTemplateItems(TemplatePage()), std::runtime_error);
    EXPECT_EQ(observer.changes, (std::vector<bool>{false, false, true})) << "given back on the way out";
    EXPECT_TRUE(observer.IsEnabled());
}

TEST_F(TemplateTest, ATemplatePageWithoutTemplateFramesOnlyRemoves)
{
    for (KelPageItem* item : {&first_, &second_})
        item->SetTemplate(false);
    Page().ReplaceTemplateItems(TemplatePage());
    EXPECT_TRUE(Copies().empty());
    ASSERT_EQ(TopLevelItems().size(), 1u);
    // One pair only: with nothing to copy, the inner disabling and restoring don't take place.
    EXPECT_EQ(Observer(builder_.GetDocument()).changes, (std::vector<bool>{false, true}));
}

} // namespace
