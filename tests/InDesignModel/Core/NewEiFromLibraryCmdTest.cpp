// The new-EI-from-library command with its numbered data: the manager's numbering per document,
// the data recorded and broadcast by the command, the state moved on by each delivery round (done,
// undone, redone) whatever the number of lazy observers, and a command without items.

#include "InDesignModel/Core/NewEiFromLibraryCmd.h"
#include "InDesignModel/Core/ZelIDCommandDataLazy.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IZelIDCommandsDataManager.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "DocWatchFixture.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonclient/Content/NewEiFromLibraryCmdData.h"
#include "host/commands/ICommand.h"
#include "host/framework/CObserver.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/notify/ISubject.h"
#include "host/objects/ObjectModel.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace new_ei_from_library_cmd_test
{

// Three places must agree on these two ids: the registration macro below, the boss that
// AddTestClasses puts into the resource table, and the CreateObject2 call in SetUp.
constexpr hs::ClassID kLazyObserverBoss{0x7F105901};
constexpr hs::ImplementationID kLazyObserverImpl{0x7F105902};

// What the observers heard, in order: "update <change> <protocol> <sender is the command>" and
// "lazy <number> <state of the data at delivery> <same document>".
std::vector<std::string> gHeard;
// Run sets this just before it processes a command. It is only compared as an address and never
// dereferenced, so it may outlast the command it points to.
const void* gCommand = nullptr;

// One object hears both the regular and the lazy broadcast, because SetUp attaches it with
// kBothAttachments. Both kinds go into the same list, so a case can check their order against each
// other.
class CommandDataObserver final : public hs::CObserver
{
public:
    explicit CommandDataObserver(hs::IPMUnknown* boss) : CObserver(boss) {}

    void Update(hs::ClassID change, hs::ISubject*, hs::ProtocolID protocol, void* changedBy) override
    {
        gHeard.push_back("update " + hs::ToHex(change) + " " + hs::ToHex(protocol) + " " +
                         (changedBy == gCommand ? "command" : "other"));
    }

    // The notification carries only a document and a number, so the state is looked up in the
    // document's manager at the moment of delivery. "lazy 1 2" therefore means that entry 1 was
    // already in state 2 when the observer was called; "none" means the manager is absent or has
    // no entry of that number.
    void LazyUpdate(hs::ISubject*, hs::ProtocolID, const hs::LazyNotificationData* data) override
    {
        // The cast also gives null for null data, so a missing object and one of another type are
        // both recorded as "lazy without data".
        const auto* lazy = dynamic_cast<const ZelIDCommandDataLazy*>(data);
        if (!lazy) {
            gHeard.push_back("lazy without data");
            return;
        }
        const hs::InterfacePtr<IZelIDCommandsDataManager> manager(lazy->GetDocument(), IZelIDCommandsDataManager::kDefaultIID);
        const ZelIDCommandData* stored = manager ? manager->GetData(lazy->GetNumber()) : nullptr;
        gHeard.push_back("lazy " + std::to_string(lazy->GetNumber()) + " " +
                         (stored ? std::to_string(stored->GetState()) : std::string("none")));
    }
};

HS_REGISTER_IMPLEMENTATION(CommandDataObserver, kLazyObserverImpl);

class CountingTagListener : public IZelTagUtils::Listener
{
public:
    void ItemsChanged() override
    {
        ++itemsChanged;
        // The count goes up before the throw, so a call that fails is still counted.
        if (throws)
            throw std::runtime_error("listener failed");
    }
    int itemsChanged = 0;
    bool throws = false;
};

class NewEiFromLibraryCmdTest : public ModelDocumentFixture
{
protected:
    // The base SetUp calls this before it loads the test plug-in. The boss has to be in the table
    // by then, or CreateObject2 could not make the observers afterwards.
    void AddTestClasses(hs::PlugInResources& resources) override
    {
        resources.bosses.push_back({kLazyObserverBoss, {{hs::IID_IOBSERVER, kLazyObserverImpl}}});
    }

    void SetUp() override
    {
        ModelDocumentFixture::SetUp();
        // The command and its data on their own: the document observer's handling of the request
        // (which refuses these unconfigured EI types) is the observer's tests' subject.
        DetachDocObserver(Builder().GetDocument());
        // These globals outlive a single case when several run in one process, so each case starts
        // by clearing them.
        gHeard.clear();
        gCommand = nullptr;
        subject_ = hs::InterfacePtr<hs::ISubject>(Builder().GetDocument(), hs::ISubject::kDefaultIID);
        ASSERT_TRUE(subject_);
        // Two separate observers are attached so that the cases can tell a state moved once per
        // delivery round from one moved once per observer.
        for (auto& observer : observers_) {
            observer = hs::InterfacePtr<hs::IObserver>(hs::CreateObject2<hs::IObserver>(kLazyObserverBoss));
            subject_->AttachObserver(observer.get(), ZelIDCommandDataLazy::kProtocol, hs::IID_IOBSERVER,
                                     hs::ISubject::kBothAttachments);
        }
        tagUtils_ = hs::InterfacePtr<IZelTagUtils>(Host()->GetWorkspaceRef(), IZelTagUtils::kDefaultIID);
        // The tag utilities get the address of a fixture member, so TearDown has to take it out
        // again before the fixture is destroyed.
        tagUtils_->AddListener(&listener_);
    }

    void TearDown() override
    {
        tagUtils_->RemoveListener(&listener_);
        // Detaching names the same protocol, interface and attachment kind as attaching did, and
        // comes before the base class resets the shared text update queue.
        for (auto& observer : observers_)
            subject_->DetachObserver(observer.get(), ZelIDCommandDataLazy::kProtocol, hs::IID_IOBSERVER,
                                     hs::ISubject::kBothAttachments);
        ModelDocumentFixture::TearDown();
    }

    hs::InterfacePtr<IZelIDCommandsDataManager> Manager(const hs::UIDRef& document)
    {
        return hs::InterfacePtr<IZelIDCommandsDataManager>(document, IZelIDCommandsDataManager::kDefaultIID);
    }

    // A frame whose stored EI id 5 the document maps to 7, of EI type 101.
    hs::UID RenumberedFrame()
    {
        const hs::UID frame = Builder().AddFrame(Builder().GetSpreads().front(), {10, 10, 110, 110});
        KelPageItem item(Ref(frame));
        item.SetEiId(5);
        item.SetEiType(101);
        KelDocument document(Builder().GetDocument());
        document.SetEiInfo(3, 5, 40, true, true);
        document.SetEiExtraId(7, 5);
        document.SaveDocData();
        return frame;
    }

    // A null pointer leaves the command's item list unset, while an empty list is passed on as it
    // is; the two are different inputs for the command. The result is kFailure when the command's
    // boss cannot be created.
    hs::ErrorCode Run(const hs::UIDList* items)
    {
        const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(kNewEiFromLibraryCmdBoss));
        if (!command)
            return hs::kFailure;
        if (items)
            command->SetItemList(*items);
        gCommand = command.get();
        return hs::CmdUtils::ProcessCommand(command.get());
    }

    hs::InterfacePtr<hs::ISubject> subject_;
    hs::InterfacePtr<hs::IObserver> observers_[2];
    hs::InterfacePtr<IZelTagUtils> tagUtils_;
    CountingTagListener listener_;
};

