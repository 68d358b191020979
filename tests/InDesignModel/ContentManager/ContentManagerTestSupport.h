#pragma once
// Test support for the session content manager: the model's implementations on the session
// workspace with a signed-in login name, the simulated content server, and scripted content answers.

#include <gtest/gtest.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "InDesignModel/Core/ModelWorkspaceHost.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "commonclient/Content/KelXMLContent.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"
#include "session/ZelPrivileges.h"

namespace content_manager_test {

constexpr int kGetSchemaAndContent = 112;
constexpr int kPutContentFiles = 2;
constexpr int kImportContent = 258;

/** The XML library, set up once per process and ended with the test program. */
inline void InitialiseXmlOnce()
{
    class XmlEnvironment : public ::testing::Environment
    {
    public:
        void TearDown() override { XERCES_CPP_NAMESPACE::XMLPlatformUtils::Terminate(); }
    };
    static const bool initialised = [] {
        XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize();
        ::testing::AddGlobalTestEnvironment(new XmlEnvironment);
        return true;
    }();
    (void)initialised;
}

/** The parts of one scripted answer to a content request. */
struct ContentAnswer
{
    std::string schema;
    std::string content = "<ROOT nodeid=\"1\" lastid=\"1\">text</ROOT>";
    int schemaFlag = 0;
    std::wstring schemaName = L"ei.xsd";
    // Slot 4: none when empty, else the record's fields.
    std::vector<SimValue> record;

    SimAnswer ToAnswer() const
    {
        std::vector<SimValue> slots = {SimValue::Base64(schema), SimValue::Base64(content),
                                       SimValue::Int(schemaFlag), SimValue::String(schemaName)};
        slots.push_back(record.empty() ? SimValue::Empty() : SimValue::Array(record));
        return SimAnswer::Data(std::move(slots));
    }
};

/** An object record of the given kind whose int field 3 is the value. */
inline std::vector<SimValue> ObjectRecord(int kind, int field3)
{
    return {SimValue::Int(kind), SimValue::Empty(), SimValue::Empty(), SimValue::Int(field3)};
}

/**
    A fresh profile folder, the simulated server (answering every content request with `answer_`
    unless a test sets another), the model's workspace with the login data attached and the login
    name "ana", and the workspace's content manager. What the model keeps for the process (the client
    configuration read from this profile, the connection pool, the login data) is forgotten after
    every case (common/VyModuleState.h): the suites of this fixture run whole in one process.
*/
class ContentManagerTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        InitialiseXmlOnce();
        StartServer();
        ASSERT_TRUE(host_.IsLoaded());
        loginData_ = host_.Query<IZelLoginData>();
        ASSERT_TRUE(loginData_);
        ZelLoginData::GetInstance().Attach();
        loginData_->SetLoginName(L"ana");
        manager_ = host_.Query<IZelContentManager>();
        ASSERT_TRUE(manager_);
        server_.SetScript(kGetSchemaAndContent, [this](const SimRequest&) { return answer_.ToAnswer(); });
    }

    void TearDown() override
    {
        // The facade holds the workspace's privileges (taken at the first text edit's check) until
        // the shut-down gives them back; without it the test's workspace would outlive its host.
        ZelPrivileges::GetInstance().Detach();
        ZelLoginData::GetInstance().Detach();
        ServerCallTest::TearDown();
    }

    int Requests(int commandType) { return server_.Journal().CountForCode(commandType); }

    // The login's local data folder (created by the first use of the context or a Temp file).
    std::filesystem::path LocalFolder() const { return home_.Path() / "Zel-LOCAL" / "ana"; }

    ContentAnswer answer_;
    ModelWorkspaceHost host_;
    hs::InterfacePtr<IZelLoginData> loginData_;
    hs::InterfacePtr<IZelContentManager> manager_;
};

} // namespace content_manager_test
