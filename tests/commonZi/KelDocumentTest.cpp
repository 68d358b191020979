// The system's view of a document: sharing of the record, the per-EI map with its renumbering,
// which setters mark the record for writing, closing, and saving without check-out marks.

#include "commonZi/KelDocument.h"

#include "InDesignModel/Interfaces/IVyPageData.h"
#include "common/ScopedTempFolder.h"
#include "commonZi/KelBoxKey.h"
#include "commonZi/VyZiDocData.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZiPage.h"
#include "host/base/HostConstants.h"
#include "host/base/IDFile.h"
#include "host/blackbox/IBlackBoxData.h"
#include "host/documents/DocumentConstants.h"
#include "host/framework/CPMUnknown.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "testing/model/FakeVyTransDocData.h"
#include "FakeModelUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace kel_document_test
{

// Fixture on the fake model utils, whose docData map is the registry of live document records. The
// tests look there for sharing and reference counts, in the black box for what was stored, and in
// the host's journal for closes. folder_ is declared first, so it outlives the host and the
// documents opened from its files.
class KelDocumentTest : public ::testing::Test
{
protected:
    // The install is checked here and not in a constructor because ASSERT macros return from the
    // function, and a fatal failure in SetUp keeps the test body from running.
    void SetUp() override
    {
        utils_ = InstallWorkspaceFake<FakeModelUtils>();
        ASSERT_NE(utils_, nullptr);
    }

    // A document of two pages written to the file and closed again.
    hs::IDFile WriteDocument(const std::string& name)
    {
        // Uses a builder of its own, so the fixture's builder_ document stays as it is. The
        // written document is closed so that the path can then be opened like an ordinary file.
        hs::DocBuilder builder;
        builder.AddSpread(1);
        const hs::IDFile file(folder_.Path() / name);
        EXPECT_TRUE(builder.WriteFile(file));
        ZiDocument(builder.GetDocument()).Close();
        return file;
    }

    KelDocument OpenDocument(const std::string& name)
    {
        // Checks with EXPECT because a function that returns a value cannot use ASSERT. After a
        // failed open the caller gets a wrapper without a document.
        KelDocument document;
        EXPECT_TRUE(document.Open(WriteDocument(name).GetFullPath(), true));
        return document;
    }

    // The stored record block of the document; empty when there is none.
    std::vector<std::uint8_t> StoredRecord(const hs::UIDRef& document) const
    {
        hs::InterfacePtr<hs::IBlackBoxData> data(document, hs::IID_IBLACKBOXDATA);
        const hs::int32 length = data->GetDataLength(hs::BlackBoxKey(VyZiDocData::kKey));
        // A length of zero or below gives an empty vector, and the read is then skipped.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(length, 0)));
        if (!bytes.empty())
            data->Read(hs::BlackBoxKey(VyZiDocData::kKey), bytes.data(), length);
        return bytes;
    }
    // Replaces the stored record by one byte, so that a later write shows.
    void PlantSentinel(const hs::UIDRef& document) const
    {
        // Writes straight to the black box, past KelDocument, so the live record does not learn of
        // it and is not marked for writing.
        const std::uint8_t sentinel = 0xAB;
        hs::InterfacePtr<hs::IBlackBoxData>(document, hs::IID_IBLACKBOXDATA)
            ->Write(hs::BlackBoxKey(VyZiDocData::kKey), &sentinel, 1);
    }
    bool WrittenSinceSentinel(const hs::UIDRef& document) const
    {
        // Content other than the single sentinel byte counts as written, and so does a block that
        // has been removed.
        return StoredRecord(document) != std::vector<std::uint8_t>{0xAB};
    }

    // The record behind the document, for values KelDocument does not read back.
    const VyDocEiInfo* Entry(const KelDocument& document, int eiId) const
    {
        // Looks the record up in the registry by the document's key. Null means that no wrapper
        // holds a record for this document; otherwise the result is whatever FindEiInfo answers
        // for the id.
        const auto record = utils_->docData.find(VyZiDocData::RegistryKey(document.GetUIDRef()));
        return record == utils_->docData.end() ? nullptr : record->second->FindEiInfo(eiId);
    }

    int Closes() const
    {
        // Counts the journal lines that start with "close "; rfind with position 0 tests only the
        // start of the line. The number grows over the whole test, so callers compare the values
        // before and after an action.
        const std::vector<std::string> lines = host_.GetJournal().Texts("document");
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [](const std::string& line) { return line.rfind("close ", 0) == 0; }));
    }

    ScopedTempFolder folder_;
    // Mutable so that const helpers such as Closes can use the host.
    mutable hs::TestHost host_;
    FakeModelUtils* utils_ = nullptr;
    hs::DocBuilder builder_;
};