TEST_F(NewEiFromLibraryCmdTest, ManagerNumbersFromOnePerDocumentAndKeepsWhatItWasGiven)
{
    const hs::InterfacePtr<IZelIDCommandsDataManager> manager = Manager(Builder().GetDocument());
    ASSERT_TRUE(manager);
    auto first = std::make_unique<NewEiFromLibraryCmdData>(Builder().GetDocument(), 1, 2);
    // The plain pointer is taken before ownership moves to the manager, so that the lookup below
    // can be checked to return the very same object and not a copy.
    const ZelIDCommandData* firstData = first.get();
    EXPECT_EQ(manager->AddData(std::move(first)), 1);
    EXPECT_EQ(manager->AddData(std::make_unique<NewEiFromLibraryCmdData>(Builder().GetDocument(), 3, 4)), 2);
    EXPECT_EQ(manager->GetData(1), firstData);
    EXPECT_NE(manager->GetData(2), nullptr);
    // Only 1 and 2 have been given out here, so 3 lies just past the end and 0 just before the
    // first number; both answer null.
    EXPECT_EQ(manager->GetData(3), nullptr);
    EXPECT_EQ(manager->GetData(0), nullptr);
    EXPECT_EQ(Manager(Builder().GetDocument()).get(), manager.get()) << "one manager per document";

    const hs::DocBuilder other;
    const hs::InterfacePtr<IZelIDCommandsDataManager> otherManager = Manager(other.GetDocument());
    ASSERT_TRUE(otherManager);
    EXPECT_EQ(otherManager->AddData(std::make_unique<NewEiFromLibraryCmdData>(other.GetDocument(), 1, 2)), 1)
        << "another document counts on its own";
    // The first document goes on with 3 although the other one has numbered an entry in between,
    // so neither count disturbs the other.
    EXPECT_EQ(manager->AddData(std::make_unique<NewEiFromLibraryCmdData>(Builder().GetDocument(), 5, 6)), 3);
}

