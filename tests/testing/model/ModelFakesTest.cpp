// Every recording fake of the model interfaces, installed on its boss in a fresh host: each slot is
// called through the interface pointer and read back from the call log in order. A change of an
// interface's slots breaks this file first, as it changes both plug-ins' tables.
#include "testing/model/FakeKelItemSuite.h"
#include "testing/model/FakeVyKelDataTagTextAttr.h"
#include "testing/model/FakeVyKelPreferences.h"
#include "testing/model/FakeVyKelTextSuite.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/model/FakeVyTransPageData.h"
#include "testing/model/FakeVyXMLSnapshotInterface.h"
#include "testing/model/FakeZelContentManager.h"
#include "testing/model/FakeZelEIContentManager.h"
#include "testing/model/FakeZelInsPointDataAttr.h"
#include "testing/model/FakeZelTagUtils.h"

#include "host/base/HostConstants.h"
#include "host/base/UIDList.h"
#include "host/documents/DocumentConstants.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Stand-ins for the classes that later carry these interfaces: the two text attributes and the
// selection.
constexpr hs::ClassID kTagAttributeBoss{0xC1A09};
constexpr hs::ClassID kInsPointAttributeBoss{0xC1A5B};
constexpr hs::ClassID kSelectionStandInBoss{0x7F0C1A00};

// Marks an argument recorded by address: any text but "null".
const char* const kAnyAddress = "<address>";

// A reference to a record whose type is only declared here; the fakes record its address only.
template <typename T> T& Opaque()
{
    // One buffer per T, static and so zero-filled, aligned for the strictest standard type. No T
    // is constructed in it and its size is not needed, so an incomplete type works. The reference
    // may only be passed on or have its address taken; reading a member through it would be
    // undefined behaviour.
    alignas(std::max_align_t) static unsigned char storage[64];
    return *reinterpret_cast<T*>(storage);
}

// Fixture that binds a fake to a host class and reaches it through the interface. An accessor such
// as Workspace() or Story() returns an object and notes its class in classOf_; Install then
// registers the fake for that class and fetches the instance, and Query fetches the same instance
// as its interface. The test calls the slots and hands the fake's log to ExpectCalls. GoogleTest
// builds a new fixture for each test, so the host, document and object map are not shared between
// tests.
class ModelFakesTest : public ::testing::Test
{
protected:
    // The accessor passed as the argument runs before this body and sets classOf_:
    // Install<FakeVyTransDocData>(Document()) therefore registers under kDocBoss. A reference
    // fetched before another accessor ran would leave the wrong class here. Returns null if the
    // host refuses the add-in, which is why callers assert the pointer before using it.
    template <typename Fake> Fake* Install(const hs::UIDRef& object)
    {
        // The object already exists when the add-in is registered, so the tests depend on the host
        // offering the new interface on objects made earlier.
        if (!hs::InstallAddIn(classOf_, Fake::kDefaultIID, [](hs::IPMUnknown* boss) { return new Fake(boss); }))
            return nullptr;
        // The host makes the fake through the factory above, so the instance is obtained by asking
        // the object for it. The local pointer gives its reference back on return; the raw pointer
        // handed out owns nothing and stays good only while the object keeps its interface.
        const hs::InterfacePtr<hs::IPMUnknown> instance(object, Fake::kDefaultIID);
        return static_cast<Fake*>(instance.get());
    }

    template <typename I> I* Query(const hs::UIDRef& object)
    {
        // forget() gives up the reference without releasing it, so the caller takes it over. Every
        // test puts the result straight into an InterfacePtr; a bare call would leak one
        // reference.
        return static_cast<I*>(hs::InterfacePtr<I>(object, I::kDefaultIID).forget());
    }

    hs::UIDRef Workspace()
    {
        classOf_ = hs::kSessionWorkspaceBoss;
        return host_->GetWorkspaceRef();
    }
    hs::UIDRef Document()
    {
        classOf_ = hs::kDocBoss;
        return Builder().GetDocument();
    }
    hs::UIDRef Page()
    {
        classOf_ = hs::kPageBoss;
        return {Builder().GetDataBase(), Builder().GetPages().at(0)};
    }
    hs::UIDRef Story()
    {
        return Object(hs::kTextStoryBoss);
    }
    hs::UIDRef TagAttribute()
    {
        return Object(kTagAttributeBoss);
    }
    hs::UIDRef InsPointAttribute()
    {
        return Object(kInsPointAttributeBoss);
    }
    hs::UIDRef Selection()
    {
        return Object(kSelectionStandInBoss);
    }

