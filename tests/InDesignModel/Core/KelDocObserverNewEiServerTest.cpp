// A frame that brings an editorial item from elsewhere, against the simulated content server: the
// EI type's flags, the privilege to create EIs, the place mode and the server's type answers decide
// between a new EI, joining the target EI and the user's message; undo and redo of a created EI.

#include "InDesignModel/ContentManager/ContentManagerTestSupport.h"
#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "InDesignModel/Interfaces/IZelIDCommandsDataManager.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZiPage.h"
#include "commonclient/Content/NewEiFromLibraryCmdData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandHistory.h"
#include "host/layout/utils/ICopyUtils.h"
#include "host/objects/UtilsBoss.h"
#include "host/session/ISession.h"
#include "host/testing/DocBuilder.h"
#include "session/ConfigCacheTestSupport.h"
#include "session/ZelPrivileges.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace new_ei_server_test {
namespace {

using namespace server_call_test;
using config_cache_test::B;
using config_cache_test::FlatAnswer;
using config_cache_test::I;
using config_cache_test::S;
using config_cache_test::ValueRow;

constexpr int kGetUserPrivileges = 44;
constexpr int kDeleteObjects = 57;
constexpr int kCreateEi = 75;
constexpr int kGetEiTypes = 77;
constexpr int kGetEiType = 280;

// EI types of the server: neither flag, a new EI is made (field 3), the frames join (field 4).
constexpr int kTypeWithoutFlags = 150;
constexpr int kTypeCreating = 160;
constexpr int kTypeJoining = 170;
constexpr int kTypeUnknown = 199;

constexpr int kSourceEi = 9;
constexpr int kTargetEi = 33;
constexpr int kCreatedEi = 90;
constexpr int kCeId = 10;
constexpr int kScopeId = 7;

const char* const kNotConfigured = "This element is not properly configured.";
const char* const kNoPermission = "You do not have permission to create eis";
const char* const kSeveralEis = "You have selected boxes of more than one ei. Select boxes of one ei only.";
const char* const kNoTarget = "This element is additional to another. Select a target element's box before.";
const char* const kIncompatible = "This element is not compatible with the selected element.";

// How the server answers the type question of the source and the target EI.
enum class TypeAnswer { kSame, kOther, kFails };

// The user's privilege 52 in the document's configuration unit, granted or denied.
SimAnswer CreatePrivilege(bool granted)
{
    const SimValue privilege = SimValue::Array({SimValue::Int(52), SimValue::Empty(), SimValue::Empty(),
                                                SimValue::Int(granted ? 1 : 0), SimValue::Empty(), SimValue::Empty(),
                                                SimValue::Int(0), SimValue::Array({})});
    const SimValue unitSet = SimValue::Array({SimValue::Empty(), SimValue::Int(kCeId), SimValue::Array({privilege})});
    return SimAnswer::Data({SimValue::Array({unitSet}), SimValue::Array({})});
}

// Every int the request carries, in slot order, arrays flattened.
void CollectInts(const SimValue& value, std::vector<long long>& ints)
{
    if (value.kind == SimValue::Kind::Int || value.kind == SimValue::Kind::Bool)
        ints.push_back(value.number);
    for (const SimValue& item : value.items)
        CollectInts(item, ints);
}

/**
    A system document (server id 500, configuration unit 10, scope 7) with one frame on its first
    page that carries EI 9 and is recorded by the place processor as placed for EI 9; the server
    knows the three EI types, answers a created EI with id 90 (stored 91, type 4) and the type
    question as the case says (the second type value is the one compared; the first agrees for the
    two EIs exactly when the second does not).
*/
class NewEiServerTest : public content_manager_test::ContentManagerTest
{
protected:
    void SetUp() override
    {
        ContentManagerTest::SetUp();
        loginData_->SetUserId(41);
        server_.SetAnswer(kGetEiTypes, FlatAnswer({ValueRow({I(kTypeWithoutFlags), S(L"plain"), I(0), B(false), B(false)}),
                                                   ValueRow({I(kTypeCreating), S(L"new"), I(0), B(true), B(false)}),
                                                   ValueRow({I(kTypeJoining), S(L"joined"), I(0), B(false), B(true)})}));
        server_.SetScript(kCreateEi, [](const SimRequest&) {
            return SimAnswer::Data({SimValue::Int(kCreatedEi), SimValue::Int(0), SimValue::Int(4), SimValue::Int(91)});
        });
        server_.SetScript(kGetEiType, [this](const SimRequest& request) {
            if (typeAnswer_ == TypeAnswer::kFails)
                return SimAnswer::Fault(SimFault::Side::Receiver, "", "no type", "");
            // The first value agrees exactly when the compared second one does not.
            const bool other = typeAnswer_ == TypeAnswer::kOther && request.IntParam(0) != kSourceEi;
            const bool sameFirst = typeAnswer_ == TypeAnswer::kOther || request.IntParam(0) == kSourceEi;
            return SimAnswer::Data({SimValue::Int(sameFirst ? 5 : 6), SimValue::Int(other ? 9 : 8)});
        });
        builder_ = std::make_unique<hs::DocBuilder>();
        document_ = KelDocument(builder_->GetDocument());
        document_.SetDocumentId(500);
        document_.SetCeId(kCeId);
        document_.SetPrivilegeScopeId(kScopeId);
        document_.SetInstPubId(33);
        document_.SaveDocData();
        KelPage page(hs::UIDRef(builder_->GetDataBase(), builder_->GetPages().front()));
        page.SetPageId(701);
        frame_ = page.CreateFrame(10, 10, 50, 50, false).GetUIDRef();
        ZelDPlaceProcessor::GetInstance().ProcessPending();
    }

