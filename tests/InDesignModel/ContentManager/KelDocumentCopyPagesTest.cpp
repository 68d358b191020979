// Duplicating pages of another open document into a document, and applying a page's tag
// replacements, with the model's utilities on the session workspace.

#include "PageCopyTestSupport.h"

#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/SCErrorTypes.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommandHistory.h"
#include "host/database/Dump.h"
#include "host/framework/CObserver.h"
#include "host/journal/Faults.h"
#include "host/layout/LayoutIDs.h"
#include "host/notify/ISubject.h"
#include "host/runtime/Host.h"
#include "host/session/ISession.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TextBuilder.h"
#include "host/text/ITextModel.h"
#include "soap/Commands/SDApplyDocPage.h"
#include "soap/SoapWire.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace copy_pages_test {
namespace {

using doc_from_server_test::SoapFailure;

constexpr hs::PMIID kDocObserverIID{0xC1A2E};
constexpr hs::PMIID kCopyWatcherIID{0x7F104801};

// Notes, when the duplicate command starts (also when the host then refuses it; the command
// reports to the source document) and when the duplicate adds its items, whether the model's
// observer of the target document was enabled and the session's merging flag set.
class CopyWatcher final : public hs::CObserver
{
public:
    struct Seen {
        bool seen = false;
        bool observerEnabled = true;
        bool merging = false;
    };

    explicit CopyWatcher(hs::IPMUnknown* boss) : CObserver(boss, kCopyWatcherIID) {}
    void Update(hs::ClassID change, hs::ISubject*, hs::ProtocolID, void*) override
    {
        if (change == hs::kDuplicatePagesCmdBoss && !duplicateStarts.seen)
            Note(duplicateStarts);
        else if (change == hs::kItemsAddedCmdBoss && !itemsAdded.seen)
            Note(itemsAdded);
    }
    void Note(Seen& seen)
    {
        seen.seen = true;
        const hs::UIDRef document = target.GetDataBase() != nullptr ? target : hs::GetUIDRef(this);
        seen.observerEnabled = hs::InterfacePtr<hs::IObserver>(document, kDocObserverIID)->IsEnabled() != hs::kFalse;
        const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils());
        seen.merging = utils && utils->IsMerging();
    }
    // The document whose observer is noted; this watcher's own when null.
    hs::UIDRef target;
    Seen duplicateStarts;
    Seen itemsAdded;
};

// A target document of one page (server page id 5) and a source document of three pages (ids 11,
// 12, 13), a graphic frame on each source page carrying EI 40 + the page's number and a tag name.
class CopyPagesTest : public page_copy_test::TwoDocumentsTest
{
protected:
    void SetUp() override
    {
        TwoDocumentsTest::SetUp();
        hs::InstallAddIn(hs::kDocBoss, kCopyWatcherIID, [](hs::IPMUnknown* boss) { return new CopyWatcher(boss); });
        MakeDocuments(1, 3);
        TargetPage(0).SetPageId(5);
        const std::vector<hs::UID> spreads = source_->GetSpreads();
        for (std::size_t i = 0; i < spreads.size(); ++i) {
            KelPage page = SourcePage(i);
            page.SetPageId(11 + static_cast<int>(i));
            sourcePages_.push_back(page);
            KelPageItem frame(hs::UIDRef(source_->GetDataBase(), source_->AddFrame(spreads[i], {20, 20, 120, 120})));
            frame.SetEiId(41 + static_cast<int>(i));
            frame.SetTagName(L"tag" + std::to_wstring(i + 1));
        }
    }

    // The model's document observer of the target, bound on every document.
    hs::InterfacePtr<hs::IObserver> Observer() const
    {
        hs::InterfacePtr<hs::IObserver> observer(target_->GetDocument(), kDocObserverIID);
        EXPECT_TRUE(observer);
        return observer;
    }

    // The watcher of the document's command reports, noting the target's observer.
    CopyWatcher& Watch(const hs::DocBuilder& document) const
    {
        const hs::InterfacePtr<hs::IObserver> watcher(document.GetDocument(), kCopyWatcherIID);
        hs::InterfacePtr<hs::ISubject>(document.GetDocument(), hs::IID_ISUBJECT)
            ->AttachObserver(watcher, hs::IID_ICOMMANDMGR, kCopyWatcherIID);
        auto& typed = static_cast<CopyWatcher&>(*watcher.get());
        typed.target = target_->GetDocument();
        return typed;
    }

    std::vector<KelPage> sourcePages_;
};