    // Returns void since the ASSERT_ macros return from the function they stand in. A failed
    // ASSERT thus ends this check but not the calling test, and the slot tests make it their last
    // statement.
    static void ExpectCalls(const RecordedCalls& fake, const std::vector<RecordedCall>& expected)
    {
        const std::vector<RecordedCall>& calls = fake.Calls();
        // The count is read from Names() while the loop indexes Calls(); both need one entry per
        // call for the indexing below to stay in range. A missing or extra call stops here, before
        // entries are compared out of step.
        ASSERT_EQ(fake.Names().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Adds the expected slot name to each failure in this round, since an argument
            // mismatch alone would report just its position.
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(calls[i].name, expected[i].name);
            ASSERT_EQ(calls[i].arguments.size(), expected[i].arguments.size());
            for (std::size_t a = 0; a < expected[i].arguments.size(); ++a) {
                // For a marked argument the logged text has to differ from null: an address
                // passes, a null pointer fails. The address itself can change from run to run, so
                // it is not compared.
                if (expected[i].arguments[a] == kAnyAddress)
                    EXPECT_NE(calls[i].arguments[a], "null") << "argument " << a;
                else
                    EXPECT_EQ(calls[i].arguments[a], expected[i].arguments[a]) << "argument " << a;
            }
        }
    }

private:
    // Created on first use, so tests that stay on the workspace do not build a document. host_ is
    // a member, hence already constructed when the builder is made.
    hs::DocBuilder& Builder()
    {
        if (!builder_)
            builder_.emplace();
        return *builder_;
    }
    // One object of the class in the test document; the fakes are bound to that class.
    hs::UIDRef Object(hs::ClassID boss)
    {
        // Set on every call, even when the object exists already, since another accessor may have
        // changed the class in between.
        classOf_ = boss;
        // One object per class is kept: Install and Query each get their object from an accessor
        // call, and must reach the same one. A second AddObject would give Query a different
        // instance, and the model.get() == fake check would fail.
        if (!objects_.contains(boss.Get()))
            objects_[boss.Get()] = Builder().AddObject(boss);
        return {Builder().GetDataBase(), objects_[boss.Get()]};
    }

    // Has to stay ahead of builder_: members are destroyed in reverse order, so the builder goes
    // while the host still exists.
    hs::TestHost host_;
    std::optional<hs::DocBuilder> builder_;
    std::map<hs::uint32, hs::UID> objects_;
    // Class of the object the last accessor returned, read by Install. It holds a default value
    // until an accessor has run.
    hs::ClassID classOf_{};
};

} // namespace

