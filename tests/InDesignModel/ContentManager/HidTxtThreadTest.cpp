// A hidden text's thread, its dictionary and its empty parcel list.

#include "HidTxtTestSupport.h"

#include "host/database/IDataBase.h"
#include "host/testing/RunInsideCommand.h"
#include "host/text/IParcelList.h"
#include "host/text/ITextParcelListComposer.h"
#include "host/text/ITextParcelListData.h"
#include "host/text/ITextStoryThread.h"
#include "host/text/ITextStoryThreadDict.h"

namespace hid_txt_thread_test
{

// Checks what a hidden text made through the create command answers on its thread, dictionary,
// parcel list and composer interfaces. Each test adds the story "abcd", puts a hidden text into
// it, and compares positions in the story's one run of text, where the main text comes first and
// the hidden texts' threads follow it. Some tests then take the object out of the story, by
// removing it or by clearing its in-story flag, and ask again. The parameterized part runs one
// parcel query per row against a list without parcels.
class HidTxtThreadTest : public HidTxtFixture
{
protected:
    // T and iid are separate arguments that nothing here ties together, so a caller has to pass
    // the id that belongs to T.
    template <class T>
    hs::InterfacePtr<T> On(hs::UID object, hs::PMIID iid)
    {
        return hs::InterfacePtr<T>(Ref(object), iid);
    }

