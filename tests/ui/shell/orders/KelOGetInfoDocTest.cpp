// The document-information order through the GetInfoCurDoc request: the request waits on its
// connection thread while the idle task runs the order, which writes the answer.

#include "ui/shell/orders/KelOGetInfoDoc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "FakeModelUtils.h"
#include "TestTemporaryHome.h"
#include "WorkspaceFake.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelTestBlobs.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "soapH.h"
#include "ui/shell/orders/KelGetInfoCurDocHandler.h"
#include "ui/shell/orders/KelOrdenManager.h"
#include "ui/shell/orders/VyIdleTask.h"

namespace get_info_doc_test {

namespace fs = std::filesystem;

/// The front document the server asks about.
enum class Front
{
  None,
  Foreign,
  // Carries id 812 like SystemDocument, but its read-only flag makes the order answer it as it
  // does a foreign document.
  ReadOnlyCopy,
  SystemDocument,
};

struct InfoCase
{
  const char* name;
  Front front;
  // Zero means the answer must carry no error object at all; in that case text is not compared.
  int code;
  std::wstring text;
  std::wstring documentName;
  int pages;
};

void PrintTo(const InfoCase& row, std::ostream* out)
{
  *out << row.name;
}

class GetInfoCurDoc : public ::testing::TestWithParam<InfoCase>
{
 protected:
  GetInfoCurDoc()
  {
    home_.UseAsHome();
    InstallWorkspaceFake<FakeModelUtils>();
    InstallTestBlobs();
    KelGetInfoCurDocHandler::Register();
  }
  // Runs before the members are destroyed, so the handler is unregistered while the task and host
  // still exist.
  ~GetInfoCurDoc() override { KelGetInfoCurDocHandler::Unregister(); }

  TestTemporaryHome home_;
  hs::TestHost host_;
  VyIdleTask task_{nullptr, KelOrdenManager::GetInstance(), [] { return std::chrono::steady_clock::now(); },
                   [] {}};
};

TEST_P(GetInfoCurDoc, AnswersTheActiveDocumentOrWhyNot)
{
  const InfoCase& param = GetParam();
  KelDocument document;
  if (param.front != Front::None) {
    hs::DocumentSetup setup;
    setup.pageCount = 3;
    hs::DocBuilder builder(setup);
    const fs::path path = home_.Path() / "Front page.indd";
    ASSERT_TRUE(builder.WriteFile(hs::IDFile(path)));
    // The builder's document is closed once the file is written, so the document under test is the
    // one opened from the path.
    ZiDocument(builder.GetDocument()).Close();
    ASSERT_TRUE(document.Open(path.wstring(), true));
    // Foreign is the one document left without an id; the other two get 812 and differ only in the
    // read-only flag set next.
    if (param.front != Front::Foreign)
      document.SetDocumentId(812);
    document.SetReadOnly(param.front == Front::ReadOnlyCopy);
  }

  struct soap* context = soap_new();
  auto* request = soap_new_mkel__GetInfoCurDoc_Request(context);
  mkel__GetInfoCurDoc_Response* answer = nullptr;
  std::atomic<bool> returned{false};
  // The lambda captures locals by reference, so the thread must be joined before they go out of
  // scope.
  std::thread connection([&] {
    answer = static_cast<mkel__GetInfoCurDoc_Response*>(request->Execute());
    returned = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The order may not be queued yet on the first passes, so the task is run repeatedly on this
  // thread, for ten seconds at most.
  while (!returned && std::chrono::steady_clock::now() < deadline) {
    task_.RunTask(0, nullptr);
    std::this_thread::yield();
  }
  // After the join, the answer pointer written by the thread can be read here.
  connection.join();

  ASSERT_NE(answer, nullptr);
  if (param.code == 0) {
    EXPECT_EQ(answer->m_Error, nullptr);
  } else {
    ASSERT_NE(answer->m_Error, nullptr);
    EXPECT_EQ(answer->m_Error->m_Codigo, param.code);
    EXPECT_EQ(answer->m_Error->m_Descripcion, param.text);
  }
  // Checked for refusals too: they must leave the name empty and the page count at 0.
  EXPECT_EQ(answer->m_NombreDoc, param.documentName);
  EXPECT_EQ(answer->m_NumPaginas, param.pages);
  // The request was allocated in this context, so cleanup waits until the checks are done; the
  // context itself is freed last.
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
  if (document.IsValid())
    document.Close();
}

// NoDocument and SystemDocument both expect code 53, so only the text tells the two refusals
// apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetInfoCurDoc,
    ::testing::Values(InfoCase{"NoDocument", Front::None, 53, L"There is no active document.", L"", 0},
                      InfoCase{"ForeignDocument", Front::Foreign, 0, L"", L"Front page.indd", 3},
                      InfoCase{"ReadOnlyCopy", Front::ReadOnlyCopy, 0, L"", L"Front page.indd", 3},
                      InfoCase{"SystemDocument", Front::SystemDocument, 53, L"This document is already in the system.",
                               L"", 0}),
    [](const ::testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.name); });

} // namespace get_info_doc_test