    void TearDown() override
    {
        ZelDPlaceProcessor::GetInstance().RemovePlacedFrames(builder_->GetDocument(), kSourceEi);
        ZelDPlaceProcessor::GetInstance().SetMode(0);
        hs::ErrorUtils::PMSetGlobalErrorCode(hs::kSuccess);
        document_ = KelDocument();
        builder_.reset();
        // The facade holds the workspace's privileges until the shut-down gives them back.
        ZelPrivileges::GetInstance().Detach();
        ContentManagerTest::TearDown();
    }

    void LoadPrivileges(bool granted)
    {
        server_.SetAnswer(kGetUserPrivileges, CreatePrivilege(granted));
        host_.Query<IZelPrivileges>()->LoadPrivileges();
    }

    // The frame placed for EI 9 with the EI type, then the command over it.
    hs::ErrorCode PlaceAndRun(int eiType, int mode)
    {
        KelPageItem frame(frame_);
        frame.SetEiId(kSourceEi);
        frame.SetEiType(eiType);
        ZelDPlaceProcessor& processor = ZelDPlaceProcessor::GetInstance();
        EXPECT_TRUE(processor.AddPlacedFrame(frame_, kSourceEi));
        processor.SetMode(mode);
        const hs::InterfacePtr<hs::ICommand> command(hs::CmdUtils::CreateCommand(kNewEiFromLibraryCmdBoss));
        command->SetItemList(hs::UIDList(frame_));
        return hs::CmdUtils::ProcessCommand(command.get());
    }

    NewEiFromLibraryCmdData* Data()
    {
        const hs::InterfacePtr<IZelIDCommandsDataManager> manager(builder_->GetDocument(),
                                                                   IZelIDCommandsDataManager::kDefaultIID);
        return manager ? dynamic_cast<NewEiFromLibraryCmdData*>(manager->GetData(1)) : nullptr;
    }