// Arguments count upwards through the whole list, so a value logged under the wrong slot or in the
// wrong position stands out. Adding, dropping or moving a slot means changing the call and the
// expected entry at the same place in both lists.
TEST_F(ModelFakesTest, FakeZelTagUtilsRecordsEverySlotInOrder)
{
    FakeZelTagUtils* fake = Install<FakeZelTagUtils>(Workspace());
    ASSERT_NE(fake, nullptr);
    const hs::InterfacePtr<IZelTagUtils> model(Query<IZelTagUtils>(Workspace()));
    // Fake and interface pointer must be one object: only then do calls through the interface
    // table end up in the log read at the end.
    ASSERT_EQ(model.get(), fake);
    // Variables carry their value in their name: int8 is a 32-bit integer holding 8, not an 8-bit
    // type, so ApplyTagAttribute(nullptr, int8, 9, nullptr) has to be logged as null, 8, 9, null.
    hs::int32 int8 = 8;
    hs::int32 int10 = 10;
    // Left empty: GetRangeText logs the string's content, not its address, so the expected text is
    // an empty string rather than kAnyAddress.
    std::wstring text2;
    hs::int32 int22 = 22;
    hs::int32 int30 = 30;
    hs::int32 int33 = 33;
    model->QueryTagAt(nullptr, 1, Opaque<hs::RangeData>());
    model->CreateTagAttribute(L"text 2", 3, 4, 5);
    model->RangeHasTags(nullptr, 6, 7);
    model->ApplyTagAttribute(nullptr, int8, 9, nullptr);
    model->GetRangeText(nullptr, int10, 11, text2);
    model->SetHighlightTags(true);
    // The UIDRef has a null database and UID 15; the log shows it as uid:15, so the database
    // leaves no trace there.
    model->PlaceContentNode(12, 13, 14, hs::UIDRef(nullptr, 15), Opaque<hs::RangeData>());
    model->UpdateContentNode(16, 17, 18);
    model->UpdateContent(19, 20, 21);
    model->IsHighlightTags();
    model->RemoveTagAttribute(nullptr, int22, 23);
    model->RemoveTagsFromTable(hs::UIDRef(nullptr, 24));
    model->UpdateStoryContent(hs::UIDRef(nullptr, 25));
    model->IsManagedDocument(nullptr);
    model->SetContinueTag(true);
    model->IsContinueTag();
    model->SetShowUntaggedText(true);
    model->IsShowUntaggedText();
    model->AddListener(nullptr);
    model->RemoveListener(nullptr);
    model->SetNotifySuspended(true);
    model->GetNotifySuspended();
    model->NotifyDocumentChanged();
    model->NotifyItemsChanged();
    model->ApplyTagChanges(hs::UIDRef(nullptr, 26));
    model->NotifyItemChanged(hs::UIDRef(nullptr, 27));
    model->NotifyTaggedTextEdited(hs::UIDRef(nullptr, 28));
    model->CreateInsPointAttribute(29);
    model->InsertInsertionPoint(nullptr, int30, 31);
    model->QueryInsPointAttribute(nullptr, 32);
    model->RemoveInsertionPoints(nullptr, int33, 34);
    model->RemoveInsPointsFromTable(hs::UIDRef(nullptr, 35));
    model->NotifyEvent7();
    model->NotifyNodeSelected(36, 37, 38);
    // An empty list stands for a slot without arguments, and still counts: ExpectCalls checks that
    // none were logged. Return values are ignored here, as getters are checked for being called,
    // not for what they answer.
    ExpectCalls(*fake, {
                           {"QueryTagAt", {"null", "1", kAnyAddress}},
                           {"CreateTagAttribute", {"text 2", "3", "4", "5"}},
                           {"RangeHasTags", {"null", "6", "7"}},
                           {"ApplyTagAttribute", {"null", "8", "9", "null"}},
                           {"GetRangeText", {"null", "10", "11", ""}},
                           {"SetHighlightTags", {"true"}},
                           {"PlaceContentNode", {"12", "13", "14", "uid:15", kAnyAddress}},
                           {"UpdateContentNode", {"16", "17", "18"}},
                           {"UpdateContent", {"19", "20", "21"}},
                           {"IsHighlightTags", {}},
                           {"RemoveTagAttribute", {"null", "22", "23"}},
                           {"RemoveTagsFromTable", {"uid:24"}},
                           {"UpdateStoryContent", {"uid:25"}},
                           {"IsManagedDocument", {"null"}},
                           {"SetContinueTag", {"true"}},
                           {"IsContinueTag", {}},
                           {"SetShowUntaggedText", {"true"}},
                           {"IsShowUntaggedText", {}},
                           {"AddListener", {"null"}},
                           {"RemoveListener", {"null"}},
                           {"SetNotifySuspended", {"true"}},
                           {"GetNotifySuspended", {}},
                           {"NotifyDocumentChanged", {}},
                           {"NotifyItemsChanged", {}},
                           {"ApplyTagChanges", {"uid:26"}},
                           {"NotifyItemChanged", {"uid:27"}},
                           {"NotifyTaggedTextEdited", {"uid:28"}},
                           {"CreateInsPointAttribute", {"29"}},
                           {"InsertInsertionPoint", {"null", "30", "31"}},
                           {"QueryInsPointAttribute", {"null", "32"}},
                           {"RemoveInsertionPoints", {"null", "33", "34"}},
                           {"RemoveInsPointsFromTable", {"uid:35"}},
                           {"NotifyEvent7", {}},
                           {"NotifyNodeSelected", {"36", "37", "38"}},
                       });
}

