#pragma once
// The fixture of the orders that talk to the simulated content server: a test host with the
// model's login data, utilities and records faked, the user "ana" logged in, message boxes answered
// by the scripted modal service, and stand-in documents written where a test wants them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FakeLoginData.h"
#include "FakeModelUtils.h"
#include "common/VyLocalDataFolder.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelTestBlobs.h"
#include "commonZi/ZiDocument.h"
#include "host/documents/IDocument.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/styles/IStyleGroupManager.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "session/KelRepositorioLocal.h"
#include "session/ServerCallTestSupport.h"
#include "session/ZelLoginData.h"
#include "testing/ui/ScriptedModalService.h"

namespace orders_test {

inline constexpr int kOrderClientType = 3;

class OrderServerTest : public server_call_test::ServerCallTest
{
 protected:
  void SetUp() override
  {
    ServerCallTest::SetUp();
    StartServer();
    login_ = InstallWorkspaceFake<FakeLoginData>();
    login_->loginName = L"ana";
    login_->clientType = kOrderClientType;
    login_->sessionId = 77;
    InstallWorkspaceFake<FakeModelUtils>();
    InstallTestBlobs();
    ZelLoginData::GetInstance().Attach();
  }

  void TearDown() override
  {
    ZelLoginData::GetInstance().Detach();
    ServerCallTest::TearDown();
  }

  KelRepositorioLocal Repository() const { return KelRepositorioLocal(GetLocalDataFolder(L"ana")); }

  /// A stand-in document of `pages` pages with the paragraph and character styles, written to the file.
  static void WriteDocument(const std::filesystem::path& file, int pages = 1, const std::vector<std::string>& styles = {},
                            const std::vector<std::string>& characterStyles = {})
  {
    hs::DocBuilder builder;
    builder.AddSpread(pages);
    const hs::UIDRef workspace =
        hs::InterfacePtr<hs::IDocument>(builder.GetDocument(), hs::IID_IDOCUMENT)->GetDocWorkSpace();
    const hs::InterfacePtr<hs::IStyleGroupManager> paragraphs(workspace, hs::IID_IPARASTYLEGROUPMANAGER);
    for (const std::string& style : styles)
      paragraphs->NewStyle(hs::kInvalidUID, hs::PMString(style));
    const hs::InterfacePtr<hs::IStyleGroupManager> characters(workspace, hs::IID_ICHARSTYLEGROUPMANAGER);
    for (const std::string& style : characterStyles)
      characters->NewStyle(hs::kInvalidUID, hs::PMString(style));
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(builder.WriteFile(hs::IDFile(file)));
    ZiDocument(builder.GetDocument()).Close();
  }

  static std::string ReadBytes(const std::filesystem::path& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  /// Closes every document open in the host (a test's TearDown, before the host goes).
  static void CloseOpenDocuments()
  {
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    for (ZiDocument& document : open)
      KelDocument(document).Close();
  }

  std::vector<SimRequest> Requests(int code) { return server_.Journal().RequestsForCode(code); }

  std::vector<std::string> AlertMessages() const
  {
    std::vector<std::string> messages;
    for (const ScriptedRequest& request : modal_.Requests())
      messages.push_back(request.message.toStdString());
    return messages;
  }

  hs::TestHost host_;
  FakeLoginData* login_ = nullptr;
  ScriptedModalService modal_;
};

} // namespace orders_test