    hs::InterfacePtr<hs::ICommandHistory> History()
    {
        const hs::InterfacePtr<hs::IPMUnknown> processor(hs::GetExecutionContextSession()->QueryCommandProcessor());
        return hs::InterfacePtr<hs::ICommandHistory>(processor.get(), hs::IID_ICOMMANDHISTORY);
    }

    std::vector<long long> IntsOf(int code)
    {
        std::vector<long long> ints;
        for (const SimRequest& request : server_.Journal().Requests())
            if (request.commandType == code && request.params)
                CollectInts(*request.params, ints);
        return ints;
    }

    TypeAnswer typeAnswer_ = TypeAnswer::kSame;
    std::unique_ptr<hs::DocBuilder> builder_;
    KelDocument document_;
    hs::UIDRef frame_;
};

struct NewEiRow {
    const char* name;
    int eiType;
    bool privilege;
    int mode;
    TypeAnswer answer;
    const char* message; // null: accepted
    int resultEi;
    bool joined;
    int createRequests;
    int typeRequests;
};

void PrintTo(const NewEiRow& row, std::ostream* os) { *os << row.name; }

class NewEiTableTest : public NewEiServerTest, public ::testing::WithParamInterface<NewEiRow>
{
};

TEST_P(NewEiTableTest, TypePrivilegeAndPlaceModeDecide)
{
    const NewEiRow& row = GetParam();
    typeAnswer_ = row.answer;
    LoadPrivileges(row.privilege);

    const hs::ErrorCode result = PlaceAndRun(row.eiType, row.mode);

    if (row.message != nullptr) {
        EXPECT_EQ(result, hs::kFailure);
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kFailure);
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorString(), hs::PMString(row.message));
        EXPECT_EQ(KelPageItem(frame_).GetStoredEiId(), kSourceEi) << "no record changed";
    } else {
        EXPECT_EQ(result, hs::kSuccess);
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess);
    }
    EXPECT_TRUE(ZelDPlaceProcessor::GetInstance().GetPlacedFrames(builder_->GetDocument(), kSourceEi).IsEmpty())
        << "the entry is taken";
    const NewEiFromLibraryCmdData* data = Data();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsHandled());
    EXPECT_EQ(data->GetItems().GetUIDs(), std::vector<hs::UID>{frame_.GetUID()});
    EXPECT_EQ(data->GetResultEiId(), row.resultEi);
    EXPECT_EQ(data->IsJoinedExisting(), row.joined);
    EXPECT_EQ(server_.Journal().CountForCode(kCreateEi), row.createRequests);
    EXPECT_EQ(server_.Journal().CountForCode(kGetEiType), row.typeRequests);
    if (row.createRequests != 0) {
        EXPECT_EQ(KelPageItem(frame_).GetEiId(), kCreatedEi) << "the frame belongs to the new EI";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewEiTableTest,
    ::testing::Values(
        NewEiRow{"UnknownType", kTypeUnknown, true, 0, TypeAnswer::kSame, kNotConfigured, 0, false, 0, 0},
        NewEiRow{"NeitherFlag", kTypeWithoutFlags, true, kTargetEi, TypeAnswer::kSame, kNotConfigured, 0, false, 0, 0},
        NewEiRow{"CreatedWithThePrivilege", kTypeCreating, true, 0, TypeAnswer::kSame, nullptr, kCreatedEi, false, 1, 0},
        NewEiRow{"CreatingWithoutThePrivilege", kTypeCreating, false, 0, TypeAnswer::kSame, kNoPermission, 0, false, 0, 0},
        NewEiRow{"JoiningWithBoxesOfSeveralEis", kTypeJoining, true, -1, TypeAnswer::kSame, kSeveralEis, 0, false, 0, 0},
        NewEiRow{"JoiningWithoutATarget", kTypeJoining, true, 0, TypeAnswer::kSame, kNoTarget, 0, false, 0, 0},
        NewEiRow{"JoiningBelowZero", kTypeJoining, true, -2, TypeAnswer::kSame, kNoTarget, 0, false, 0, 0},
        // Both EIs asked, then the target once more as its frames are given its type; no privilege needed.
        NewEiRow{"JoiningATargetOfTheSameType", kTypeJoining, false, kTargetEi, TypeAnswer::kSame, nullptr, kTargetEi,
                 true, 0, 3},
        NewEiRow{"JoiningATargetOfAnotherType", kTypeJoining, true, kTargetEi, TypeAnswer::kOther, kIncompatible, 0,
                 false, 0, 2},
        NewEiRow{"TypeQuestionFails", kTypeJoining, true, kTargetEi, TypeAnswer::kFails, kIncompatible, 0, false, 0, 2}),
    [](const ::testing::TestParamInfo<NewEiRow>& info) { return std::string(info.param.name); });

