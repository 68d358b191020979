/*
 * Checks how ZelErrorManager turns error codes, SOAP contexts and exceptions into text, dialogs
 * and log lines. The formatting functions come first, then the log through LoggedTest, then the
 * dialogs, where a ScriptedModalService answers in place of a user and handlers queued before the
 * dialog opens read its texts. Errors raised on the test's own thread are shown before the call
 * returns; those from a worker thread wait in the manager until messages are pumped. The last
 * tests cover repeated reports and the advice under the message.
 */
#include "ui/toolkit/ZelErrorManager.h"

#include "ScopedSpanishCatalogue.h"
#include "TestTemporaryHome.h"
#include "common/SCErrorAdvice.h"
#include "common/SCErrorTypes.h"
#include "common/VyException.h"
#include "common/VyLogger.h"
#include "common/VySoapException.h"
#include "common/VyTextUtils.h"
#include "testing/ui/ScriptedModalService.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/ConvertMacRomanToWide.h"
#include "ui/toolkit/ZelErrorDialog.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelTextEditor.h"

#include <gtest/gtest.h>
#include <stdsoap2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace
{
// What the dialog advises for the code.
std::wstring Advice(int code)
{
    // GetErrorAdvice can return null for a code without advice; an empty string lets the tests
    // append or compare the result without a null check.
    const char* advice = GetErrorAdvice(code);
    return advice != nullptr ? Utf8ToUtf16(advice) : std::wstring();
}

std::wstring TableText(int code)
{
    return Utf8ToUtf16(SCErrorMessages[static_cast<std::size_t>(code)]);
}

// What the dialog says of a failed exchange with the server (code 7).
const std::wstring kConnectionFailed = L"The connection to the server failed.";

TEST(ZelErrorManagerTest, FormatErrorMessageTable)
{
    // Code 0 and codes outside the table give the message alone: 69 still has a text, 70 and -1 do
    // not. After a table text the message follows on a new line, and an empty message adds no line
    // break.
    EXPECT_EQ(ZelErrorManager::FormatErrorMessage(0, L"abc"), L"abc");
    EXPECT_EQ(ZelErrorManager::FormatErrorMessage(5, L""), TableText(5));
    EXPECT_EQ(ZelErrorManager::FormatErrorMessage(5, L"x"), TableText(5) + L"\nx");
    EXPECT_EQ(ZelErrorManager::FormatErrorMessage(69, L""), TableText(69));
    EXPECT_EQ(ZelErrorManager::FormatErrorMessage(70, L"x"), L"x");
    EXPECT_EQ(ZelErrorManager::FormatErrorMessage(-1, L"x"), L"x");
    EXPECT_EQ(ZelErrorManager::FormatErrorMessage(0, L""), L"");
    EXPECT_EQ(ZelErrorManager::FormatErrorMessage(7, L"x"), L"The connection to the server failed.\nx")
        << "the protocol's name is left to the details";
}

TEST(ZelErrorManagerTest, FormatErrorMessageTranslatesTheTableText)
{
    const std::string id(SCErrorMessages[5]);
    ScopedSpanishCatalogue spanish("msgid \"" + id + "\"\nmsgstr \"Documento bloqueado \xc3\xa9\"\n");
    EXPECT_EQ(ZelErrorManager::FormatErrorMessage(5, L"x"), L"Documento bloqueado \u00e9\nx");
}

// A context of the SOAP runtime, freed at the end of the test.
struct Context
{
    Context() : soap(soap_new()) {}
    ~Context()
    {
        // One case sets the state to 0, so it is put back here for the runtime's clean-up.
        // Deserialised objects go first, then the other managed memory, then the context itself.
        soap->state = SOAP_INIT;
        soap_destroy(soap);
        soap_end(soap);
        soap_free(soap);
    }
    struct soap* soap;
};

TEST(ZelErrorManagerTest, FaultTextOfContextsSetUpByHand)
{
    const std::wstring notInitialised = L"Error: soap structure not initialized.Additional Information: \nx";
    // A null context and one whose state is not initialised give the same fixed text, and the
    // additional text still follows it.
    EXPECT_EQ(ZelErrorManager::FormatFaultText(nullptr, L"x"), notInitialised);
    {
        Context context;
        context.soap->state = 0;
        context.soap->error = SOAP_FAULT;
        EXPECT_EQ(ZelErrorManager::FormatFaultText(context.soap, L"x"), notInitialised);
    }
    {
        Context context; // no error: nothing at all, not even the additional text
        EXPECT_EQ(ZelErrorManager::FormatFaultText(context.soap, L"x"), std::nullopt);
    }
    {
        Context context; // SOAP 1.1 fault with a code only
        // Version 1 selects the SOAP 1.1 heading. The subcode, reason and detail left unset each
        // get a bracketed placeholder, and the empty additional text leaves out its label as well.
        context.soap->version = 1;
        context.soap->error = SOAP_FAULT;
        *soap_faultcode(context.soap) = "SOAP-ENV:Client";
        EXPECT_EQ(ZelErrorManager::FormatFaultText(context.soap, L""),
                  L"SOAP 1.1 fault: SOAP-ENV:Client [no subcode]\n\"[no reason]\"\nDetail: [no detail]\n");
    }
    {
        Context context; // no version: the runtime fills code and reason from the error number
        // With version 0 the heading gives the error number instead of a SOAP version. Parts of
        // the text are compared, since the rest comes from the runtime.
        context.soap->version = 0;
        context.soap->error = SOAP_EOF;
        const std::optional<std::wstring> text = ZelErrorManager::FormatFaultText(context.soap, L"more");
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->rfind(L"Error " + std::to_wstring(SOAP_EOF) + L" fault: ", 0), 0u) << *text;
        EXPECT_NE(text->find(L"[no subcode]\n\"End of file"), std::wstring::npos) << *text; // the runtime's reason
        const std::wstring tail = L"\nAdditional Information: \nmore";
        // Without this check a text shorter than the tail would make the unsigned subtraction
        // below wrap round.
        ASSERT_GT(text->size(), tail.size());
        EXPECT_EQ(text->substr(text->size() - tail.size()), tail) << *text;
    }
    {
        Context context; // Mac Roman reason and detail
        context.soap->version = 1;
        context.soap->error = SOAP_FAULT;
        *soap_faultcode(context.soap) = "SOAP-ENV:Server";
        *soap_faultstring(context.soap) = "caf\x8E \xA5";
        *soap_faultdetail(context.soap) = "\xA5 d";
        // The bytes 0x8E and 0xA5 come out as an accented e and a bullet, so reason and detail are
        // read as Mac Roman, not as UTF-8.
        EXPECT_EQ(ZelErrorManager::FormatFaultText(context.soap, L""),
                  L"SOAP 1.1 fault: SOAP-ENV:Server [no subcode]\n\"caf\u00e9 \u2022\"\nDetail: \u2022 d\n");
    }
}