TEST_F(CopyPagesTest, TwoPagesArriveInOrderWithTheirFramesAndUndoAsOne)
{
    const std::string before = hs::Dump(*target_->GetDataBase());
    CopyWatcher& watcher = Watch(*target_);

    std::vector<KelPage> copies;
    hs::ICommandSequence* sequence = hs::CmdUtils::BeginCommandSequence();
    document_.CopyPages(copies, {sourcePages_[2], sourcePages_[0]});
    hs::CmdUtils::EndCommandSequence(sequence);

    ASSERT_EQ(copies.size(), 2u);
    std::vector<KelPage> pages;
    document_.GetPages(pages);
    ASSERT_EQ(pages.size(), 3u);
    const std::vector<std::pair<int, std::wstring>> expected = {{13, L"tag3"}, {11, L"tag1"}};
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copies[i].GetUIDRef(), pages[i + 1].GetUIDRef()) << "the host's order, after the page there was";
        EXPECT_EQ(copies[i].GetPageId(), expected[i].first) << "the page's record came along";
        std::vector<KelPageItem> items;
        copies[i].GetItems(items, false, false, true, false);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].GetStoredEiId(), expected[i].first + 30);
        EXPECT_EQ(items[0].GetTagName(), expected[i].second);
    }
    EXPECT_TRUE(watcher.itemsAdded.seen);
    EXPECT_FALSE(watcher.itemsAdded.observerEnabled) << "the observer was off while the pages arrived";
    EXPECT_TRUE(watcher.itemsAdded.merging) << "and the merging flag set";
    EXPECT_TRUE(Observer()->IsEnabled()) << "and on again afterwards";
    EXPECT_FALSE(utils_->IsMerging());

    const hs::InterfacePtr<hs::IPMUnknown> processor(hs::GetExecutionContextSession()->QueryCommandProcessor());
    const hs::InterfacePtr<hs::ICommandHistory> history(processor.get(), hs::IID_ICOMMANDHISTORY);
    ASSERT_TRUE(history);
    EXPECT_EQ(history->GetUndoStepCount(target_->GetDataBase()), 1);
    history->Undo(target_->GetDataBase());
    EXPECT_EQ(hs::Dump(*target_->GetDataBase()), before);
}

// The observer's and the merging flag's former values come back, also when the host refuses the
// duplicate (the refusal stays pending for the caller's command sequence).
TEST_F(CopyPagesTest, ObserverAndMergingFlagComeBackAlsoAfterARefusal)
{
    struct Row {
        const char* name;
        bool refuse;
        bool observerEnabled;
        bool merging;
        std::size_t copies;
    };
    CopyWatcher& watcher = Watch(*source_);
    for (const Row& row : {Row{"copied", false, true, false, 1}, Row{"refused", true, true, false, 0},
                           Row{"refused while already quiet", true, false, true, 0}}) {
        SCOPED_TRACE(row.name);
        if (row.refuse)
            hs::Host::Get()->GetFaults().FailCommandClass(hs::kDuplicatePagesCmdBoss);
        Observer()->SetEnabled(row.observerEnabled);
        utils_->SetMerging(row.merging);
        watcher.duplicateStarts = {};
        std::vector<KelPage> copies{KelPage()};

        document_.CopyPages(copies, {sourcePages_[1]});

        EXPECT_EQ(copies.size(), row.copies);
        ASSERT_TRUE(watcher.duplicateStarts.seen);
        EXPECT_FALSE(watcher.duplicateStarts.observerEnabled) << "the observer was off when the duplicate started";
        EXPECT_TRUE(watcher.duplicateStarts.merging);
        EXPECT_EQ(Observer()->IsEnabled() != hs::kFalse, row.observerEnabled);
        EXPECT_EQ(utils_->IsMerging(), row.merging);
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
    }
    std::vector<KelPage> none;
    document_.CopyPages(none, {});
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(document_.DuplicatePages({}).empty());
}

// The record of a page: its server page id and the tag rows (word, replacement).
class TagRecord
{
public:
    explicit TagRecord(int pageId) : row_(soap_new_vys__array(nullptr))
    {
        row_->Resize(SDApplyDocPage::kFieldCount);
        row_->SetInt(0, pageId);
    }
    ~TagRecord() { delete row_; }
    TagRecord(const TagRecord&) = delete;
    TagRecord& operator=(const TagRecord&) = delete;

    TagRecord& AddTag(const std::wstring& tag, const std::wstring& text)
    {
        vys__array element;
        element.Resize(2);
        element.SetString(0, tag);
        element.SetString(1, text);
        vys__array* list = row_->GetOrCreateArray(3);
        const int at = list->__sizeitem;
        list->Resize(at + 1);
        list->SetArray(at, &element);
        return *this;
    }
    SDApplyDocPage Get() const { return SDApplyDocPage(row_); }

private:
    vys__array* row_;
};

TEST_F(CopyPagesTest, ReplaceTagsFindsThePageByItsServerIdOrThrows)
{
    hs::TextBuilder text(*target_);
    const hs::UID frame =
        text.AddTextFrame(target_->GetSpreads().front(), {60, 60, 400, 100}, text.AddStory("Hi [NAME]"));
    KelPageItem(hs::UIDRef(target_->GetDataBase(), frame)).SetReplaceTags(true);
    TagRecord known(5);
    known.AddTag(L"[NAME]", L"Ann");

    document_.ReplaceTags(known.Get());

    const hs::InterfacePtr<hs::ITextModel> model = text.Model(text.StoryOf(frame));
    EXPECT_EQ(hs::PMString(model->GetText(0, model->GetStoryTextEnd()).GetUTF16()).GetUTF8String(), "Hi Ann");

    TagRecord unknown(6);
    unknown.AddTag(L"Ann", L"Bea");
    EXPECT_EQ(SoapFailure([&] { document_.ReplaceTags(unknown.Get()); }),
              (std::pair<int, std::string>{ERR_ERROR_INTERNO, "Page not found"}));
    EXPECT_EQ(hs::PMString(model->GetText(0, model->GetStoryTextEnd()).GetUTF16()).GetUTF8String(), "Hi Ann");
}

}  // namespace
}  // namespace copy_pages_test