// The two frames differ in EI type, 101 and 3, so the recorded type shows which of them the
// command took. The id has to come out as 7: the frame stores 5, and the document maps that to 7.
TEST_F(NewEiFromLibraryCmdTest, CommandRecordsTheFirstItemAndEachRoundMovesTheStateOn)
{
    const hs::UID frame = RenumberedFrame();
    const hs::UID second = Builder().AddFrame(Builder().GetSpreads().front(), {200, 10, 300, 110});
    KelPageItem(Ref(second)).SetEiType(3);
    hs::UIDList items(Ref(frame));
    items.Append(second);

    ASSERT_EQ(Run(&items), hs::kSuccess);

    // Both lazy lines show state 1 because the single delivery copy moves it from 0 to 1 once.
    // With a copy for each observer, the second would move it on from 1 to 3 and the last line
    // would read "lazy 1 3".
    const std::vector<std::string> done = {"update 0xC1A56 0xC1A3B command", "update 0xC1A56 0xC1A3B command",
                                           "lazy 1 1", "lazy 1 1"};
    EXPECT_EQ(gHeard, done) << "the regular broadcast now, one delivery copy shared by both lazy observers";
    EXPECT_EQ(listener_.itemsChanged, 1) << "doing it tells the tag listeners that items changed";

    const auto* data = dynamic_cast<NewEiFromLibraryCmdData*>(Manager(Builder().GetDocument())->GetData(1));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetEiId(), 7) << "the stored id as the document maps it";
    EXPECT_EQ(data->GetEiType(), 101);
    EXPECT_EQ(data->GetResultEiId(), 0);
    EXPECT_EQ(data->GetDocument(), Builder().GetDocument());
    EXPECT_TRUE(data->GetItems().IsEmpty()) << "the observer sets the frames";
    EXPECT_FALSE(data->IsHandled());

    // The rounds build on each other and on the run above: state 1 becomes 2 on undo, 3 on redo
    // and 2 again on the next undo. Only lazy lines are expected, one from each observer, so the
    // regular broadcast must not be repeated.
    const struct {
        const char* name;
        bool undo;
        const char* heard;
    } rounds[] = {{"undo", true, "lazy 1 2"}, {"redo", false, "lazy 1 3"}, {"undo again", true, "lazy 1 2"}};
    for (const auto& round : rounds) {
        gHeard.clear();
        ASSERT_TRUE(round.undo ? History()->Undo(DataBase()) : History()->Redo(DataBase())) << round.name;
        EXPECT_EQ(gHeard, (std::vector<std::string>{round.heard, round.heard})) << round.name;
    }
    EXPECT_EQ(Manager(Builder().GetDocument())->GetData(2), nullptr) << "undo and redo reuse the one entry";
}

TEST_F(NewEiFromLibraryCmdTest, AFailingListenerIsLoggedOnceAndTheRequestIsStillRecorded)
{
    listener_.throws = true;
    // The check is on the difference, so that error lines written while the case was being set up
    // do not count.
    const std::size_t errorsBefore = CountErrorLines();
    const hs::UIDList items(Ref(RenumberedFrame()));
    EXPECT_EQ(Run(&items), hs::kSuccess);
    EXPECT_EQ(CountErrorLines(), errorsBefore + 1);
    EXPECT_NE(Manager(Builder().GetDocument())->GetData(1), nullptr);
    // Four entries are two regular updates and two lazy ones, so the listener's exception must not
    // cut the broadcast short.
    EXPECT_EQ(gHeard.size(), 4u) << "regular and lazy broadcasts to both observers";
}