// Strings, integers and flags are compared as text, records by address. Numbers run from 1 to 19
// over the whole list, with the strings taking their turn: QueueContentFile with 7, 8 and text 9
// is followed by QueueContentFileState2 with 10, 11 and text 12.
TEST_F(ModelFakesTest, FakeZelContentManagerRecordsEverySlotInOrder)
{
    FakeZelContentManager* fake = Install<FakeZelContentManager>(Workspace());
    ASSERT_NE(fake, nullptr);
    const hs::InterfacePtr<IZelContentManager> model(Query<IZelContentManager>(Workspace()));
    ASSERT_EQ(model.get(), fake);

    model->SaveContent(1, 2);
    model->GetContent(3, 4, true, true);
    model->SaveDocumentContents(5);
    model->ReleaseDocument(6);
    model->InvalidateAll();
    model->QueueContentFile(7, 8, L"text 9");
    model->QueueContentFileState2(10, 11, L"text 12");
    model->UploadContentFiles(13, 14);
    model->SaveContext();
    model->WriteContext(Opaque<VySerializer>());
    model->RestoreContext();
    model->ReadContext(Opaque<VySerializer>());
    model->ExportEiContent(15, Opaque<SDInfoEI>());
    model->InvalidateNotCheckedOutEis(Opaque<KelDocument>());
    model->AddListener(nullptr);
    model->RemoveListener(nullptr);
    model->Clear();
    model->CopyContent(16, 17, 18);
    model->ClearPendingFiles();
    model->GetPendingFiles();
    model->NotifyContentsReloaded();
    model->NotifyEiContentChanged(19);
    ExpectCalls(*fake, {
                           {"SaveContent", {"1", "2"}},
                           {"GetContent", {"3", "4", "true", "true"}},
                           {"SaveDocumentContents", {"5"}},
                           {"ReleaseDocument", {"6"}},
                           {"InvalidateAll", {}},
                           {"QueueContentFile", {"7", "8", "text 9"}},
                           {"QueueContentFileState2", {"10", "11", "text 12"}},
                           {"UploadContentFiles", {"13", "14"}},
                           {"SaveContext", {}},
                           {"WriteContext", {kAnyAddress}},
                           {"RestoreContext", {}},
                           {"ReadContext", {kAnyAddress}},
                           {"ExportEiContent", {"15", kAnyAddress}},
                           {"InvalidateNotCheckedOutEis", {kAnyAddress}},
                           {"AddListener", {"null"}},
                           {"RemoveListener", {"null"}},
                           {"Clear", {}},
                           {"CopyContent", {"16", "17", "18"}},
                           {"ClearPendingFiles", {}},
                           {"GetPendingFiles", {}},
                           {"NotifyContentsReloaded", {}},
                           {"NotifyEiContentChanged", {"19"}},
                       });
}

TEST_F(ModelFakesTest, FakeZelEIContentManagerRecordsEverySlotInOrder)
{
    FakeZelEIContentManager* fake = Install<FakeZelEIContentManager>(Workspace());
    ASSERT_NE(fake, nullptr);
    const hs::InterfacePtr<IZelEIContentManager> model(Query<IZelEIContentManager>(Workspace()));
    ASSERT_EQ(model.get(), fake);
    // The containers stay empty; the log holds their addresses, so their content has no bearing on
    // the result.
    std::vector<IZelEIContentManager::overflow> object0;
    hs::UIDList object1;
    std::set<hs::int32> object2;
    std::set<hs::int32> object3;
    model->UpdateEiFromContent(1, nullptr, 2, 3, 4);
    model->UpdateEis(5, 6, 7, 8);
    model->GetBoxOverflowInfo(9, 10, object0);
    model->DuplicateEiContent(11, 12, object1, object2);
    model->RemoveEiNodes(13, object3);
    model->GetEiContent(14);
    model->SetContext(true, L"text 15", L"text 16");
    ExpectCalls(*fake, {
                           {"UpdateEiFromContent", {"1", "null", "2", "3", "4"}},
                           {"UpdateEis", {"5", "6", "7", "8"}},
                           {"GetBoxOverflowInfo", {"9", "10", kAnyAddress}},
                           {"DuplicateEiContent", {"11", "12", kAnyAddress, kAnyAddress}},
                           {"RemoveEiNodes", {"13", kAnyAddress}},
                           {"GetEiContent", {"14"}},
                           {"SetContext", {"true", "text 15", "text 16"}},
                       });
}

