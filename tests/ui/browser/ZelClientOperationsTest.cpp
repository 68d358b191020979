// The schema catalogue load against the simulated content server, the local page file name and the
// display of server and order errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FakeLoginData.h"
#include "WorkspaceFake.h"
#include "common/MsgfmtCatalogue.h"
#include "common/VyLocalDataFolder.h"
#include "common/VyTranslations.h"
#include "host/base/HostSettings.h"
#include "host/testing/TestHost.h"
#include "session/KelRepositorioLocal.h"
#include "session/ServerCallTestSupport.h"
#include "ui/browser/ClientOperationsTestSupport.h"
#include "session/ZelLoginData.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/ZelErrorOperations.h"
#include "ui/browser/ZelLocalNames.h"
#include "ui/browser/ZelSchemaTranslations.h"
#include "ui/shell/orders/KelOrden.h"
#include "ui/toolkit/ZelErrorManager.h"

namespace client_operations_test {

namespace fs = std::filesystem;
using client_operations_support::CodeRecorder;
using server_call_test::Report;

// The command code serves twice: to script the server's answer and to pick the matching requests
// from the journal.
constexpr int kGetSchemasTrans = 319;
// With this language id in the host settings, the request must name the locale "de_DE".
constexpr hs::int32 kGerman = 3;

// An order whose error the test sets.
class PlainOrder final : public KelOrden
{
public:
    PlainOrder() : KelOrden(kRetirarPagina, false) {}
};

// Gives each test a running simulated server, a fake login named "ana" and German as the interface
// language.
class ClientOperations : public server_call_test::ServerCallTest
{
protected:
    // The base set-up runs first, and the fake login is installed and named before ZelLoginData
    // attaches. TearDown goes the other way, detaching before the base takes its parts down.
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(login_, nullptr);
        login_->loginName = L"ana";
        ZelLoginData::GetInstance().Attach();
        host_->GetSettings().languageId = kGerman;
    }

    void TearDown() override
    {
        // The binding of the "xsd" domain is not a member of the fixture, so it is dropped here to
        // keep a later test from finding this test's translations.
        ForgetDomain("xsd");
        ZelLoginData::GetInstance().Detach();
        ServerCallTest::TearDown();
    }

    // Writes a catalogue source with a UTF-8 header and one entry, compiles it in the temporary
    // home and returns the binary content. Both texts are pasted in unescaped, so they must not
    // contain quotes or backslashes.
    std::string Catalogue(const std::string& name, const std::string& translation)
    {
        const std::string po = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                               "msgid \"" + name + "\"\nmsgstr \"" + translation + "\"\n";
        const auto bytes = CompileCatalogue(po, "little", home_.Path() / "made.mo");
        // Built from iterators because a compiled catalogue contains zero bytes, at which a C
        // string would end.
        return std::string(bytes.begin(), bytes.end());
    }

    hs::TestHost host_;
    FakeLoginData* login_ = nullptr;
};

TEST_F(ClientOperations, TheSchemaCatalogueOfTheInterfaceLanguageIsBoundAndAnEmptyAnswerKeepsIt)
{
    server_.SetAnswer(kGetSchemasTrans, SimAnswer::Data({SimValue::Base64(Catalogue("Headline", "Schlagzeile"))}));
    LoadSchemaTranslations();
    EXPECT_EQ(TranslateInDomain("xsd", nullptr, L"Headline"), L"Schlagzeile");
    // Read after the first load only, so exactly one request is expected although the test loads
    // three times.
    const std::vector<SimRequest> requests = server_.Journal().RequestsForCode(kGetSchemasTrans);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].params->items.at(0).narrow, "de_DE");

    server_.SetAnswer(kGetSchemasTrans, SimAnswer::Data({SimValue::Base64("")}));
    LoadSchemaTranslations();
    EXPECT_EQ(TranslateInDomain("xsd", nullptr, L"Headline"), L"Schlagzeile") << "an empty answer binds nothing";
    // No report so far means that the single report counted below comes from the failed call.
    EXPECT_TRUE(reporter_.Reports().empty());

    // Replaces the scripted answer for the same code. The translation must also survive this
    // failure, since the earlier binding is not removed before a new catalogue has arrived.
    server_.SetAnswer(kGetSchemasTrans, SimAnswer::Fault(SimFault::Side::Receiver, "", "down", ""));
    LoadSchemaTranslations();
    EXPECT_EQ(reporter_.Reports().size(), 1u) << "a failed call is reported";
    EXPECT_EQ(TranslateInDomain("xsd", nullptr, L"Headline"), L"Schlagzeile");
}

TEST_F(ClientOperations, TheLocalPageFileIsInTempWithTheFixedVersionPart)
{
    // The expected folder is derived from "ana", the login name set in SetUp, because the function
    // under test takes no user argument.
    const fs::path temp = KelRepositorioLocal(GetLocalDataFolder(L"ana")).GetTempPath();
    // The name is "p", the id, "(00000)" and the extension. A negative id keeps its sign, so -3
    // gives "p-3(00000).idml".
    EXPECT_EQ(fs::path(MakeLocalPageFileName(812, L"indd")), temp / "p812(00000).indd");
    EXPECT_EQ(fs::path(MakeLocalPageFileName(-3, L"idml")), temp / "p-3(00000).idml");
}

TEST_F(ClientOperations, ServerErrorsReachTheErrorManagerAndOrderErrorsShowOnceAsAWarning)
{
    CodeRecorder recorder;
    // The recorder takes the place of the fixture's reporter. It is a local object, so the
    // fixture's reporter is registered again at the end, before the recorder goes out of scope.
    ZelErrorReporter::Register(&recorder);
    ShowErrorByCode(9, L"Library Id 4");
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0], std::make_pair(9, std::wstring(L"Library Id 4")));
    EXPECT_EQ(recorder.detailCounts[0], 0u);

    // A box is expected only for an error that is set and not yet marked as shown. The alias
    // column selects ShowOrderResult, which must behave like ShowOrderError.
    const struct {
        const char* what;
        int code;
        bool shown;
        bool alias;
        bool expectBox;
    } rows[] = {
        {"no error", 0, false, false, false},
        {"shown error", 17, true, false, false},
        {"unshown error", 17, false, false, true},
        {"unshown error through the alias", 21, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new service for each row starts with no requests, so the count below concerns this row
        // alone.
        ScriptedModalService modal;
        if (row.expectBox)
            modal.Answer(1);
        PlainOrder order;
        // For code 0 SetError is not called at all, which leaves the order in its initial state
        // without an error.
        if (row.code != 0)
            order.SetError(row.code, L"Page 40 is locked", row.shown);
        if (row.alias)
            ShowOrderResult(order);
        else
            ShowOrderError(order);
        ASSERT_EQ(modal.Requests().size(), row.expectBox ? 1u : 0u);
        if (row.expectBox) {
            const ScriptedRequest& box = modal.Requests()[0];
            EXPECT_EQ(box.title, juce::String("Zel"));
            EXPECT_EQ(box.iconKind, 2);
            // The text comes from the error manager's formatter, although the error itself is not
            // sent to the reporter; the final count stays at the one from ShowErrorByCode.
            EXPECT_EQ(box.message.toWideCharPointer(), ZelErrorManager::FormatErrorMessage(row.code, L"Page 40 is locked"));
        }
    }
    EXPECT_EQ(recorder.errors.size(), 1u) << "order errors do not go through the error manager";
    ZelErrorReporter::Register(&reporter_);
}

} // namespace client_operations_test