TEST_F(NewEiFromLibraryCmdTest, WithoutItemsNothingIsStoredOrBroadcast)
{
    const hs::UIDList none(DataBase());
    // Covers a command whose item list was never set and one given an empty list. The cast is
    // needed because a bare nullptr and &none have different types, from which the braced list
    // cannot deduce one element type.
    for (const hs::UIDList* items : {static_cast<const hs::UIDList*>(nullptr), &none}) {
        EXPECT_EQ(Run(items), hs::kSuccess);
        EXPECT_TRUE(gHeard.empty());
        EXPECT_EQ(Manager(Builder().GetDocument())->GetData(1), nullptr);
    }
}

TEST_F(NewEiFromLibraryCmdTest, DeliveryCopyMovesTheStateAndAnswersNullWithoutAManager)
{
    const hs::InterfacePtr<IZelIDCommandsDataManager> manager = Manager(Builder().GetDocument());
    auto owned = std::make_unique<NewEiFromLibraryCmdData>(Builder().GetDocument(), 1, 2);
    // The reference stays valid after the move below, since the manager then owns the same object.
    // Through it the loop sets and reads the state that the delivery copies change.
    ZelIDCommandData& data = *owned;
    const hs::int32 number = manager->AddData(std::move(owned));
    ZelIDCommandDataLazy lazy(Builder().GetDocument(), number);

    // Each row sets its own starting state, so the rows do not depend on their order. From 0 the
    // state becomes 1 whichever way the flag points; from any later state in the table an undo
    // gives 2 and a redo gives 3.
    const struct {
        hs::int32 before;
        bool undo;
        hs::int32 after;
    } rows[] = {{0, true, 1}, {0, false, 1}, {1, true, 2}, {1, false, 3}, {2, false, 3}, {3, true, 2}};
    for (const auto& row : rows) {
        data.SetState(row.before);
        // The caller owns the returned copy. Making it is what changes the stored state, while the
        // copy itself keeps the same number and document.
        const std::unique_ptr<hs::LazyNotificationData> copy(lazy.CreateDeliveryCopy(row.undo ? hs::kTrue : hs::kFalse));
        const auto* typed = dynamic_cast<const ZelIDCommandDataLazy*>(copy.get());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->GetNumber(), number);
        EXPECT_EQ(typed->GetDocument(), Builder().GetDocument());
        EXPECT_EQ(data.GetState(), row.after) << row.before << (row.undo ? " undo" : " redo");
    }

    // Only one entry was added to this document, so 99 finds nothing. The manager itself is there,
    // and that is enough for a copy.
    ZelIDCommandDataLazy unknown(Builder().GetDocument(), 99);
    EXPECT_NE(std::unique_ptr<hs::LazyNotificationData>(unknown.CreateDeliveryCopy(hs::kFalse)), nullptr)
        << "an unknown number still makes a copy";
    // A frame's reference takes the place of the document here. It does not answer the manager
    // interface, so no copy is made even though the number is one in use.
    const hs::UID frame = Builder().AddFrame(Builder().GetSpreads().front(), {10, 10, 50, 50});
    ZelIDCommandDataLazy noManager(Ref(frame), number);
    EXPECT_EQ(std::unique_ptr<hs::LazyNotificationData>(noManager.CreateDeliveryCopy(hs::kFalse)), nullptr);
    // Each notification carries a single number, so a merged one could not stand for both
    // requests.
    EXPECT_FALSE(lazy.CanMerge(&unknown));
}

TEST_F(NewEiFromLibraryCmdTest, NameIsItsTranslatableKey)
{
    const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(kNewEiFromLibraryCmdBoss));
    ASSERT_TRUE(command);
    // CreateName hands over a new string, which the unique_ptr deletes. The test expects the key
    // itself, still marked as translatable, and not a text already looked up.
    const std::unique_ptr<hs::PMString> name(command->CreateName());
    ASSERT_TRUE(name);
    EXPECT_EQ(name->GetUTF8String(), "0xc1a00kNewEiFromLibraryCmdStringKey");
    EXPECT_TRUE(name->IsTranslatable());
}

} // namespace new_ei_from_library_cmd_test