// Setters and getters are called in pairs, but the log alone is checked:
// SetAnnotDefaultValue1(1.5) must leave 1.5 in its own entry, and the getter after it an entry
// without arguments.
TEST_F(ModelFakesTest, FakeVyKelPreferencesRecordsEverySlotInOrder)
{
    FakeVyKelPreferences* fake = Install<FakeVyKelPreferences>(Workspace());
    ASSERT_NE(fake, nullptr);
    const hs::InterfacePtr<IVyKelPreferences> model(Query<IVyKelPreferences>(Workspace()));
    ASSERT_EQ(model.get(), fake);
    // Twelve receivers, four for each of three colours. They need a starting value because the
    // colour getters log the values of their arguments, and uninitialised doubles would make that
    // text unpredictable.
    double real0 = 0;
    double real1 = 0;
    double real2 = 0;
    double real3 = 0;
    double real4 = 0;
    double real5 = 0;
    double real6 = 0;
    double real7 = 0;
    double real8 = 0;
    double real9 = 0;
    double real10 = 0;
    double real11 = 0;
    model->SetHighlightTags(true);
    model->GetHighlightTags();
    model->SetContinueTag(true);
    model->GetContinueTag();
    model->SetShowUntaggedText(true);
    model->GetShowUntaggedText();
    model->SetShowRedPage(true);
    model->GetShowRedPage();
    model->SetShowAnnotLayer(true);
    model->GetShowAnnotLayer();
    model->SetFlag6(true);
    model->GetFlag6();
    model->SetFlag7(true);
    model->GetFlag7();
    // Halves are exact in binary and print without rounding, so 1.5 is logged as 1.5 and comparing
    // texts is reliable.
    model->SetAnnotDefaultValue1(1.5);
    model->GetAnnotDefaultValue1();
    model->SetAnnotDefaultValue2(2.5);
    model->GetAnnotDefaultValue2();
    model->SetAnnotDefaultColour1(3.5, 4.5, 5.5, 6.5);
    // Logged as four zeros although 3.5 to 6.5 were set just before, so a set colour does not turn
    // up in the getter's entry.
    model->GetAnnotDefaultColour1(real0, real1, real2, real3);
    model->SetAnnotDefaultColour2(7.5, 8.5, 9.5, 10.5);
    model->GetAnnotDefaultColour2(real4, real5, real6, real7);
    model->SetAnnotDefaultColour3(11.5, 12.5, 13.5, 14.5);
    model->GetAnnotDefaultColour3(real8, real9, real10, real11);
    model->SetShowInsertionPoints(true);
    model->GetShowInsertionPoints();
    ExpectCalls(*fake, {
                           {"SetHighlightTags", {"true"}},
                           {"GetHighlightTags", {}},
                           {"SetContinueTag", {"true"}},
                           {"GetContinueTag", {}},
                           {"SetShowUntaggedText", {"true"}},
                           {"GetShowUntaggedText", {}},
                           {"SetShowRedPage", {"true"}},
                           {"GetShowRedPage", {}},
                           {"SetShowAnnotLayer", {"true"}},
                           {"GetShowAnnotLayer", {}},
                           {"SetFlag6", {"true"}},
                           {"GetFlag6", {}},
                           {"SetFlag7", {"true"}},
                           {"GetFlag7", {}},
                           {"SetAnnotDefaultValue1", {"1.5"}},
                           {"GetAnnotDefaultValue1", {}},
                           {"SetAnnotDefaultValue2", {"2.5"}},
                           {"GetAnnotDefaultValue2", {}},
                           {"SetAnnotDefaultColour1", {"3.5", "4.5", "5.5", "6.5"}},
                           {"GetAnnotDefaultColour1", {"0", "0", "0", "0"}},
                           {"SetAnnotDefaultColour2", {"7.5", "8.5", "9.5", "10.5"}},
                           {"GetAnnotDefaultColour2", {"0", "0", "0", "0"}},
                           {"SetAnnotDefaultColour3", {"11.5", "12.5", "13.5", "14.5"}},
                           {"GetAnnotDefaultColour3", {"0", "0", "0", "0"}},
                           {"SetShowInsertionPoints", {"true"}},
                           {"GetShowInsertionPoints", {}},
                       });
}