    void SetInStory(hs::UID object, hs::bool16 value)
    {
        // The flag is changed inside a command on the object, and only the flag: the anchor and
        // the thread's characters stay in the story, which the range test below relies on.
        hs::RunInsideCommand(hs::ClassID{0xF0C}, hs::UIDList(Ref(object)), [&] { ModelOf(Ref(object))->SetInStory(value); });
    }
};

TEST_F(HidTxtThreadTest, ThreadAnswersItsSpanInTheStoryAndNothingOutOfIt)
{
    const hs::UID story = Text().AddStory("abcd");
    // The anchor character goes in at 1, so the main text with its closing return takes 6
    // characters (0 to 5). The thread "note" plus its own return then covers 6 to 11, a span of 5.
    const hs::UID object = AddHiddenText(story, 1, "note");
    const auto thread = On<hs::ITextStoryThread>(object, hs::IID_ITEXTSTORYTHREAD);
    const auto data = On<hs::ITextParcelListData>(object, hs::IID_ITEXTPARCELLISTDATA);
    hs::int32 out = 0;
    // The out argument carries the other half of the answer: the start call also writes the span
    // (5), the end call also writes the start (6).
    EXPECT_EQ(thread->GetTextStart(&out), 6);
    EXPECT_EQ(out, 5);
    EXPECT_EQ(thread->GetTextEnd(&out), 11);
    EXPECT_EQ(out, 6);
    EXPECT_EQ(thread->GetTextSpan(), 5);
    EXPECT_EQ(thread->GetDictUID(), object);
    EXPECT_EQ(hs::InterfacePtr<hs::ITextModel>(thread->QueryTextModel()).get(), Text().Model(story).get());
    EXPECT_EQ(hs::InterfacePtr<hs::IParcelList>(thread->QueryParcelList()).get(),
              On<hs::IParcelList>(object, hs::IID_IPARCELLIST).get());
    EXPECT_EQ(data->GetTextStart(), 6);
    EXPECT_EQ(data->GetTextSpan(), 5);
    EXPECT_EQ(data->GetTextModelUID(), story);
    EXPECT_EQ(data->GetDataBase(), DataBase());
    EXPECT_EQ(hs::InterfacePtr<hs::ITextStoryThread>(data->QueryStoryThread()).get(), thread.get());

    // The thread and data pointers fetched before the removal are asked again on purpose: they
    // have to follow the story's current state. With no thread left, the positions become -1 and
    // the spans 0, so a caller must test for -1 before using a start.
    ASSERT_EQ(hs::RunInsideCommand(hs::ClassID{0xF0C}, hs::UIDList(Ref(story)),
                                   [&] { ModelOf(Ref(object))->RemoveFromStory(); }),
              hs::kSuccess);
    EXPECT_EQ(thread->GetTextStart(), -1);
    EXPECT_EQ(thread->GetTextEnd(), -1);
    EXPECT_EQ(thread->GetTextSpan(), 0);
    EXPECT_EQ(data->GetTextStart(), -1);
    EXPECT_EQ(data->GetTextSpan(), 0);
}

TEST_F(HidTxtThreadTest, DictionaryGivesItsThreadAndItsAnchor)
{
    const hs::UID story = Text().AddStory("abcd");
    // Without a text the thread still holds its closing return. The anchor takes 3 to 4, the main
    // text ends at 6, and the thread is therefore 6 to 7, not empty.
    const hs::UID object = AddHiddenText(story, 3);
    const auto dictionary = On<hs::ITextStoryThreadDict>(object, hs::IID_ITEXTSTORYTHREADDICT);
    EXPECT_EQ(hs::InterfacePtr<hs::ITextStoryThread>(dictionary->QueryThread(7)).get(),
              On<hs::ITextStoryThread>(object, hs::IID_ITEXTSTORYTHREAD).get());
    hs::bool16 found = hs::kFalse;
    EXPECT_EQ(dictionary->GetAnchorTextRange(&found), hs::RangeData(3, 4));
    EXPECT_TRUE(found);
    EXPECT_EQ(dictionary->GetThreadRange(), hs::RangeData(6, 7));

    // An object that no story records: no anchor.
    hs::UID loose = hs::kInvalidUID;
    // The object is created directly in the database, bypassing the create command, so it gets
    // neither an anchor nor a thread.
    hs::RunInsideCommand(hs::ClassID{0xF0C}, hs::UIDList(Ref(story)), [&] { loose = DataBase()->NewUID(kHidTxtBoss); });
    const auto looseDictionary = On<hs::ITextStoryThreadDict>(loose, hs::IID_ITEXTSTORYTHREADDICT);
    // Preset to true so that the check below proves the call writes false, rather than leaving the
    // variable alone.
    found = hs::kTrue;
    EXPECT_EQ(looseDictionary->GetAnchorTextRange(&found), hs::RangeData(0, 0));
    EXPECT_FALSE(found);
    hs::int32 start = -1;
    hs::int32 length = -1;
    EXPECT_FALSE(ModelOf(Ref(loose))->GetAnchorRange(&start, &length));
    EXPECT_EQ(looseDictionary->GetThreadRange(), hs::RangeData(0, 0)) << "no story";
}

// Out of the story, the thread goes in front of the threads of the dictionary registered next, or
// at the end of the story's text when none follows.
TEST_F(HidTxtThreadTest, ThreadRangeOutOfTheStoryLiesInFrontOfTheFollowingDictionary)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::UID first = AddHiddenText(story, 1, "one");
    // Position 3 counts the first anchor, already at 1, so the second one lands between "b" and
    // "c".
    const hs::UID second = AddHiddenText(story, 3, "two");
    const auto model = Text().Model(story);
    // The literals are split because a hex escape takes in every hex digit after it, and "b" and
    // "c" are such digits. The main text is 7 characters, "one" with its return covers 7 to 11,
    // "two" with its return 11 to 15.
    ASSERT_EQ(AllText(model), "a\xEF\xBB\xBF" "b\xEF\xBB\xBF" "cd\rone\rtwo\r");
    const auto rangeOf = [&](hs::UID object) {
        return On<hs::ITextStoryThreadDict>(object, hs::IID_ITEXTSTORYTHREADDICT)->GetThreadRange();
    };
    EXPECT_EQ(rangeOf(first), hs::RangeData(7, 11));

    SetInStory(first, hs::kFalse);
    // The answer is an empty range at the start of the second thread, 11, and not at 7 where the
    // first one's characters still stand.
    EXPECT_EQ(rangeOf(first), hs::RangeData(11, 11));
    SetInStory(second, hs::kFalse);
    EXPECT_EQ(rangeOf(second), hs::RangeData(15, 15)) << "no dictionary follows: the end of the text";
    // The first range is worked out through its follower, so it moves from 11 to 15 once the
    // second object leaves the story as well.
    EXPECT_EQ(rangeOf(first), hs::RangeData(15, 15)) << "the following one is out of the story too";
}