TEST(ZelErrorManagerTest, FaultTextLabelsAreTranslated)
{
    // The second id ends in a line break, so its translation must bring its own. Labels without an
    // entry, such as [no detail], stay in English.
    ScopedSpanishCatalogue spanish("msgid \"[no reason]\"\nmsgstr \"[sin motivo]\"\n\n"
                                   "msgid \"Additional Information: \\n\"\nmsgstr \"M\xc3\xa1s: \\n\"\n");
    Context context;
    context.soap->version = 1;
    context.soap->error = SOAP_FAULT;
    *soap_faultcode(context.soap) = "c";
    EXPECT_EQ(ZelErrorManager::FormatFaultText(context.soap, L"y"),
              L"SOAP 1.1 fault: c [no subcode]\n\"[sin motivo]\"\nDetail: [no detail]\nM\u00e1s: \ny");
}

// Returns what the command writes to its standard output, read in pieces of up to 256 bytes until
// fread gives 0. A command that cannot be started gives an empty string.
std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[256];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    ::pclose(pipe);
    return output;
}

TEST(ConvertMacRomanToWideTest, AgreesWithTheIconvCommand)
{
    EXPECT_EQ(ConvertMacRomanToWide("\x8E"), L"\u00e9");
    EXPECT_EQ(ConvertMacRomanToWide("\xA5"), L"\u2022");
    EXPECT_EQ(ConvertMacRomanToWide(""), L"");

    TestTemporaryHome folder;
    std::string sample = "Caf\x8E, \xA5 r\x8Esum\x8E \x80\x81\x82 ";
    // Adds the 128 bytes from 0x80 to 0xFF. The counter is an int, as an eight-bit one could never
    // pass 0xFF and end the loop.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        sample.push_back(static_cast<char>(byte));
    const auto input = folder.Path() / "sample.txt";
    TestTemporaryHome::WriteFile(input, sample);
    const std::string expected = RunCommand("iconv -f MACINTOSH -t UTF-8 '" + input.string() + "'");
    // An iconv that cannot run gives no output; stopping here keeps that apart from a wrong
    // conversion.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ConvertMacRomanToWide(sample), Utf8ToUtf16(expected));
}