TEST_F(ModelFakesTest, FakeVyKelDataTagTextAttrRecordsEverySlotInOrder)
{
    FakeVyKelDataTagTextAttr* fake = Install<FakeVyKelDataTagTextAttr>(TagAttribute());
    ASSERT_NE(fake, nullptr);
    const hs::InterfacePtr<IVyKelDataTagTextAttr> model(Query<IVyKelDataTagTextAttr>(TagAttribute()));
    ASSERT_EQ(model.get(), fake);

    model->GetName();
    model->GetValue1();
    model->GetValue2();
    model->GetValue3();
    model->GetValue4();
    model->Set(hs::PMString("name 1"), 2, 3, 4);
    model->IsEqual(nullptr);
    model->SetValue4(5);
    ExpectCalls(*fake, {
                           {"GetName", {}},
                           {"GetValue1", {}},
                           {"GetValue2", {}},
                           {"GetValue3", {}},
                           {"GetValue4", {}},
                           {"Set", {"name 1", "2", "3", "4"}},
                           {"IsEqual", {"null"}},
                           {"SetValue4", {"5"}},
                       });
}

// Two slots, getter first: the getter's entry carries no value, so the number 1 shows up under
// SetId alone.
TEST_F(ModelFakesTest, FakeZelInsPointDataAttrRecordsEverySlotInOrder)
{
    FakeZelInsPointDataAttr* fake = Install<FakeZelInsPointDataAttr>(InsPointAttribute());
    ASSERT_NE(fake, nullptr);
    const hs::InterfacePtr<IZelInsPointDataAttr> model(Query<IZelInsPointDataAttr>(InsPointAttribute()));
    ASSERT_EQ(model.get(), fake);

    model->GetId();
    model->SetId(1);
    ExpectCalls(*fake, {
                           {"GetId", {}},
                           {"SetId", {"1"}},
                       });
}

TEST_F(ModelFakesTest, FakeKelItemSuiteRecordsEverySlotInOrder)
{
    FakeKelItemSuite* fake = Install<FakeKelItemSuite>(Selection());
    ASSERT_NE(fake, nullptr);
    const hs::InterfacePtr<IKelItemSuite> model(Query<IKelItemSuite>(Selection()));
    ASSERT_EQ(model.get(), fake);
    hs::UIDList object0;
    // CheckSelectionFree logs the flag's value, unlike the lists, which are logged by address; it
    // has to be set before the call to give a fixed text.
    bool flag1 = true;
    hs::UIDList object2;
    model->GetSelectedItems(object0);
    model->CheckSelectionFree(flag1);
    model->IsItemPairSelected();
    model->SelectionHasMarkedItem();
    model->IsSingleFreeItem();
    // This call and the next get the same address, since Opaque keeps one buffer per type; the
    // expected entries accept any address for either.
    model->AssignSelectedItem(Opaque<KelTagCajaInfo>());
    model->GetSelectedItemInfo(Opaque<KelTagCajaInfo>());
    model->PlaceContentInSelectedItem(nullptr, nullptr, 1, nullptr);
    model->UnassignItem(hs::UIDRef(nullptr, 2));
    model->UnassignSelectedItem();
    model->IsSelectionEmpty();
    model->GetSelectedStories(object2);
    model->ApplyConfiguredObjectAction();
    ExpectCalls(*fake, {
                           {"GetSelectedItems", {kAnyAddress}},
                           {"CheckSelectionFree", {"true"}},
                           {"IsItemPairSelected", {}},
                           {"SelectionHasMarkedItem", {}},
                           {"IsSingleFreeItem", {}},
                           {"AssignSelectedItem", {kAnyAddress}},
                           {"GetSelectedItemInfo", {kAnyAddress}},
                           {"PlaceContentInSelectedItem", {"null", "null", "1", "null"}},
                           {"UnassignItem", {"uid:2"}},
                           {"UnassignSelectedItem", {}},
                           {"IsSelectionEmpty", {}},
                           {"GetSelectedStories", {kAnyAddress}},
                           {"ApplyConfiguredObjectAction", {}},
                       });
}