// Undoing the command after an EI was created deletes it on the server (object type 6, the new id,
// true), without reporting; redoing it asks for it again with the former id.
TEST_F(NewEiServerTest, UndoDeletesTheCreatedEiAndRedoCreatesItAgainWithTheFormerId)
{
    LoadPrivileges(true);
    ASSERT_EQ(PlaceAndRun(kTypeCreating, 0), hs::kSuccess);
    ASSERT_EQ(Data()->GetResultEiId(), kCreatedEi);
    ASSERT_EQ(server_.Journal().CountForCode(kDeleteObjects), 0);

    server_.SetAnswer(kDeleteObjects, SimAnswer::Error(3, L"already gone"));
    ASSERT_TRUE(History()->Undo(builder_->GetDataBase()));
    EXPECT_EQ(IntsOf(kDeleteObjects), (std::vector<long long>{6, kCreatedEi, 1}));
    EXPECT_TRUE(reporter_.Reports().empty()) << "the deletion reports nothing";

    ASSERT_TRUE(History()->Redo(builder_->GetDataBase()));
    EXPECT_EQ(server_.Journal().CountForCode(kCreateEi), 2);
    SimRequest again;
    for (const SimRequest& request : server_.Journal().Requests())
        if (request.commandType == kCreateEi)
            again = request;
    EXPECT_EQ(again.IntParam(15), kCreatedEi) << "the former id";
    EXPECT_EQ(again.IntParam(9), kSourceEi) << "from the source EI";
    EXPECT_EQ(server_.Journal().CountForCode(kDeleteObjects), 1);
}

// Joining the target EI copies the source's nodes into its content; an undo removes them again and
// a redo loads the content the join left.
TEST_F(NewEiServerTest, UndoRemovesTheJoinedNodesAndRedoLoadsThemAgain)
{
    server_.SetScript(content_manager_test::kGetSchemaAndContent, [](const SimRequest& request) {
        content_manager_test::ContentAnswer answer;
        answer.content = request.IntParam(0) == kSourceEi
                             ? "<ROOT nodeid=\"1\" lastid=\"2\"><P nodeid=\"2\">brought</P></ROOT>"
                             : "<ROOT nodeid=\"1\" lastid=\"5\"><T nodeid=\"5\">target</T></ROOT>";
        return answer.ToAnswer();
    });
    const hs::InterfacePtr<IZelEIContentManager> eiContents = host_.Query<IZelEIContentManager>();
    ASSERT_TRUE(eiContents);
    // Whether the target's content holds each of the nodes.
    const auto holds = [&](const std::set<hs::int32>& nodes) {
        KelXMLContent* content = eiContents->GetEiContent(kTargetEi);
        std::vector<bool> found;
        for (const hs::int32 node : nodes)
            found.push_back(content != nullptr && content->GetNodeById(node) != nullptr);
        if (content != nullptr)
            content->Release();
        return found;
    };

    ASSERT_EQ(PlaceAndRun(kTypeJoining, kTargetEi), hs::kSuccess);
    ASSERT_TRUE(Data()->IsJoinedExisting());
    const std::set<hs::int32> copied = Data()->GetNodeIds();
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(holds(copied), std::vector<bool>{true});
    EXPECT_EQ(holds({5}), std::vector<bool>{true});

    ASSERT_TRUE(History()->Undo(builder_->GetDataBase()));
    EXPECT_EQ(holds(copied), std::vector<bool>{false});
    EXPECT_EQ(holds({5}), std::vector<bool>{true}) << "the target's own node stays";

    ASSERT_TRUE(History()->Redo(builder_->GetDataBase()));
    EXPECT_EQ(holds(copied), std::vector<bool>{true});
    EXPECT_EQ(server_.Journal().CountForCode(kDeleteObjects), 0) << "nothing of the server is deleted";
}

