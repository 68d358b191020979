#pragma once
// The fixture of the editorial-item creation and change-stage tests: the simulated server, the user
// 101 logged in as an interactive client, the model's records, utilities and transient document data
// faked, stage privileges granted as a test lists them, message boxes and dialogs answered by the
// scripted modal service, and a stand-in page document of four pages (server page ids 41 to 44).

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZiDocument.h"
#include "host/framework/CPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "host/testing/TestHost.h"
#include "session/ConfigCacheTestSupport.h"
#include "session/ZelLoginData.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/ui/ScriptedModalService.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace ei_stage_test {

using config_cache_test::B;
using config_cache_test::I;
using config_cache_test::ListAnswer;
using config_cache_test::S;
using config_cache_test::ValueRow;

inline constexpr int kUserId = 101;
inline constexpr int kClientType = 2;
inline constexpr int kDocumentId = 900;
inline constexpr int kFirstPageId = 41;

/** (privilege, stage, configuration unit, scope) the fake grants; stage privileges only. */
inline std::set<std::tuple<int, int, int, int>> grantedStagePrivileges;

class StagePrivileges final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit StagePrivileges(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void LoadPrivileges() override {}
    bool HasObjectPrivilege(hs::int32 privilegeId, hs::int32 stageId, hs::int32 configUnitId,
                            hs::int32 scopeId) const override
    {
        return grantedStagePrivileges.count({privilegeId, stageId, configUnitId, scopeId}) > 0;
    }
    bool HasPrivilege(hs::int32, hs::int32, hs::int32) const override { return false; }
};

class EiStageServerTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        grantedStagePrivileges.clear();
        ASSERT_NE(InstallWorkspaceFake<StagePrivileges>(), nullptr);
        login_ = InstallWorkspaceFake<FakeLoginData>();
        login_->userId = kUserId;
        login_->clientType = kClientType;
        InstallWorkspaceFake<FakeModelUtils>();
        InstallTestBlobs();
        hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                         [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
        ZelLoginData::GetInstance().Attach();
        modal_ = std::make_unique<ScriptedModalService>();

        hs::DocumentSetup setup;
        setup.pageCount = 4;
        builder_ = std::make_unique<hs::DocBuilder>(setup);
        document_ = KelDocument(builder_->GetDocument());
        document_.SetDocumentId(kDocumentId);
        document_.SetDocType(1);
        for (int i = 0; i < 4; ++i)
            VyZiPageData(document_.GetPageByIndex(i)).SetPageId(kFirstPageId + i);
    }

    void TearDown() override
    {
        modal_.reset();
        std::vector<ZiDocument> open;
        GetOpenDocuments(open);
        document_ = KelDocument();
        for (ZiDocument& document : open)
            KelDocument(document).Close();
        ZelLoginData::GetInstance().Detach();
        ServerCallTest::TearDown();
    }

    /** The document's transient data, whose answers a test sets. */
    FakeVyTransDocData& TransientData()
    {
        const hs::InterfacePtr<IVyTransDocData> data(document_.GetUIDRef(), IVyTransDocData::kDefaultIID);
        return *static_cast<FakeVyTransDocData*>(data.get());
    }

    KelPage Page(int index) const { return KelPage(document_.GetPageByIndex(index)); }

    /** A frame on the page (index) storing the EI id and type and the box id. */
    KelPageItem AddFrame(int page, int eiId = 0, int eiType = 0, int boxId = 0)
    {
        KelPageItem item(Page(page).CreateFrame(10, 10, 50, 50, false).GetUIDRef());
        item.SetEiId(eiId);
        item.SetEiType(eiType);
        item.SetBoxId(boxId);
        return item;
    }

    hs::UIDList List(const std::vector<KelPageItem>& items) const
    {
        hs::UIDList list(builder_->GetDataBase());
        for (const KelPageItem& item : items)
            list.Append(item.GetUIDRef().GetUID());
        return list;
    }

    std::vector<SimRequest> Requests(int code) { return server_.Journal().RequestsForCode(code); }

    /** The messages of the alert boxes shown, in order. */
    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> messages;
        for (const ScriptedRequest& request : modal_->Requests())
        {
            if (request.kind == ScriptedRequest::Kind::Alert)
                messages.push_back(request.message.toStdString());
        }
        return messages;
    }

    hs::TestHost host_;
    FakeLoginData* login_ = nullptr;
    std::unique_ptr<ScriptedModalService> modal_;
    std::unique_ptr<hs::DocBuilder> builder_;
    KelDocument document_;
};

} // namespace ei_stage_test