TEST_F(KelDocumentTest, WrappersOfOneDocumentShareOneRecord)
{
    KelDocument first(builder_.GetDocument());
    // One wrapper is built from the reference and the other from a ZiDocument; both must find the
    // same registry entry.
    KelDocument second(ZiDocument(builder_.GetDocument()));
    ASSERT_TRUE(first.SetDocumentId(81));
    EXPECT_EQ(second.GetDocumentId(), 81);
    second.SetEiContentCheckout(3, true, true);
    EXPECT_TRUE(first.HasEiInfo(3));
    EXPECT_EQ(utils_->docData.size(), 1u);

    KelDocument copy(first);
    KelDocument assigned;
    assigned = second;
    EXPECT_EQ(copy.GetDocumentId(), 81);
    EXPECT_EQ(assigned.GetDocumentId(), 81);
    // Each of the four wrappers holds one reference, and the registry adds none of its own. The
    // last wrapper to go therefore frees the record.
    EXPECT_EQ(utils_->docData.begin()->second->GetReferenceCount(), 4);
    assigned = KelDocument();
    EXPECT_EQ(utils_->docData.begin()->second->GetReferenceCount(), 3) << "assigning an empty wrapper releases";

    const KelDocument empty;
    // A wrapper without a document refuses setters and answers 0. NextBoxId also gives 0, which a
    // real document does not hand out first, since its counter starts at 1.
    KelDocument copyOfEmpty(empty);
    EXPECT_FALSE(copyOfEmpty.SetDocumentId(5));
    EXPECT_EQ(copyOfEmpty.GetDocumentId(), 0);
    EXPECT_EQ(copyOfEmpty.NextBoxId(), 0);
    EXPECT_EQ(utils_->docData.size(), 1u) << "no record for the empty reference";
}

TEST_F(KelDocumentTest, LastIdAndEiValueWithAndWithoutARecord)
{
    KelDocument document(builder_.GetDocument());
    EXPECT_EQ(document.NextBoxId(), 1);
    EXPECT_EQ(document.NextBoxId(), 2);
    // Both counters live in the same record, so 40 would show up in GetLastId if the two were
    // mixed up.
    document.SetLastTextFlowId(40);
    document.SetEiInfo(3, 0, 17, true, false);
    EXPECT_EQ(document.GetLastId(), 2) << "the box counter, not the text-flow counter";
    EXPECT_EQ(document.GetEiValue(3), 17);
    EXPECT_EQ(document.GetEiValue(4), 0);

    const KelDocument none;
    EXPECT_EQ(none.GetLastId(), 0);
    EXPECT_EQ(none.GetEiValue(3), 0);
}

TEST_F(KelDocumentTest, FailedOpenOrActiveDocumentLeavesNoRecord)
{
    KelDocument document = OpenDocument("a.hsd");
    ASSERT_TRUE(document.SetDocumentId(9));
    const hs::UIDRef before = document.GetUIDRef();

    // A failed open keeps the old reference but lets go of the record, so the wrapper still names
    // its document while getters answer 0 and setters return false.
    EXPECT_FALSE(document.Open((folder_.Path() / "missing.hsd").wstring(), true));
    EXPECT_EQ(document.GetUIDRef(), before);
    EXPECT_EQ(document.GetDocumentId(), 0);
    EXPECT_FALSE(document.SetDocumentId(9));

    KelDocument front;
    ASSERT_TRUE(front.UseActiveDocument());
    EXPECT_EQ(front.GetUIDRef(), before);
    EXPECT_EQ(front.GetDocumentId(), 9) << "the other wrapper's record was the shared one";
    front.Close();
    // With the builder's document closed as well, no active document is left for the next call to
    // find.
    ZiDocument(builder_.GetDocument()).Close();
    EXPECT_FALSE(front.UseActiveDocument());
    EXPECT_EQ(front.GetUIDRef(), hs::UIDRef()) << "reference unchanged";
    EXPECT_FALSE(front.SetDocumentId(9));
}

