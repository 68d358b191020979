/*
 * Runs ZelServerCall against a scripted server and checks what a failed call shows the user. The
 * fixture registers a ZelErrorManager as the reporter, so a failing Execute opens a
 * ZelErrorDialog, and a handler queued beforehand copies its texts to shown_ and closes it. The
 * server's answer and that handler must both be in place before Execute. The last test registers a
 * reporter of its own and looks at the fault text alone, with no dialog.
 */
#include "ui/toolkit/ZelErrorManager.h"

#include "common/SCErrorAdvice.h"

#include "ScopedSpanishCatalogue.h"
#include "session/ServerCallTestSupport.h"
#include "common/SCErrorTypes.h"
#include "session/ZelServerCall.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/toolkit/ZelErrorDialog.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelTextEditor.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace server_call_test;

// The code indexes the table directly, so it must be one the table holds.
juce::String SCErrorMessagesText(int code)
{
    return juce::String(Utf8ToUtf16(SCErrorMessages[static_cast<std::size_t>(code)]).c_str());
}

// What the error dialog showed.
struct ShownDialog
{
    juce::String label;
    juce::String developer;
    bool moreInfoVisible = false;
};

// The server call path with the error manager as the registered reporter and the scripted modal
// service answering its dialogs.
class ErrorManagerServerTest : public ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        ZelErrorReporter::Register(&manager_);
    }

    // Queues the answer to one dialog; call it before the call that fails. The texts are copied
    // while the dialog still exists, and btOk then ends it.
    void AnswerAndRecord()
    {
        service_.AnswerDialog([this](VyJuceDialogComponent& dialog) {
            // A cast to a reference throws for a dialog of another kind, so a wrong dialog cannot
            // pass unnoticed.
            auto& error = dynamic_cast<ZelErrorDialog&>(dialog);
            shown_ = ShownDialog{error.GetErrorLabel().getText(), error.GetDeveloperInfo().getText(),
                                 error.GetMoreInfoButton().isVisible()};
            ScriptedModalService::PressButton(dialog, "btOk");
        });
    }

    ScriptedModalService service_;
    ZelErrorManager manager_;
    // Empty as long as no dialog has opened, which sets that case apart from a dialog with empty
    // texts.
    std::optional<ShownDialog> shown_;
};

TEST_F(ErrorManagerServerTest, ServerErrorListBecomesOneDialogWithItsDetails)
{
    ScopedSpanishCatalogue spanish("msgid \"Zel Error\"\nmsgstr \"Error de Zel\"\n");
    StartServer();
    SimAnswer answer = SimAnswer::Error(17, L"page is locked");
    // The items pair up as number and text: 3 with first, 4 with second. The last 5 has no text
    // after it.
    answer.infoItems = std::vector<SimValue>{SimValue::Int(3), SimValue::String(L"first"), SimValue::Int(4),
                                             SimValue::String(L"second"), SimValue::Int(5)};
    server_.SetAnswer(TestCommand::kCode, answer);
    AnswerAndRecord();

    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, nullptr, true));

    ASSERT_EQ(service_.Requests().size(), 1u);
    EXPECT_EQ(service_.Requests()[0].title, "Error de Zel");
    ASSERT_TRUE(shown_.has_value());
    // What failed in words; the code leads the details.
    const juce::String label = SCErrorMessagesText(17) + "\npage is locked";
    EXPECT_EQ(shown_->label, label);
    EXPECT_EQ(shown_->developer, "17 " + label + "\n\nfirst\n\nsecond"); // the odd fifth item is no detail
    EXPECT_TRUE(shown_->moreInfoVisible);
}

TEST_F(ErrorManagerServerTest, SenderFaultBecomesACode7Dialog)
{
    StartServer();
    server_.SetAnswer(TestCommand::kCode,
                      SimAnswer::Fault(SimFault::Side::Sender, "nskel:BadSession", "bad session", "sender-detail"));
    AnswerAndRecord();

    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, nullptr, true));

    ASSERT_EQ(service_.Requests().size(), 1u);
    ASSERT_TRUE(shown_.has_value());
    // The code's text and what to do for the user, the fault's own words in the details.
    EXPECT_EQ(shown_->label, juce::String("The connection to the server failed.") + "\n\n" + juce::String(GetErrorAdvice(7)));
    // Compares the start alone; FaultTextOfASoap12SenderFault below checks the fault text as a
    // whole.
    EXPECT_TRUE(shown_->developer.startsWith("7 " + juce::String("The connection to the server failed.") + "\n\nSOAP 1.2 fault:")) << shown_->developer;
    EXPECT_TRUE(shown_->moreInfoVisible);
}

// Records the fault text the manager builds from the live context of a failed call.
class FaultTextReporter : public ZelErrorReporter
{
public:
    // Formats at once, during the failing call, as the context belongs to that call; the resulting
    // string can be read afterwards.
    void ShowSoapFault(struct soap* context, const std::wstring& additionalText = {}) override
    {
        text = ZelErrorManager::FormatFaultText(context, additionalText);
    }
    std::optional<std::wstring> text;
};

TEST_F(ServerCallTest, FaultTextOfASoap12SenderFault)
{
    FaultTextReporter reporter;
    ZelErrorReporter::Register(&reporter);
    StartServer();
    server_.SetAnswer(TestCommand::kCode,
                      SimAnswer::Fault(SimFault::Side::Sender, "nskel:BadSession", "bad session", "sender-detail"));
    ZelServerCall call;
    TestCommand command;
    EXPECT_FALSE(call.Execute(command, nullptr, true));
    // The reporter is a local, so it is unregistered before the first ASSERT, which could leave
    // the test early.
    ZelErrorReporter::Register(nullptr);

    ASSERT_TRUE(reporter.text.has_value());
    EXPECT_EQ(*reporter.text,
              L"SOAP 1.2 fault: SOAP-ENV:Sender [nskel:BadSession]\n\"bad session\"\nDetail: sender-detail\n");
}
} // namespace