// The log file of the test, written into a temporary folder.
class LoggedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The logger is one instance for the process, so each test points it to its own folder
        // first. Level 0 lets through the error lines that the tests look for.
        VyLogger::GetInstance().SetFolder(folder_.Path());
        VyLogger::GetInstance().SetName("errors");
        VyLogger::GetInstance().SetLevel(0);
    }
    void TearDown() override { VyLogger::GetInstance().SetLevel(0); }

    // Joins the contents of the files in the folder, so the tests need not know the log's file
    // name. The order of the files is not defined, so search the result for parts instead of
    // comparing it whole.
    std::string Log() const
    {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
        {
            std::ifstream in(entry.path(), std::ios::binary);
            text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return text;
    }

    TestTemporaryHome folder_;
};

TEST_F(LoggedTest, LogExceptionWritesCodeNameNumberAndReport)
{
    // The SOAP exception carries its code and is logged as ERR_SOAP(7); the plain one is given no
    // code and is logged as ERR_ERROR_INTERNO(36).
    ZelErrorManager::LogException(VySoapException(7, std::string("lost")));
    ZelErrorManager::LogException(VyException(std::string("plain")));
    const std::string log = Log();
    EXPECT_NE(log.find("[ERROR] Exception: ERR_SOAP(7) Desc: exception: "), std::string::npos) << log;
    EXPECT_NE(log.find("lost"), std::string::npos) << log;
    EXPECT_NE(log.find("[ERROR] Exception: ERR_ERROR_INTERNO(36) Desc: exception: "), std::string::npos) << log;
}

TEST_F(LoggedTest, LogExceptionAboveTheThresholdWritesNothing)
{
    VyLogger::GetInstance().SetLevel(5);
    ZelErrorManager::LogException(VySoapException(7, std::string("lost")));
    VyLogger::GetInstance().SetLevel(0);
    EXPECT_EQ(Log().find("Exception:"), std::string::npos);
}

TEST_F(LoggedTest, WithoutTheManagerShowErrorIsOneErrorLine)
{
    // With null registered, Get still returns a usable reporter, one that writes to the log.
    // Message and details share one line: each detail is its number, a colon and its text, set
    // apart by semicolons.
    ZelErrorReporter::Register(nullptr);
    ZelErrorReporter::Get().ShowError(5, L"page 3", {ZelErrorInfo(1, L"first"), ZelErrorInfo(2, L"second")});
    const std::string log = Log();
    EXPECT_NE(log.find("[ERROR] error ERR_BLOQUEARDOC(5): page 3; 1: first; 2: second\n"), std::string::npos) << log;
}

TEST(ZelErrorManagerTest, ShowErrorOnTheMessageThreadRunsTheDialog)
{
    ScriptedModalService service;
    ZelErrorManager manager;
    juce::String label;
    juce::String developer;
    service.AnswerDialog([&](VyJuceDialogComponent& dialog) {
        auto& error = dynamic_cast<ZelErrorDialog&>(dialog);
        label = error.GetErrorLabel().getText();
        developer = error.GetDeveloperInfo().getText();
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    // The call returns after the dialog has closed, so the locals captured by the handler are
    // filled by the next line. Code 0 has no table text; the developer text leads with the code
    // and gives the detail's text without its number 3.
    manager.ShowError(0, L"plain", {ZelErrorInfo(3, L"d1")});
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].title, "Zel Error");
    EXPECT_EQ(label, "plain");
    EXPECT_EQ(developer, "0 plain\n\nd1");
}