TEST_F(HidTxtThreadTest, ParcelListIsEmptyAndEveryIterationVisitsNothing)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::UID object = AddHiddenText(story, 1);
    const auto list = On<hs::IParcelList>(object, hs::IID_IPARCELLIST);
    EXPECT_EQ(list->GetParcelCount(), 0);
    EXPECT_TRUE(list->GetFrameListRef().IsNull());
    EXPECT_FALSE(list->GetParcelKey(0).IsValid());
    EXPECT_FALSE(list->GetRelatedParcel(hs::ParcelKey(1), 0).IsValid());
    int visited = 0;
    for (auto it = list->begin(); !(it == list->end()); ++it)
        ++visited;
    for (auto it = list->rbegin(hs::ParcelKey(3)); !(it == list->rend(hs::ParcelKey(3))); ++it)
        ++visited;
    EXPECT_EQ(visited, 0);
    const std::unique_ptr<hs::IParcelList::const_iterator_helper> helper(list->CreateIteratorHelper(4));
    ASSERT_TRUE(helper);
    EXPECT_TRUE(helper->IsDone());
    // Stepping a helper that is already done must be harmless and leave its key invalid.
    helper->Next();
    EXPECT_FALSE(helper->GetKey().IsValid());
    const std::unique_ptr<hs::IParcelList::const_iterator_helper> clone(helper->Clone());
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->IsDone());

    // Nothing is compared here; the calls only have to return normally with no parcels to compose.
    const auto composer = On<hs::ITextParcelListComposer>(object, hs::IID_ITEXTPARCELLISTCOMPOSER);
    composer->Recompose();
    composer->RecomposeThru(3);
    composer->ParcelsChanged();
}

// Navigation over the empty list: the invalid key everywhere, and the index each answer gives for
// a count of 0.
struct NavigationCase
{
    const char* name;
    std::function<hs::ParcelKey(const hs::ITextParcelListData&, hs::int32*)> ask;
    hs::int32 index;
};

class HidTxtNavigationTest : public HidTxtThreadTest, public ::testing::WithParamInterface<NavigationCase>
{
};

TEST_P(HidTxtNavigationTest, AnswersTheInvalidKeyAndTheIndexForNoParcels)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::UID object = AddHiddenText(story, 1);
    const auto data = On<hs::ITextParcelListData>(object, hs::IID_ITEXTPARCELLISTDATA);
    // 99 is an answer no row expects, so a query that leaves the index unwritten fails.
    hs::int32 index = 99;
    EXPECT_FALSE(GetParam().ask(*data, &index).IsValid());
    EXPECT_EQ(index, GetParam().index);
    // The index pointer is optional, and each query has to accept null for it.
    EXPECT_FALSE(GetParam().ask(*data, nullptr).IsValid());
}

// A valid-looking key that the empty list cannot contain.
const hs::ParcelKey kSome(5);

// Asking for the first parcel or the one before a key gives index -1; the other six queries give
// 0, even for a default key or an unknown kind.
const NavigationCase kNavigation[] = {
    {"First", [](const hs::ITextParcelListData& d, hs::int32* i) { return d.GetFirstParcel(i); }, -1},
    {"NextAfterKey", [](const hs::ITextParcelListData& d, hs::int32* i) { return d.GetNextParcel(kSome, i); }, 0},
    {"NextAfterNoKey", [](const hs::ITextParcelListData& d, hs::int32* i) { return d.GetNextParcel({}, i); }, 0},
    {"FirstInFrame", [](const hs::ITextParcelListData& d, hs::int32* i) { return d.GetRelatedParcel(kSome, 0, i); }, 0},
    {"LastInPreviousFrame",
     [](const hs::ITextParcelListData& d, hs::int32* i) { return d.GetRelatedParcel(kSome, 3, i); }, 0},
    {"UnknownKind", [](const hs::ITextParcelListData& d, hs::int32* i) { return d.GetRelatedParcel(kSome, 4, i); }, 0},
    {"PreviousBeforeKey",
     [](const hs::ITextParcelListData& d, hs::int32* i) { return d.GetPreviousParcel(kSome, i); }, -1},
    {"Last", [](const hs::ITextParcelListData& d, hs::int32* i) { return d.GetLastParcel(i); }, 0},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Parcels, HidTxtNavigationTest, ::testing::ValuesIn(kNavigation),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace hid_txt_thread_test