TEST_F(KelDocumentTest, ResetGivesAnEmptyRecordOnlyWithoutAnotherHolder)
{
    {
        KelDocument document(builder_.GetDocument());
        document.SetDocumentId(12);
        document.SaveDocData();
        // A second holder of the record. The reset removes the stored block but cannot replace a
        // record that is in use elsewhere, so the id 12 stays readable through both wrappers.
        KelDocument holder(document);
        document.ResetDocData();
        EXPECT_EQ(document.GetDocumentId(), 12) << "the other holder keeps the record";
        EXPECT_TRUE(StoredRecord(builder_.GetDocument()).empty());
    }
    // Both wrappers of the inner block are gone here, so this one has to load the record anew. It
    // reads 0 because the block was removed and releasing the old record did not write it back.
    KelDocument document(builder_.GetDocument());
    EXPECT_EQ(document.GetDocumentId(), 0) << "the removed record was not stored again";
    document.SetDocumentId(13);
    // With no other holder the reset swaps in an empty record, and the id is 0 at once.
    document.ResetDocData();
    EXPECT_EQ(document.GetDocumentId(), 0);
}

// The model's page blob, kept in memory.
class TestPageBlob final : public hs::CPMUnknown<IVyPageData>
{
public:
    explicit TestPageBlob(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
    // Replaces the whole blob with a copy of the bytes, so the caller keeps its buffer. A negative
    // length counts as zero and empties the blob.
    void SetData(const void* bytes, hs::int32 length) override
    {
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        blob_.assign(first, first + std::max(length, 0));
    }
    // Copies at most capacity bytes and returns the number copied. A blob longer than the buffer
    // is cut short, and a negative capacity copies nothing.
    hs::int32 GetData(void* destination, hs::int32 capacity) const override
    {
        const auto count = std::min<std::size_t>(blob_.size(), static_cast<std::size_t>(std::max(capacity, 0)));
        std::copy_n(blob_.begin(), count, static_cast<std::uint8_t*>(destination));
        return static_cast<hs::int32>(count);
    }

private:
    std::vector<std::uint8_t> blob_;
};

TEST_F(KelDocumentTest, ResetAllSystemDataRemovesThePageRecordsAndWritesNothing)
{
    // Page records need a blob on the page boss, so the add-in is installed before the pages are
    // fetched and written to.
    ASSERT_TRUE(hs::InstallAddIn(hs::kPageBoss, IVyPageData::kDefaultIID,
                                 [](hs::IPMUnknown* boss) { return new TestPageBlob(boss); }));
    KelDocument document(builder_.GetDocument());
    document.SetDocumentId(12);
    document.SaveDocData();
    std::vector<ZiPage> pages;
    document.GetPages(pages);
    ASSERT_FALSE(pages.empty());
    VyZiPageData(pages.front()).SetPageId(77);
    // Proves that the id really reached the blob; otherwise the 0 after the reset would say
    // nothing. Each VyZiPageData here is a new object, so the value must come from the page and
    // not from a cached copy.
    ASSERT_EQ(VyZiPageData(pages.front()).GetPageId(), 77);

    document.ResetAllSystemData();
    EXPECT_EQ(document.GetDocumentId(), 0);
    EXPECT_EQ(VyZiPageData(pages.front()).GetPageId(), 0);
    // The block saved above is gone, and the reset did not put an empty record in its place.
    EXPECT_TRUE(StoredRecord(builder_.GetDocument()).empty());
}

TEST_F(KelDocumentTest, ExtraIdLookupsAndRenumbering)
{
    KelDocument document(builder_.GetDocument());
    EXPECT_EQ(document.GetExtraEiId(0), 0);
    EXPECT_EQ(document.GetEiIdFromExtraId(0), 0);
    EXPECT_EQ(document.GetExtraEiId(8), 8) << "an id without entry answers itself";
    EXPECT_EQ(document.GetEiIdFromExtraId(8), 8);

    document.SetEiContentCheckout(2, true, true);
    // The entry now exists, so its own extra id 0 is the answer and the fallback to the id itself
    // no longer applies.
    EXPECT_EQ(document.GetExtraEiId(2), 0) << "a new entry has extra id 0";
    // Entry 2 does have extra id 0, but 0 means none and is not searched for.
    EXPECT_EQ(document.GetEiIdFromExtraId(0), 0);

    document.SetEiInfo(3, 5, 40, true, false);
    document.SetEiType(3, 4);
    document.SetEiText(3, L"Front");
    // Extra id 5 belongs to entry 3, so that entry moves to key 7 instead of a new one being made.
    // The page, type, text and check-out checked below all have to come along.
    document.SetEiExtraId(7, 5);
    EXPECT_FALSE(document.HasEiInfo(3));
    ASSERT_TRUE(document.HasEiInfo(7));
    EXPECT_EQ(document.GetExtraEiId(7), 5);
    EXPECT_EQ(document.GetEiIdFromExtraId(5), 7);
    EXPECT_EQ(document.GetEiPageId(7), 40);
    EXPECT_EQ(document.GetEiType(7), 4);
    bool content = false;
    EXPECT_TRUE(document.IsEiContentCheckedOut(7, content));
    EXPECT_TRUE(content);
    EXPECT_EQ(Entry(document, 7)->GetName(), L"Front");

    // Entry 2 also has extra id 0. A search for 0 would take it away and rename it to 4, so a
    // separate entry 4 must appear instead.
    document.SetEiExtraId(4, 0);
    EXPECT_TRUE(document.HasEiInfo(2)) << "extra id 0 moves no entry";
    EXPECT_TRUE(document.IsEiCheckedOut(2));
    EXPECT_TRUE(document.HasEiInfo(4));
    EXPECT_EQ(document.GetExtraEiId(4), 0);
    std::set<int> ids;
    document.GetEiIds(ids);
    EXPECT_EQ(ids, (std::set<int>{2, 4, 7}));
}

TEST_F(KelDocumentTest, RenumberingToTheSameEiWritesNothing)
{
    KelDocument document(builder_.GetDocument());
    document.SetEiInfo(3, 5, 0, false, false);
    document.SaveDocData();
    PlantSentinel(builder_.GetDocument());
    // The pair 3 and 5 is already stored, so nothing is renumbered and the record must stay
    // unmarked. The sentinel then survives the second save.
    document.SetEiExtraId(3, 5);
    document.SaveDocData();
    EXPECT_FALSE(WrittenSinceSentinel(builder_.GetDocument()));
    EXPECT_EQ(document.GetExtraEiId(3), 5);
}

// One EI record of the server's document answer, run as the check-out order does.
struct EiRow {
    int id;
    bool state;
    bool layout;
    bool content;
    int pageId;
    int type;
    int extra;
};

// The renumbering comes first: an entry known by its extra id is moved to the new key, and the
// setters after it then fill that entry. Were SetEiInfo run first, it would create a second entry
// under the new id, and the moved one would collide with it.
void SynchroniseEi(KelDocument& document, const EiRow& row)
{
    document.SetEiExtraId(row.id, row.extra);
    document.SetEiInfo(row.id, row.extra, row.pageId, row.content, row.layout);
    document.SetEiLayoutCheckout(row.id, row.state, row.layout);
    document.SetEiContentCheckout(row.id, row.state, row.content);
    document.SetEiType(row.id, row.type);
}

TEST_F(KelDocumentTest, CheckOutSequenceWithExtraIdZeroLeavesOtherEntriesAlone)
{
    KelDocument document(builder_.GetDocument());
    SynchroniseEi(document, {3, true, true, true, 30, 2, 0});
    // Shares extra id 0 with the row above, so a match on 0 would turn entry 3 into entry 4. The
    // state is false but content is true, which separates the state flag from the check-out marks.
    SynchroniseEi(document, {4, false, false, true, 31, 5, 0});
    SynchroniseEi(document, {9, true, true, false, 32, 6, 12});

    bool layout = false;
    bool content = false;
    ASSERT_TRUE(document.IsEiLayoutCheckedOut(3, layout));
    ASSERT_TRUE(document.IsEiContentCheckedOut(3, content));
    EXPECT_TRUE(layout && content) << "entry 3 kept its marks";
    EXPECT_EQ(document.GetEiPageId(3), 30);
    EXPECT_EQ(document.GetEiType(3), 2);
    EXPECT_TRUE(Entry(document, 3)->IsCheckedOut());
    ASSERT_TRUE(document.IsEiLayoutCheckedOut(4, layout));
    EXPECT_FALSE(layout);
    EXPECT_EQ(document.GetEiType(4), 5);
    EXPECT_FALSE(Entry(document, 4)->IsCheckedOut());
    EXPECT_EQ(document.GetEiIdFromExtraId(12), 9);
    // Entry 3 has both marks, 4 only content and 9 only layout, so all three count. The state flag
    // of 4 is false and has no say here.
    EXPECT_EQ(document.CountCheckedOutEis(), 3);

    std::set<int> onPages;
    // With false as the last argument, EIs count whether checked out or not. Entry 9 lies on page
    // 32 and is left out for that reason.
    document.GetEisOnPages({30, 31}, onPages, false);
    EXPECT_EQ(onPages, (std::set<int>{3, 4}));
    // The same EI again, now without the content mark. It stays on page 31 but drops out of the
    // checked-out query that follows.
    SynchroniseEi(document, {4, false, false, false, 31, 5, 0});
    onPages.clear();
    document.GetEisOnPages({30, 31}, onPages, true);
    EXPECT_EQ(onPages, (std::set<int>{3})) << "only checked-out EIs";
    std::set<int> layouts;
    std::set<int> contents;
    document.GetLayoutCheckedOutEis(layouts);
    document.GetContentCheckedOutEis(contents);
    EXPECT_EQ(layouts, (std::set<int>{3, 9}));
    EXPECT_EQ(contents, (std::set<int>{3}));
    EXPECT_FALSE(document.IsEiLayoutCheckedOut(50, layout));
    EXPECT_FALSE(layout);
}

// Each setter applied to a saved record: with the value it holds and with another.
struct MarkRow {
    const char* name;
    std::function<void(KelDocument&)> same;
    std::function<void(KelDocument&)> changed;
    bool sameMarks;
    bool changedMarks;
};

void PrintTo(const MarkRow& row, std::ostream* out)
{
    *out << row.name;
}

class KelDocumentMarkTest : public KelDocumentTest, public ::testing::WithParamInterface<MarkRow>
{
protected:
    // Applies the action to a saved record and answers whether the next SaveDocData wrote.
    bool Writes(const std::function<void(KelDocument&)>& action)
    {
        // The record gets a known value for nearly every setter under test, and the "same" actions
        // repeat exactly these values. A value changed here must be changed in the rows below too.
        KelDocument document(builder_.GetDocument());
        document.SetDocumentId(10);
        document.SetDocType(1);
        document.SetLastTextFlowId(4);
        document.SetVersion(3);
        document.SetDocInfo19(5);
        document.SetDocInfo20(6);
        document.SetStyleFileName(L"styles.hsd");
        document.SetSyncValue(7);
        document.SetBinaryEiLink(1);
        document.SetEiInfo(3, 5, 9, true, true);
        document.SetEiText(3, L"Front");
        document.SetEiType(3, 2);
        // Clears the marks of the preparation. Only then is the sentinel planted, so a write seen
        // after the next save can only come from the action.
        document.SaveDocData();
        PlantSentinel(builder_.GetDocument());
        action(document);
        document.SaveDocData();
        const bool written = WrittenSinceSentinel(builder_.GetDocument());
        // A row runs twice on the same builder document, so the entries and the record are dropped
        // before returning and the second run starts from nothing.
        document.ClearEiInfos();
        document.ResetDocData();
        return written;
    }
};

TEST_P(KelDocumentMarkTest, SaveWritesOnlyWhatTheSetterMarked)
{
    EXPECT_EQ(Writes(GetParam().same), GetParam().sameMarks) << "same value";
    EXPECT_EQ(Writes(GetParam().changed), GetParam().changedMarks) << "new value";
}

// The rows fall into three groups. Setters such as DocumentId and Version compare first and mark
// only a new value; others, such as SyncValue and EiType, mark even when the value is the same;
// ReadOnly marks in neither case. The empty actions of NextBoxId and ClearEiInfos also show that a
// save without a mark writes nothing, and RemoveEiInfo with the unknown id 4 leaves the record
// unmarked.
INSTANTIATE_TEST_SUITE_P(
    Setters, KelDocumentMarkTest,
    ::testing::Values(
        MarkRow{"DocumentId", [](KelDocument& d) { d.SetDocumentId(10); }, [](KelDocument& d) { d.SetDocumentId(11); },
                false, true},
        MarkRow{"DocType", [](KelDocument& d) { d.SetDocType(1); }, [](KelDocument& d) { d.SetDocType(9); }, false, true},
        MarkRow{"NextBoxId", [](KelDocument&) {}, [](KelDocument& d) { d.NextBoxId(); }, false, true},
        MarkRow{"TextFlowId", [](KelDocument& d) { d.SetLastTextFlowId(4); },
                [](KelDocument& d) { d.SetLastTextFlowId(5); }, false, true},
        MarkRow{"Version", [](KelDocument& d) { d.SetVersion(3); }, [](KelDocument& d) { d.SetVersion(4); }, false, true},
        MarkRow{"DocInfo19", [](KelDocument& d) { d.SetDocInfo19(5); }, [](KelDocument& d) { d.SetDocInfo19(1); }, true,
                true},
        MarkRow{"DocInfo20", [](KelDocument& d) { d.SetDocInfo20(6); }, [](KelDocument& d) { d.SetDocInfo20(1); }, true,
                true},
        MarkRow{"StyleFileName", [](KelDocument& d) { d.SetStyleFileName(L"styles.hsd"); },
                [](KelDocument& d) { d.SetStyleFileName(L"other.hsd"); }, true, true},
        MarkRow{"SyncValue", [](KelDocument& d) { d.SetSyncValue(7); }, [](KelDocument& d) { d.SetSyncValue(8); }, true,
                true},
        MarkRow{"BinaryEiLink", [](KelDocument& d) { d.SetBinaryEiLink(1); },
                [](KelDocument& d) { d.SetBinaryEiLink(0); }, true, true},
        MarkRow{"ReadOnly", [](KelDocument& d) { d.SetReadOnly(false); }, [](KelDocument& d) { d.SetReadOnly(true); },
                false, false},
        MarkRow{"EiInfo", [](KelDocument& d) { d.SetEiInfo(3, 5, 9, true, true); },
                [](KelDocument& d) { d.SetEiInfo(3, 5, 10, true, true); }, true, true},
        MarkRow{"EiExtraId", [](KelDocument& d) { d.SetEiExtraId(3, 5); }, [](KelDocument& d) { d.SetEiExtraId(3, 6); },
                false, true},
        MarkRow{"EiText", [](KelDocument& d) { d.SetEiText(3, L"Front"); }, [](KelDocument& d) { d.SetEiText(3, L"B"); },
                true, true},
        MarkRow{"EiContentCheckout", [](KelDocument& d) { d.SetEiContentCheckout(3, false, true); },
                [](KelDocument& d) { d.SetEiContentCheckout(3, false, false); }, true, true},
        MarkRow{"EiLayoutCheckout", [](KelDocument& d) { d.SetEiLayoutCheckout(3, false, true); },
                [](KelDocument& d) { d.SetEiLayoutCheckout(3, false, false); }, true, true},
        MarkRow{"EiType", [](KelDocument& d) { d.SetEiType(3, 2); }, [](KelDocument& d) { d.SetEiType(3, 1); }, true,
                true},
        MarkRow{"RemoveEiInfo", [](KelDocument& d) { d.RemoveEiInfo(4); }, [](KelDocument& d) { d.RemoveEiInfo(3); },
                false, true},
        MarkRow{"ClearEiInfos", [](KelDocument&) {}, [](KelDocument& d) { d.ClearEiInfos(); }, false, true}),
    [](const ::testing::TestParamInfo<MarkRow>& info) { return std::string(info.param.name); });

TEST_F(KelDocumentTest, CloseWritesTheRecordThatTheCloseThenDiscards)
{
    const std::wstring path = WriteDocument("c.hsd").GetFullPath();
    {
        KelDocument document;
        ASSERT_TRUE(document.Open(path, true));
        document.SetDocumentId(5);
        // SaveDocData puts the record into the document, and Save then puts the document into the
        // file. Id 5 passes through both steps.
        document.SaveDocData();
        ASSERT_TRUE(document.Save());
        // Id 6 gets no further than the open document: Close stores the record there, but the file
        // is not saved again, so the reopened document answers 5.
        document.SetDocumentId(6);
        document.Close();
        EXPECT_FALSE(document.IsValid());
        EXPECT_EQ(document.GetDocumentId(), 0);
    }
    // Close released the last reference, so the record has left the registry and the reopened
    // document must read its id from the file.
    EXPECT_TRUE(utils_->docData.empty());
    KelDocument reopened;
    ASSERT_TRUE(reopened.Open(path, true));
    EXPECT_EQ(reopened.GetDocumentId(), 5);
}

TEST_F(KelDocumentTest, SavedFileHoldsNoCheckoutMarksWhileTheOpenDocumentKeepsThem)
{
    const std::wstring path = WriteDocument("s.hsd").GetFullPath();
    const std::filesystem::path copy = folder_.Path() / "copy.hsd";
    {
        KelDocument document;
        ASSERT_TRUE(document.Open(path, true));
        document.SetDocumentId(5);
        // The three EIs cover the cases: 3 has both marks, 4 only content, and 6 has the state
        // flag but neither mark.
        SynchroniseEi(document, {3, true, true, true, 30, 2, 0});
        SynchroniseEi(document, {4, true, false, true, 31, 2, 0});
        SynchroniseEi(document, {6, true, false, false, 31, 2, 0});
        EXPECT_TRUE(document.SaveWithCheckoutMarksCleared());

        // The marks are cleared only for the time of the save. Afterwards the open document must
        // again list 3 for layout and 3 and 4 for content.
        std::set<int> layouts;
        std::set<int> contents;
        document.GetLayoutCheckedOutEis(layouts);
        document.GetContentCheckedOutEis(contents);
        EXPECT_EQ(layouts, (std::set<int>{3}));
        EXPECT_EQ(contents, (std::set<int>{3, 4}));
        // The state flag is not put back together with the marks: it stays false for the EIs that
        // were checked out.
        for (int id : {3, 4})
            EXPECT_FALSE(Entry(document, id)->IsCheckedOut()) << id;
        EXPECT_TRUE(Entry(document, 6)->IsCheckedOut()) << "an EI not checked out keeps its state flag";
        // Copied while the document is still open, so the copy holds what the save wrote and
        // nothing that Close might add.
        std::filesystem::copy_file(path, copy);
        document.Close();
    }
    KelDocument saved;
    ASSERT_TRUE(saved.Open(copy.wstring(), true));
    EXPECT_EQ(saved.GetDocumentId(), 5);
    // Only the marks are missing in the file; the entries themselves are kept.
    EXPECT_EQ(saved.CountCheckedOutEis(), 0);
    EXPECT_TRUE(saved.HasEiInfo(3));
}

TEST_F(KelDocumentTest, CloseSystemDocumentsClosesEachSystemDocumentOnce)
{
    // The builder's own document would otherwise stay in the list of open documents and spoil the
    // count at the end.
    ZiDocument(builder_.GetDocument()).Close();
    std::vector<hs::UIDRef> refs;
    for (const char* name : {"s1.hsd", "s2.hsd", "other.hsd"}) {
        KelDocument document = OpenDocument(name);
        if (std::string(name) != "other.hsd") {
            // The first two documents get the ids 100 and 101, as refs has 0 and 1 entries then.
            // The third gets no id and so is no system document.
            document.SetDocumentId(static_cast<int>(refs.size()) + 100);
            document.SaveDocData();
        }
        refs.push_back(document.GetUIDRef());
    }
    // The wrappers of the loop are gone and no live record is left, so CloseSystemDocuments has to
    // recognise its documents by the records stored in them. This is why the loop calls
    // SaveDocData.
    ASSERT_TRUE(utils_->docData.empty());
    const int before = Closes();
    KelDocument::CloseSystemDocuments();
    EXPECT_EQ(Closes() - before, 2);
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    ASSERT_EQ(open.size(), 1u);
    // The one document still open is the last one made, the one without an id.
    EXPECT_EQ(open.front().GetUIDRef(), refs.back());
}

// The transient-data closes: (kind, transient data installed, close already requested).
struct TransientCloseRow {
    const char* name;
    bool removeFolder;
    bool transient;
    bool requested;
    std::vector<std::string> calls;
    bool closes;
};

void PrintTo(const TransientCloseRow& row, std::ostream* out)
{
    *out << row.name;
}

class KelDocumentTransientCloseTest : public KelDocumentTest, public ::testing::WithParamInterface<TransientCloseRow>
{
};

TEST_P(KelDocumentTransientCloseTest, MarkThenCloseOnlyWhenNotYetRequested)
{
    const TransientCloseRow& row = GetParam();
    FakeVyTransDocData* fake = nullptr;
    if (row.transient) {
        // Installed before the document is opened, so that its boss has the transient data from
        // the start. The factory creates a FakeVyTransDocData, which is what makes the static_cast
        // below valid.
        ASSERT_TRUE(hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                                     [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); }));
    }
    KelDocument document = OpenDocument("t.hsd");
    hs::InterfacePtr<IVyTransDocData> data;
    if (row.transient) {
        data = hs::InterfacePtr<IVyTransDocData>(document.GetUIDRef(), IVyTransDocData::kDefaultIID);
        fake = static_cast<FakeVyTransDocData*>(data.get());
        fake->isCloseRequestedAnswer = row.requested;
    }
    // Where a close is expected, the test gives up its reference first and clears the raw pointer,
    // so nothing points to the fake once the document is gone.
    if (row.closes) {
        data = {}; // the close takes the document's objects with it
        fake = nullptr;
    }
    const int before = Closes();
    if (row.removeFolder)
        document.CloseRemovingFolder();
    else
        document.CloseDeletingFile();
    // The pointer is null both without transient data and where the document closes, so this check
    // covers just the two rows with a close already requested.
    if (fake != nullptr) {
        EXPECT_EQ(fake->Names(), row.calls);
    }
    EXPECT_EQ(Closes() - before, row.closes ? 1 : 0);
    EXPECT_EQ(document.IsValid(), !row.closes);
}