// Copying boxes on a page whose EI is fully checked out: one new EI per EI of type above 100 among
// the copies (a group gives its members, asked with the copy's content), none for a page EI type.
TEST_F(NewEiServerTest, CopiedBoxesGetOneNewEiPerEiAboveThePageTypes)
{
    KelPage page(hs::UIDRef(builder_->GetDataBase(), builder_->GetPages().front()));
    {
        VyZiPageData record{ZiPage(page.GetUIDRef())};
        record.SetEiId(3);
    }
    document_.SetEiInfo(3, 3, 701, true, true);
    document_.SaveDocData();
    const auto box = [&](double left, int eiId, int eiType) {
        KelPageItem item(page.CreateFrame(left, 100, 40, 40, false).GetUIDRef());
        item.SetEiId(eiId);
        item.SetEiType(eiType);
        return item;
    };
    const KelPageItem first = box(10, 40, 101);
    const KelPageItem second = box(60, 40, 101);
    const KelPageItem other = box(110, 41, 102);
    const KelPageItem pageType = box(160, 42, 100);
    const KelPageItem member1 = box(210, 43, 103);
    const KelPageItem member2 = box(260, 43, 103);
    KelPageItem group(hs::UIDRef(builder_->GetDataBase(),
                                 builder_->AddGroup({member1.GetUIDRef().GetUID(), member2.GetUIDRef().GetUID()})));
    group.SetEiId(43);
    group.SetEiType(103);
    hs::UIDList originals(first.GetUIDRef());
    for (const KelPageItem* item : {&second, &other, &pageType, static_cast<const KelPageItem*>(&group)})
        originals.Append(item->GetUIDRef().GetUID());

    const hs::InterfacePtr<hs::ICopyUtils> copyUtils(hs::UtilsBoss::QueryUtils<hs::ICopyUtils>());
    const hs::InterfacePtr<hs::ICommand> command(
        copyUtils->CreateDuplicateCommand(originals, {0, 300}, hs::UIDRef(), hs::kFalse));
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(command.get()), hs::kSuccess);

    std::multiset<int> sources;
    for (const SimRequest& request : server_.Journal().Requests())
        if (request.commandType == kCreateEi)
            sources.insert(request.IntParam(9));
    EXPECT_EQ(sources, (std::multiset<int>{40, 41, 43}));
    EXPECT_EQ(first.GetEiId(), 40) << "the originals keep their EIs";
    EXPECT_EQ(group.GetEiId(), 43);
    std::vector<KelPageItem> items;
    document_.GetPageItems(items, true, false, true, false);
    std::multiset<int> eiIds;
    for (const KelPageItem& item : items)
        eiIds.insert(item.GetEiId());
    // Originals: 40, 40, 41, 42, the group and its members 43; copies: 90 for the three EIs' frames
    // (two of EI 40, one of 41, the two members), 42 kept, and the copied group item keeps 43.
    EXPECT_EQ(eiIds.count(kCreatedEi), 5u);
    EXPECT_EQ(eiIds.count(42), 2u);
    EXPECT_EQ(eiIds.count(43), 4u);
}

} // namespace
} // namespace new_ei_server_test
