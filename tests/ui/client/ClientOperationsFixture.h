#pragma once
// The fixture of the client operations on documents: the orders' server fixture (the simulated
// content server, the user "ana" logged in, message boxes and dialogs answered by the scripted modal
// service) with the stage privileges of the change-stage tests, the model's content manager and
// transient document data faked, and page and styles documents checked out into the user's
// repository.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "commonZi/KelDocument.h"
#include "commonZi/VyZiPageData.h"
#include "commonZi/ZiDocument.h"
#include "host/base/IDFile.h"
#include "host/objects/InterfacePtr.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/InstallAddIn.h"
#include "testing/model/FakeVyTransDocData.h"
#include "testing/model/FakeZelContentManager.h"
#include "ui/panels/EiStageServerFixture.h"
#include "ui/shell/orders/OrderServerFixture.h"

namespace client_operations_test {

namespace fs = std::filesystem;

constexpr int kCheckIn = 50;
constexpr int kSyncDocPages = 53;
constexpr int kUndoCheckOut = 68;
constexpr int kGetObjectStageInfo = 121;
constexpr int kCheckinDocStyles = 137;
constexpr int kCheckDeletedObjects = 143;
constexpr int kPageEiType = 1;
constexpr int kStoryEiType = 2;

/**
    A checked-out page document: two pages with the server ids `firstPage` and the next one, each
    with its own EI (type 1, id page + 100) and a story EI (type 2, id page + 200); `held` names the
    EIs whose layout and content the user holds.
*/
struct PageDocument
{
  int id = 812;
  int firstPage = 45;
  std::set<int> held;

  int PageEi(int index) const { return firstPage + index + 100; }
  int StoryEi(int index) const { return firstPage + index + 200; }
};

class ClientOperationsTest : public orders_test::OrderServerTest
{
 protected:
  void SetUp() override
  {
    OrderServerTest::SetUp();
    ei_stage_test::grantedStagePrivileges.clear();
    InstallWorkspaceFake<ei_stage_test::StagePrivileges>();
    login_->userId = 101;
    login_->initialised = true;
    contents_ = InstallWorkspaceFake<FakeZelContentManager>();
    contents_->exportEiContentAnswer = true;
    hs::InstallAddIn(hs::kDocBoss, IVyTransDocData::kDefaultIID,
                     [](hs::IPMUnknown* boss) { return new FakeVyTransDocData(boss); });
    // The page synchronisation answers each page as sent, in place.
    server_.SetScript(kSyncDocPages, [](const SimRequest& request) {
      std::vector<SimValue> rows;
      for (const SimValue& page : request.params->items.at(2).items) {
        std::vector<SimValue> fields(21, SimValue::Empty());
        fields[0] = SimValue::Int(static_cast<int>(page.items.at(0).number));
        fields[1] = SimValue::Int(static_cast<int>(page.items.at(1).number));
        fields[2] = SimValue::Int(static_cast<int>(page.items.at(0).number));
        fields[3] = SimValue::Int(0);
        fields[4] = SimValue::Int(0);
        fields[6] = SimValue::Int(0);
        fields[20] = SimValue::Int(0);
        rows.push_back(SimValue::Array(fields));
      }
      return SimAnswer::Data({SimValue::Array(rows), SimValue::Empty(), SimValue::Bool(false), SimValue::Int(0)});
    });
  }

  void TearDown() override
  {
    CloseOpenDocuments();
    OrderServerTest::TearDown();
  }

  fs::path PagePath(int documentId) const
  {
    return fs::path(Repository().GetPaginasPath(documentId)) / fmt::format("p{:d}(00003).indd", documentId);
  }

  /// Writes the document into the repository and opens it with a view (it becomes the active one);
  /// `build` adds to the stand-in document before it is written.
  KelDocument OpenPageDocument(const PageDocument& spec, const std::function<void(hs::DocBuilder&)>& build = {})
  {
    hs::DocumentSetup setup;
    setup.pageCount = 2;
    hs::DocBuilder builder(setup);
    if (build)
      build(builder);
    const fs::path path = PagePath(spec.id);
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(builder.WriteFile(hs::IDFile(path)));
    ZiDocument(builder.GetDocument()).Close();
    KelDocument document;
    EXPECT_TRUE(document.Open(path.wstring(), true));
    document.SetDocumentId(spec.id);
    document.SetDocType(1);
    document.SetVersion(3);
    for (int i = 0; i < 2; ++i) {
      VyZiPageData data(document.GetPageByIndex(i));
      data.SetPageId(spec.firstPage + i);
      data.SetOrder(i + 1);
      data.SetPageIndex(i);
      data.SetEiId(spec.PageEi(i));
      for (const auto& [ei, type] : {std::pair{spec.PageEi(i), kPageEiType}, std::pair{spec.StoryEi(i), kStoryEiType}}) {
        const bool held = spec.held.count(ei) != 0;
        document.SetEiInfo(ei, 0, spec.firstPage + i, held, held);
        document.SetEiLayoutCheckout(ei, held, held);
        document.SetEiContentCheckout(ei, held, held);
        document.SetEiType(ei, type);
      }
    }
    document.SaveDocData();
    EXPECT_TRUE(document.Save());
    return document;
  }

  /// A styles document (type 9) with the id, checked out into its folder and opened with a view.
  KelDocument OpenStylesDocument(int id)
  {
    const fs::path path = fs::path(Repository().GetDocStylesPath(id)) / "styles.indd";
    hs::DocBuilder builder;
    fs::create_directories(path.parent_path());
    EXPECT_TRUE(builder.WriteFile(hs::IDFile(path)));
    ZiDocument(builder.GetDocument()).Close();
    KelDocument document;
    EXPECT_TRUE(document.Open(path.wstring(), true));
    document.SetDocType(9);
    document.SetDocumentId(id);
    return document;
  }

  /// The document's transient data, whose answers a test sets.
  static FakeVyTransDocData& TransientData(const KelDocument& document)
  {
    const hs::InterfacePtr<IVyTransDocData> data(document.GetUIDRef(), IVyTransDocData::kDefaultIID);
    return *static_cast<FakeVyTransDocData*>(data.get());
  }

  /// The command codes sent, in order.
  std::vector<int> Codes()
  {
    std::vector<int> codes;
    for (const SimRequest& request : server_.Journal().Requests())
      if (request.operation == "ExecCommand")
        codes.push_back(request.commandType);
    return codes;
  }

  /// The document ids of the check-ins sent, in order.
  std::vector<int> CheckedInDocuments()
  {
    std::vector<int> ids;
    for (const SimRequest& request : Requests(kCheckIn))
      ids.push_back(static_cast<int>(request.params->items.at(1).items.at(0).number));
    return ids;
  }

  FakeZelContentManager* contents_ = nullptr;
};

} // namespace client_operations_test