TEST_F(ModelFakesTest, FakeVyKelTextSuiteRecordsEverySlotInOrder)
{
    FakeVyKelTextSuite* fake = Install<FakeVyKelTextSuite>(Selection());
    ASSERT_NE(fake, nullptr);
    const hs::InterfacePtr<IVyKelTextSuite> model(Query<IVyKelTextSuite>(Selection()));
    ASSERT_EQ(model.get(), fake);
    // GetSelectionFrames is logged with the UID this reference holds, so it starts at 1 to give
    // uid:1.
    hs::UIDRef ref1(nullptr, 1);
    model->SelectionHasTags();
    model->ApplyTagToSelection(nullptr);
    model->GetSelectionTagInfo(Opaque<KelTagInfo>());
    model->CheckSelectionTagRuns();
    model->PlaceContentInSelection(nullptr, nullptr, nullptr);
    model->IsCaret();
    model->GetSelectionFrames(ref1);
    model->HasTextSelection();
    // Mixes three ways of logging: the string by content, the format record by address and the
    // flag as true.
    model->InsertTextAtSelection(hs::WideString(std::wstring(L"wide 2")), Opaque<KelTextFormatData>(), true);
    model->CheckCaretState();
    model->InsertInsertionPointAtSelection(3);
    ExpectCalls(*fake, {
                           {"SelectionHasTags", {}},
                           {"ApplyTagToSelection", {"null"}},
                           {"GetSelectionTagInfo", {kAnyAddress}},
                           {"CheckSelectionTagRuns", {}},
                           {"PlaceContentInSelection", {"null", "null", "null"}},
                           {"IsCaret", {}},
                           {"GetSelectionFrames", {"uid:1"}},
                           {"HasTextSelection", {}},
                           {"InsertTextAtSelection", {"wide 2", kAnyAddress, "true"}},
                           {"CheckCaretState", {}},
                           {"InsertInsertionPointAtSelection", {"3"}},
                       });
}

TEST_F(ModelFakesTest, FakeVyTransDocDataRecordsEverySlotInOrder)
{
    // Document() returns the document itself, so the fake sits on kDocBoss rather than on an
    // object added to it.
    FakeVyTransDocData* fake = Install<FakeVyTransDocData>(Document());
    ASSERT_NE(fake, nullptr);
    const hs::InterfacePtr<IVyTransDocData> model(Query<IVyTransDocData>(Document()));
    ASSERT_EQ(model.get(), fake);

    model->SetDeleteFileOnClose(true);
    model->GetDeleteFileOnClose();
    model->SetCloseRequested(true);
    model->IsCloseRequested();
    // Numbers 1 to 6 are spread over the six integer setters; each belongs to one setter, so an
    // entry swapped with another is noticed.
    model->SetCeId(1);
    model->GetCeId();
    model->SetPrivilegeScopeId(2);
    model->GetPrivilegeScopeId();
    model->SetInstPubId(3);
    model->GetInstPubId();
    model->SetValue13(true);
    model->GetValue13();
    model->SetRemoveFolderOnClose(true);
    model->GetRemoveFolderOnClose();
    model->SetPreviewResolution(4);
    model->GetPreviewResolution();
    model->SetPreviewScale(5);
    model->GetPreviewScale();
    model->SetPreviewFixedWidth(6);
    model->GetPreviewFixedWidth();
    ExpectCalls(*fake, {
                           {"SetDeleteFileOnClose", {"true"}},
                           {"GetDeleteFileOnClose", {}},
                           {"SetCloseRequested", {"true"}},
                           {"IsCloseRequested", {}},
                           {"SetCeId", {"1"}},
                           {"GetCeId", {}},
                           {"SetPrivilegeScopeId", {"2"}},
                           {"GetPrivilegeScopeId", {}},
                           {"SetInstPubId", {"3"}},
                           {"GetInstPubId", {}},
                           {"SetValue13", {"true"}},
                           {"GetValue13", {}},
                           {"SetRemoveFolderOnClose", {"true"}},
                           {"GetRemoveFolderOnClose", {}},
                           {"SetPreviewResolution", {"4"}},
                           {"GetPreviewResolution", {}},
                           {"SetPreviewScale", {"5"}},
                           {"GetPreviewScale", {}},
                           {"SetPreviewFixedWidth", {"6"}},
                           {"GetPreviewFixedWidth", {}},
                       });
}

