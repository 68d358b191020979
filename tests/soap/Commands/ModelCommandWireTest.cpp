// The model plug-in's commands on the wire: through the server call path to the simulated content
// server and back, with the server's journal showing what arrived.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/VyFileUtils.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetPreferences.h"
#include "soap/Commands/SCLogin.h"
#include "soap/Commands/SCPutContentFiles.h"
#include "soap/Commands/SCUploadDocumentPreview.h"
#include "soap/SoapWire.h"

namespace {

namespace fs = std::filesystem;
using namespace server_call_test;

// Sends commands through the real call path to a simulated server and checks both directions. The
// tests with a server follow one order: start it, set up an answer or files, execute the command,
// then read the typed results and the single request in the server's journal. One test needs no
// server and has an external tool parse the login XML. This helper opens a file for binary reading
// and gives the command an owned object to attach.
std::unique_ptr<VyFile> WireFileToSend(const fs::path& path)
{
  return std::make_unique<VyFile>(ToWidePath(path), VyFile::kRead | VyFile::kBinary, false);
}

// Also checks that the call produced exactly one request, so a silent retry would fail. EXPECT is
// used because ASSERT cannot return from a function with a result; with an empty journal the
// caller gets a default request.
SimRequest OnlyRequest(SimulatedServer& server)
{
  const std::vector<SimRequest> requests = server.Journal().Requests();
  EXPECT_EQ(requests.size(), 1u);
  return requests.empty() ? SimRequest{} : requests[0];
}

// Fills every login slot except 4 and 8, which the tests leave unset to see how gaps travel. The
// accented letters exercise the conversion to UTF-8.
void FillLogin(SCLogin& login)
{
  login.SetIntParam0(2);
  login.SetStringParam1(L"0f8fad5b-d9cb-469f-a165-70867728950e");
  login.SetStringParam2(L"mar\u00eda");
  login.SetStringParam3(L"s3cr\u00e9t-pass");
  login.SetIntParam5(6);
  login.SetIntParam6(1);
  login.SetIntParam7(16);
}

using ModelCommandWireTest = ServerCallTest;

TEST_F(ModelCommandWireTest, LoginCarriesItsSlotsAndReadsTheSession)
{
  StartServer();
  // Twelve answer slots, of which only 0 to 2 and 9 to 11 get values; the rest stay empty, so the
  // readers must go by position.
  std::vector<SimValue> data(12, SimValue::Empty());
  data[0] = SimValue::Int(9001);
  data[1] = SimValue::Int(77);
  data[2] = SimValue::Int(3);
  data[9] = SimValue::String(L"Mar\u00eda P\u00e9rez");
  data[10] = SimValue::String(L"mar\u00eda");
  data[11] = SimValue::Int(10);
  // The answer is registered under the command's code, 58, and has to be there before the call is
  // made.
  server_.SetAnswer(58, SimAnswer::Data(data));

  ZelServerCall call;
  SCLogin login;
  FillLogin(login);
  ASSERT_TRUE(call.Execute(login, nullptr, true));
  EXPECT_EQ(login.GetResultInt0(), 9001);
  EXPECT_EQ(login.GetResultInt1(), 77);
  EXPECT_EQ(login.GetResultInt2(), 3);
  EXPECT_EQ(login.GetUserName(), L"Mar\u00eda P\u00e9rez") << "UTF-8 on the wire, wide text here";
  EXPECT_EQ(login.GetLoginName(), L"mar\u00eda");
  EXPECT_EQ(login.GetAutoSaveMinutes(), 10);

  const SimRequest request = OnlyRequest(server_);
  EXPECT_EQ(request.commandType, 58);
  ASSERT_TRUE(request.params.has_value());
  const std::vector<SimValue>& slots = request.params->items;
  ASSERT_EQ(slots.size(), 9u);
  EXPECT_EQ(slots[0], SimValue::Int(2));
  EXPECT_EQ(slots[1], SimValue::String(L"0f8fad5b-d9cb-469f-a165-70867728950e"));
  EXPECT_EQ(slots[2], SimValue::String(L"mar\u00eda"));
  EXPECT_EQ(slots[3], SimValue::String(L"********")) << "the journal masks the password";
  // Slot 4 was never set, yet it arrives as an empty item. If it were dropped, later values would
  // move down and slot 7 would no longer hold 16.
  EXPECT_EQ(slots[4], SimValue::Empty());
  EXPECT_EQ(slots[7], SimValue::Int(16));
  // The search uses only the plain ASCII start of the password, so it finds a leak however the
  // accented letter after it is encoded.
  EXPECT_EQ(server_.Journal().ToJson().find("s3cr"), std::string::npos);
  EXPECT_EQ(ReadLogs(LogFolder()).find("s3cr"), std::string::npos) << "never in a log line";
}

TEST_F(ModelCommandWireTest, CapturedLoginEnvelopeIsWellFormedXml)
{
  SCLogin login;
  FillLogin(login);
  soap_test::WireContext wire;
  nskel__ExecCommand out;
  // Completing the request by hand gives the XML its full set of slots without a call or a server.
  out.command = login.CompleteRequest();
  const std::string xml = SOAP_TEST_WRITE(wire, nskel__ExecCommand, out, "nskel:ExecCommand");
  ASSERT_FALSE(xml.empty());
  const fs::path file = home_.Path() / "login-envelope.xml";
  TestTemporaryHome::WriteFile(file, xml);
  // Needs xmllint on the path of the machine that runs the test. It only parses the file, without
  // a schema, and its error output is joined to the normal output so that the reason shows in the
  // test log.
  const std::string check = "xmllint --noout '" + file.string() + "' 2>&1";
  EXPECT_EQ(std::system(check.c_str()), 0) << xml;
}

TEST_F(ModelCommandWireTest, PreferencesSendAnEmptyParameterListAndReadEveryKind)
{
  StartServer();
  // The 37 slots run from 0 to 36, so index 36 below is the last one, present but empty, and index
  // 37 is past the end; both read as 0.
  std::vector<SimValue> data(37, SimValue::Empty());
  data[3] = SimValue::Bool(true);
  data[25] = SimValue::Int(40);
  data[35] = SimValue::String(L"http://{host}/ayuda");
  server_.SetAnswer(55, SimAnswer::Data(data));

  ZelServerCall call;
  SCGetPreferences preferences;
  ASSERT_TRUE(call.Execute(preferences, nullptr, true));
  EXPECT_TRUE(preferences.GetResultBool(3));
  EXPECT_EQ(preferences.GetResultInt(25), 40);
  EXPECT_EQ(preferences.GetResultString(35), L"http://{host}/ayuda");
  EXPECT_EQ(preferences.GetResultInt(36), 0);
  EXPECT_EQ(preferences.GetResultInt(37), 0) << "past the end";

  const SimRequest request = OnlyRequest(server_);
  EXPECT_EQ(request.commandType, 55);
  ASSERT_TRUE(request.params.has_value()) << "an empty list, not a missing one";
  // The command has no slots, so the list arrives with no items; the check above makes sure that
  // the list itself was sent.
  EXPECT_TRUE(request.params->items.empty());
}

TEST_F(ModelCommandWireTest, ContentFilesTravelAsAttachmentsNamedAdjuntoContenido)
{
  StartServer();
  // The two files differ in size as well as content, so swapped or cut attachments are noticed.
  const std::string first = RandomBytes(3000, 3);
  const std::string second = RandomBytes(70000, 4);
  const fs::path folder = home_.Path() / "Temp";
  TestTemporaryHome::WriteFile(folder / "ei12" / "foto.jpg", first);
  TestTemporaryHome::WriteFile(folder / "ei12" / "nota.pdf", second);

  ZelServerCall call;
  SCPutContentFiles put;
  put.SetIntParam0(6);
  put.SetIntParam1(12);
  // The files are added in the order in which the journal must show them, and both carry the same
  // name, so only order, size and bytes tell them apart.
  put.AddContentFile(WireFileToSend(folder / "ei12" / "foto.jpg"), "AdjuntoContenido");
  put.AddContentFile(WireFileToSend(folder / "ei12" / "nota.pdf"), "AdjuntoContenido");
  // A path without a file: it travels as text in slot 3 and adds no attachment, which is why two
  // are expected below, not three.
  put.AddPathParam3(L"ei12/borrado.jpg");
  ASSERT_TRUE(call.Execute(put, nullptr, true));

  const SimRequest request = OnlyRequest(server_);
  EXPECT_EQ(request.commandType, 2);
  ASSERT_TRUE(request.params.has_value());
  const std::vector<SimValue>& slots = request.params->items;
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_EQ(slots[0], SimValue::Int(6));
  EXPECT_EQ(slots[1], SimValue::Int(12));
  // The kind is checked first, as only an array has entries worth counting.
  ASSERT_EQ(slots[2].kind, SimValue::Kind::Array);
  ASSERT_EQ(slots[2].items.size(), 2u);
  for (const SimValue& file : slots[2].items) {
    EXPECT_EQ(file.kind, SimValue::Kind::File);
    EXPECT_EQ(file.text, L"AdjuntoContenido");
  }
  EXPECT_EQ(slots[3], SimValue::Array({SimValue::String(L"ei12/borrado.jpg")}));
  ASSERT_EQ(request.attachments.size(), 2u);
  // The option joins the attachment's name and its size in bytes, so the 3000 bytes of the first
  // file give this text.
  EXPECT_EQ(request.attachments[0].option, "AdjuntoContenido:3000");
  // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of the failure message.
  EXPECT_TRUE(request.attachments[0].bytes == first);
  EXPECT_EQ(request.attachments[1].option, "AdjuntoContenido:70000");
  EXPECT_TRUE(request.attachments[1].bytes == second);
  for (const SimAttachment& attachment : request.attachments) {
    EXPECT_TRUE(attachment.complete);
    EXPECT_EQ(attachment.type, "AdjuntoContenido");
  }
}

TEST_F(ModelCommandWireTest, DocumentPreviewTravelsAsAnAttachmentNamedDocumentPreview)
{
  StartServer();
  // The header line adds 9 bytes to the 5000 random ones, so the option checked at the end must
  // read DocumentPreview:5009.
  const std::string pdf = "%PDF-1.4\n" + RandomBytes(5000, 5);
  const fs::path file = home_.Path() / "pdf" / "doc_U3_D7.pdf";
  TestTemporaryHome::WriteFile(file, pdf);

  ZelServerCall call;
  SCUploadDocumentPreview upload;
  // "PDF" becomes the type of the attachment, while the slot and the option use the name
  // DocumentPreview; the two must not be confused.
  upload.SetPreviewFile(WireFileToSend(file), "PDF");
  upload.SetIntParam1(4);
  ASSERT_TRUE(call.Execute(upload, nullptr, true));

  const SimRequest request = OnlyRequest(server_);
  EXPECT_EQ(request.commandType, 239);
  ASSERT_TRUE(request.params.has_value());
  ASSERT_EQ(request.params->items.size(), 2u);
  ASSERT_EQ(request.params->items[0].items.size(), 1u);
  EXPECT_EQ(request.params->items[0].items[0].text, L"DocumentPreview");
  EXPECT_EQ(request.params->items[1], SimValue::Int(4));
  ASSERT_EQ(request.attachments.size(), 1u);
  EXPECT_EQ(request.attachments[0].type, "PDF");
  EXPECT_EQ(request.attachments[0].option, "DocumentPreview:" + std::to_string(pdf.size()));
  EXPECT_TRUE(request.attachments[0].bytes == pdf);
}

} // namespace