// A transport fault tells the user what failed; the fault's own words are in the details.
TEST(ZelErrorManagerTest, ASoapFaultShowsTheCodesTextWithTheFaultInTheDetails)
{
    ScriptedModalService service;
    ZelErrorManager manager;
    juce::String label;
    juce::String developer;
    bool moreInfo = false;
    service.AnswerDialog([&](VyJuceDialogComponent& dialog) {
        auto& error = dynamic_cast<ZelErrorDialog&>(dialog);
        label = error.GetErrorLabel().getText();
        developer = error.GetDeveloperInfo().getText();
        moreInfo = error.GetMoreInfoButton().isVisible();
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    manager.ShowSoapFaultWithText(nullptr, L"x");
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(label, juce::String((kConnectionFailed + L"\n\n" + Advice(7)).c_str()));
    EXPECT_EQ(developer, juce::String((L"7 " + kConnectionFailed + L"\n\nError: soap structure not initialized."
                                       L"Additional Information: \nx").c_str()));
    EXPECT_TRUE(moreInfo);
}

TEST(ZelErrorManagerTest, ShowErrorFromAnotherThreadWaitsForTheMessageLoop)
{
    ScriptedModalService service;
    ZelErrorManager manager;
    std::thread worker([&] { manager.ShowError(5, L"from a worker", {}); });
    // The join can return because ShowError just queues the report. No messages are pumped here,
    // so a call that waited for its dialog would block both threads for good.
    worker.join();
    EXPECT_TRUE(service.Requests().empty()); // formatted on the worker, not shown yet
    EXPECT_EQ(manager.GetPendingCount(), 1u);

    juce::String label;
    service.AnswerDialog([&](VyJuceDialogComponent& dialog) {
        label = dynamic_cast<ZelErrorDialog&>(dialog).GetErrorLabel().getText();
    });
    EXPECT_TRUE(PumpUntil([&] { return manager.GetPendingCount() == 0; }, 5000));
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(label, juce::String((TableText(5) + L"\nfrom a worker\n\n" + Advice(5)).c_str()));
}

TEST(ZelErrorManagerTest, ErrorsStillPendingAreFreedWithTheManager)
{
    ScriptedModalService service; // no answer: a dialog shown would fail the test
    {
        ZelErrorManager manager;
        std::thread worker([&] {
            manager.ShowError(7, L"one", {ZelErrorInfo(1, L"d")});
            manager.ShowSoapFaultWithText(nullptr, L"two");
        });
        worker.join();
        EXPECT_EQ(manager.GetPendingCount(), 2u);
    } // LeakSanitizer reports them if they are not deleted here
    // The manager is gone by now; pumping gives an update that was still queued the chance to show
    // itself.
    PumpMessages(50); // the cancelled updates deliver nothing
    EXPECT_TRUE(service.Requests().empty());
}
} // namespace

namespace
{
// One user action whose server calls all fail the same way shows one dialog: the same report (code,
// message and details) right after its dialog closed, or while it is open, is only logged. A report
// that differs in a detail (another page refused), another error, the same one after the repeat
// window, and the same one after the user acted again (a retry) are shown.
TEST_F(LoggedTest, TheDialogJustClosedIsNotShownAgainForTheSameReportWithoutANewAction)
{
    // Five dialogs come from eight reports. The worker's copy, the second fault and the second
    // report of page 3102 are logged only; the first fault, page 3101, page 3102, its retry and
    // the last fault are shown.
    ScriptedModalService service;
    ZelErrorManager manager;
    std::vector<juce::String> developer;
    // workerError is copied, as the handler runs after this lambda has returned; the other
    // captures are locals of the test and live long enough.
    const auto answer = [&](bool workerError) {
        service.AnswerDialog([&, workerError](VyJuceDialogComponent& dialog) {
            developer.push_back(dynamic_cast<ZelErrorDialog&>(dialog).GetDeveloperInfo().getText());
            if (workerError)
            {
                // The same report from a worker, arriving while this dialog is open, is not stacked on it.
                std::thread worker([&] { manager.ShowSoapFaultWithText(nullptr, L"saving the layout"); });
                worker.join();
                // Pumps from within the open dialog, so the worker's report is handled before btOk
                // closes it. The pending count falls to 0 although no second dialog opens.
                EXPECT_TRUE(PumpUntil([&] { return manager.GetPendingCount() == 0; }, 5000));
            }
            ScriptedModalService::PressButton(dialog, "btOk");
        });
    };
    // One answer for each dialog expected; the worker joins in just for the first.
    for (int i = 0; i < 5; ++i)
        answer(i == 0);
    manager.ShowSoapFaultWithText(nullptr, L"saving the layout");
    manager.ShowSoapFaultWithText(nullptr, L"saving the layout");  // the same report: logged only
    manager.ShowError(3, L"Could not lock page", {ZelErrorInfo(3, L"page 3101")});
    manager.ShowError(3, L"Could not lock page", {ZelErrorInfo(3, L"page 3102")}); // another page: shown
    manager.ShowError(3, L"Could not lock page", {ZelErrorInfo(3, L"page 3102")}); // logged only
    ZelErrorManager::NoteUserAction();
    manager.ShowError(3, L"Could not lock page", {ZelErrorInfo(3, L"page 3102")}); // a retry: shown
    // With a window of 0 no report counts as a repeat in time, so the test need not sleep.
    manager.SetRepeatWindow(std::chrono::milliseconds(0));
    manager.ShowSoapFaultWithText(nullptr, L"saving the layout"); // the window has passed: shown
    EXPECT_EQ(service.Requests().size(), 5u);
    ASSERT_EQ(developer.size(), 5u);
    const std::wstring fault = L"7 " + kConnectionFailed + L"\n\nError: soap structure not initialized.Additional Information: \nsaving the layout";
    const std::wstring lock = L"3 " + TableText(3) + L"\nCould not lock page\n\n";
    // The texts are in the order shown. Entries 2 and 3 are equal, as the second of them is the
    // retry after the user action; entries 1 and 2 differ in the detail alone.
    EXPECT_EQ(developer[0], juce::String(fault.c_str()));
    EXPECT_EQ(developer[1], juce::String((lock + L"page 3101").c_str()));
    EXPECT_EQ(developer[2], juce::String((lock + L"page 3102").c_str()));
    EXPECT_EQ(developer[3], juce::String((lock + L"page 3102").c_str()));
    EXPECT_EQ(developer[4], juce::String(fault.c_str()));
    EXPECT_NE(Log().find("error ERR_SOAP(7) not shown again: the same dialog was just closed"), std::string::npos)
        << Log();
    EXPECT_NE(Log().find("error ERR_BLOQUEAR_PAGINA(3) not shown again: the same dialog was just closed"),
              std::string::npos)
        << Log();
}

// Under the message the dialog says what the user can do about the code; a code without advice
// shows its message alone.
TEST(ZelErrorManagerTest, TheDialogAdvisesWhatToDo)
{
    ScriptedModalService service;
    ZelErrorManager manager;
    std::vector<juce::String> labels;
    for (int i = 0; i < 2; ++i)
        service.AnswerDialog([&](VyJuceDialogComponent& dialog) {
            labels.push_back(dynamic_cast<ZelErrorDialog&>(dialog).GetErrorLabel().getText());
            ScriptedModalService::PressButton(dialog, "btOk");
        });
    manager.ShowSoapFaultWithText(nullptr, L"x");
    manager.ShowError(52, L"User lector may not change names", {});
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], juce::String((kConnectionFailed + L"\n\nThe server could not be reached or did not answer. Nothing "
                                                      L"is lost: your open documents stay as they are. Check that the "
                                                      L"network is up and the server is running, then try again.")
                                          .c_str()));
    EXPECT_EQ(Advice(52), L"") << "52: the server's text says why";
    // Without advice the label ends with the message: no blank lines are left below it.
    EXPECT_EQ(labels[1], juce::String((TableText(52) + L"\nUser lector may not change names").c_str()));
}
} // namespace