TEST_F(ModelFakesTest, FakeVyTransPageDataRecordsEverySlotInOrder)
{
    // Page() builds the document on its first call and hands back the same first page on the
    // second, which the identity check below relies on.
    FakeVyTransPageData* fake = Install<FakeVyTransPageData>(Page());
    ASSERT_NE(fake, nullptr);
    const hs::InterfacePtr<IVyTransPageData> model(Query<IVyTransPageData>(Page()));
    ASSERT_EQ(model.get(), fake);

    model->SetFlag1(true);
    model->GetFlag1();
    model->SetFlag2(true);
    model->GetFlag2();
    model->SetFlag3(true);
    model->GetFlag3();
    ExpectCalls(*fake, {
                           {"SetFlag1", {"true"}},
                           {"GetFlag1", {}},
                           {"SetFlag2", {"true"}},
                           {"GetFlag2", {}},
                           {"SetFlag3", {"true"}},
                           {"GetFlag3", {}},
                       });
}

TEST_F(ModelFakesTest, FakeVyXMLSnapshotInterfaceRecordsEverySlotInOrder)
{
    FakeVyXMLSnapshotInterface* fake = Install<FakeVyXMLSnapshotInterface>(Story());
    ASSERT_NE(fake, nullptr);
    const hs::InterfacePtr<IVyXMLSnapshotInterface> model(Query<IVyXMLSnapshotInterface>(Story()));
    ASSERT_EQ(model.get(), fake);

    model->Commit();
    model->SetPending(Opaque<VyXMLSnapshotEntry>());
    model->ApplyIndexChange();
    model->Reset();
    ExpectCalls(*fake, {
                           {"Commit", {}},
                           {"SetPending", {kAnyAddress}},
                           {"ApplyIndexChange", {}},
                           {"Reset", {}},
                       });
}

// Covers what the slot tests leave out: a slot returns the value put in its answer field
// beforehand, and GetContent shows the result when none was set.
TEST_F(ModelFakesTest, FakesAnswerScriptedValues)
{
    FakeZelContentManager* fake = Install<FakeZelContentManager>(Workspace());
    ASSERT_NE(fake, nullptr);
    // Answers are set on the fake and read through the interface, so they must be in place before
    // the slot is called.
    fake->saveContentAnswer = true;
    fake->getPendingFilesAnswer.resize(2);
    const hs::InterfacePtr<IZelContentManager> model(Query<IZelContentManager>(Workspace()));
    EXPECT_TRUE(model->SaveContent(6, 12));
    EXPECT_EQ(model->GetPendingFiles().size(), 2u);
    // No answer is scripted for GetContent, so the fake has to return null.
    EXPECT_EQ(model->GetContent(6, 12, true, false), nullptr);

    // Document() moves classOf_ from the workspace to the document class just before Install reads
    // it, so one test can hold two fakes on two classes.
    FakeVyTransDocData* document = Install<FakeVyTransDocData>(Document());
    ASSERT_NE(document, nullptr);
    document->getValue13Answer = true;
    document->getPreviewResolutionAnswer = 150;
    const hs::InterfacePtr<IVyTransDocData> data(Query<IVyTransDocData>(Document()));
    EXPECT_TRUE(data->GetValue13());
    EXPECT_EQ(data->GetPreviewResolution(), 150);
}