// With a close already requested, the call still sets its mark, then asks, and leaves the closing
// to the earlier request. Without transient data the mark has nowhere to go and the document stays
// open.
INSTANTIATE_TEST_SUITE_P(
    Closes, KelDocumentTransientCloseTest,
    ::testing::Values(
        TransientCloseRow{"DeletingFileFresh", false, true, false, {}, true},
        TransientCloseRow{"DeletingFileRequested", false, true, true, {"SetDeleteFileOnClose", "IsCloseRequested"}, false},
        TransientCloseRow{"DeletingFileWithoutTransientData", false, false, false, {}, false},
        TransientCloseRow{"RemovingFolderFresh", true, true, false, {}, true},
        TransientCloseRow{"RemovingFolderRequested", true, true, true, {"SetRemoveFolderOnClose", "IsCloseRequested"},
                          false},
        TransientCloseRow{"RemovingFolderWithoutTransientData", true, false, false, {}, false}),
    [](const ::testing::TestParamInfo<TransientCloseRow>& info) { return std::string(info.param.name); });

TEST_F(KelDocumentTest, TransientValuesGoThroughTheDocumentsTransientData)
{
    KelDocument document(builder_.GetDocument());
    // Without transient data the setter has no effect and the getter answers 0; neither fails.
    document.SetCeId(4);
    EXPECT_EQ(document.GetCeId(), 0) << "without transient data";
    // Added while the document is already wrapped, so the accessors must query the interface on
    // each use and not keep an earlier miss.
    ASSERT_TRUE(hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                                 [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); }));
    hs::InterfacePtr<IVyTransDocData> data(builder_.GetDocument(), IVyTransDocData::kDefaultIID);
    auto* fake = static_cast<FakeVyTransDocData*>(data.get());
    fake->getPreviewScaleAnswer = 1500;
    // Baseline that includes the reference held by data. A count that has grown at the end would
    // mean that an accessor kept its interface.
    const int references = CountReferences(fake);
    document.SetCeId(4);
    document.SetPrivilegeScopeId(5);
    document.SetInstPubId(6);
    document.SetPreviewResolution(300);
    document.SetPreviewFixedWidth(640);
    EXPECT_EQ(document.GetPreviewScale(), 1500);
    // Five setters and one getter. The SetCeId from before the install reached no transient data
    // and does not appear.
    ASSERT_EQ(fake->Calls().size(), 6u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"SetCeId", "4"}, {"SetPrivilegeScopeId", "5"}, {"SetInstPubId", "6"},
        {"SetPreviewResolution", "300"}, {"SetPreviewFixedWidth", "640"}, {"GetPreviewScale", ""}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fake->Calls()[i].name, expected[i].first);
        // GetPreviewScale records no argument, so an empty string stands in for it and front() is
        // not called on an empty list.
        EXPECT_EQ(fake->Calls()[i].arguments.empty() ? "" : fake->Calls()[i].arguments.front(), expected[i].second);
    }
    EXPECT_EQ(CountReferences(fake), references) << "each accessor releases what it queried";
}

TEST(KelBoxKeyTest, OrdersByEiIdThenBoxId)
{
    // The keys are listed in ascending order, so less-than must hold exactly when i is below j,
    // and not for a key against itself. {2, 1} after {1, 9} shows that the EI id weighs more than
    // the box id.
    const KelBoxKey keys[] = {{1, 9}, {2, 1}, {2, 3}, {10, 0}};
    for (std::size_t i = 0; i < std::size(keys); ++i)
        for (std::size_t j = 0; j < std::size(keys); ++j)
            EXPECT_EQ(keys[i] < keys[j], i < j) << i << " " << j;
    std::map<KelBoxKey, int> byKey;
    byKey[{2, 3}] = 1;
    // Equal ids must reach the same map entry, so this overwrites the 1 with 2 and the size stays
    // 1.
    byKey[KelBoxKey(2, 3)] = 2;
    EXPECT_EQ(byKey.size(), 1u);
    EXPECT_EQ(byKey.at(KelBoxKey(KelBoxKey(2, 3))), 2);
}

} // namespace kel_document_test
