// Object libraries: opening a library file, the lists that show it, metadata saved with the file,
// closing through the panel service's command and deleting the file, and damaged files.

#include "../layout/LayoutTestPlugIn.h"

#include "host/blackbox/IBlackBoxData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/layout/IHierarchy.h"
#include "host/libraries/ILibraryList.h"
#include "host/libraries/ILibraryMetadata.h"
#include "host/libraries/ILibraryPanelService.h"
#include "host/libraries/ILibraryReference.h"
#include "host/libraries/ILibraryUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/runtime/Host.h"
#include "host/services/IK2ServiceRegistry.h"
#include "host/session/ISession.h"

#include <gtest/gtest.h>

#include <fstream>

namespace librarytest {
namespace {

using namespace hs;

// Each test gets its own library file in the fixture's temporary folder, written from a layout
// document, and may damage, replace or delete it without touching another test.
class Libraries : public ::testing::Test {
protected:
  // The black-box record is set before the file is written so that it travels with frame a. The
  // assets are written in the order a, outer, and the tests find them by that order. EXPECT is
  // used because a constructor cannot use the ASSERT macros.
  Libraries() {
    doc_.builder.SetBlackBox(doc_.a, BlackBoxKey(0xC1A01), doctest::Record({4, 2}));
    file_ = fixture_.File("assets.hslib");
    EXPECT_TRUE(doc_.builder.WriteLibraryFile(file_, {doc_.a, doc_.outer}, {{"ReadOnly", "0"}}));
  }

  // Checks the result code against the expected one and returns the library. A failed check does
  // not stop the test, and the reference stays null if the open call does not fill it in, so a
  // caller that goes on to use the library should test it first.
  UIDRef Open(ErrorCode expected = kSuccess) {
    InterfacePtr<ILibraryUtils> utils(UtilsBoss::QueryUtils<ILibraryUtils>());
    UIDRef library;
    EXPECT_EQ(utils->OpenLibrary(file_, &library), expected);
    return library;
  }
  InterfacePtr<ILibraryList> List() { return InterfacePtr<ILibraryList>(Host::Get()->GetApplicationBoss(), IID_ILIBRARYLIST); }
  // The panel service is reached through the session's service registry as the default provider of
  // its service, and is looked up again on each call.
  InterfacePtr<ILibraryPanelService> Panels() {
    InterfacePtr<IK2ServiceRegistry> registry(Host::Get()->GetSession(), IID_IK2SERVICEREGISTRY);
    InterfacePtr<IPMUnknown> provider(registry->QueryDefaultServiceProvider(kLibraryPanelService));
    return InterfacePtr<ILibraryPanelService>(provider, IID_ILIBRARYPANELSERVICE);
  }
  // The library of each panel entry, in order.
  std::vector<UIDRef> PanelLibraries() {
    std::vector<UIDRef> libraries;
    for (int32 i = 0; i < Panels()->GetPanelCount(); ++i) {
      // The cast relies on the service handing out each entry as its ILibraryReference interface.
      // Close asks the entry for that interface by IID instead.
      InterfacePtr<ILibraryReference> entry(static_cast<ILibraryReference*>(Panels()->QueryNthPanel(i)));
      libraries.push_back(entry->GetLibraryRef());
    }
    return libraries;
  }
  // Closes the library through its panel entry's command.
  ErrorCode Close(const UIDRef& library) {
    // Looks for the first entry that shows the library and processes the command which the service
    // makes for it. The loop returns straight after that, since closing changes the very list it
    // walks. A library with no entry gives kFailure.
    for (int32 i = 0; i < Panels()->GetPanelCount(); ++i) {
      InterfacePtr<IPMUnknown> entry(Panels()->QueryNthPanel(i));
      if (InterfacePtr<ILibraryReference>(entry, IID_ILIBRARYREFERENCE)->GetLibraryRef() != library) continue;
      InterfacePtr<ICommand> close(Panels()->CreateCloseLibraryCommand(entry));
      return CmdUtils::ProcessCommand(close);
    }
    return kFailure;
  }

  layouttest::LayoutFixture fixture_;
  layouttest::LayoutDocument doc_;
  IDFile file_;
};

TEST_F(Libraries, OpenSetCloseReopenAndDelete) {
  const UIDRef library = Open();
  ASSERT_FALSE(library.IsNull());
  EXPECT_EQ(library.GetDataBase()->GetKind(), IDataBase::Kind::kLibrary);
  ASSERT_EQ(List()->GetLibraryCount(), 1);
  EXPECT_EQ(List()->GetNthLibrary(0), library);
  EXPECT_EQ(PanelLibraries(), std::vector<UIDRef>{library});
  EXPECT_EQ(library.GetDataBase()->GetSysFile()->GetPath(), file_.GetPath());
  EXPECT_EQ(library.GetDataBase()->GetOpenedFromFile()->GetPath(), file_.GetPath());
  EXPECT_EQ(Open(), library) << "a file already open gives its library";

  // The assets are page-item subtrees with their data.
  InterfacePtr<IHierarchy> root(library, IID_IHIERARCHY);
  ASSERT_EQ(root->GetChildCount(), 2);
  InterfacePtr<IBlackBoxData> data(UIDRef(library.GetDataBase(), root->GetChildUID(0)), IID_IBLACKBOXDATA);
  // The record holds two values and measures 10 bytes, one more than a record with a single value,
  // so the asset's data came through the file at full length.
  EXPECT_EQ(data->GetDataLength(BlackBoxKey(0xC1A01)), 10);
  // The second asset is the outer group. Its direct children are frame b and the inner group,
  // which makes 2; the frames inside the inner group are not counted.
  EXPECT_EQ(InterfacePtr<IHierarchy>(UIDRef(library.GetDataBase(), root->GetChildUID(1)), IID_IHIERARCHY)->GetChildCount(), 2)
      << "the group with its members";

  InterfacePtr<ILibraryMetadata> metadata(library, IID_ILIBRARYMETADATA);
  EXPECT_EQ(metadata->GetValue("ReadOnly"), "0");
  EXPECT_EQ(metadata->GetValue("ID"), "") << "absent";
  metadata->SetValue("ID", "42");
  // The interface pointers refer to objects in the library's database, so they are released before
  // that database is closed.
  metadata.reset();
  root.reset();
  data.reset();
  ASSERT_EQ(Close(library), kSuccess);
  EXPECT_EQ(List()->GetLibraryCount(), 0);

  // No save call stands between setting the value and closing, so reading 42 here shows that
  // closing wrote the metadata to the file.
  const UIDRef reopened = Open();
  EXPECT_EQ(InterfacePtr<ILibraryMetadata>(reopened, IID_ILIBRARYMETADATA)->GetValue("ID"), "42");
  ASSERT_EQ(Close(reopened), kSuccess);
  std::filesystem::remove(file_.GetPath());
  EXPECT_FALSE(std::filesystem::exists(file_.GetPath()));
  EXPECT_EQ(List()->GetLibraryCount(), 0);
  EXPECT_TRUE(PanelLibraries().empty());
}

TEST_F(Libraries, DamagedFilesAndDocumentsDoNotOpen) {
  // Cutting off the last 7 bytes leaves a file that begins like a library but is incomplete.
  std::filesystem::resize_file(file_.GetPath(), std::filesystem::file_size(file_.GetPath()) - 7);
  EXPECT_TRUE(Open(kFailure).IsNull());
  EXPECT_NE(ErrorUtils::PMGetGlobalErrorString().GetUTF8String().find("cannot open the library"), std::string::npos);
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  EXPECT_EQ(List()->GetLibraryCount(), 0);

  // The same path now holds an ordinary document, so the refusal must come from the content and
  // cannot come from the file name.
  ASSERT_TRUE(doc_.builder.WriteFile(file_));
  EXPECT_TRUE(Open(kFailure).IsNull()) << "a document is not a library";
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  std::filesystem::remove(file_.GetPath());
  EXPECT_TRUE(Open(kFailure).IsNull()) << "no file";
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  EXPECT_EQ(List()->GetLibraryCount(), 0);
}

// The library is deliberately not closed and has a changed value. The test is about the teardown
// after its last line, which has to cope with a library that is still open.
TEST_F(Libraries, ALibraryLeftOpenGoesWithTheSession) {
  const UIDRef library = Open();
  InterfacePtr<ILibraryMetadata>(library, IID_ILIBRARYMETADATA)->SetValue("ID", "7");
  EXPECT_EQ(List()->GetLibraryCount(), 1);
}

}  // namespace
}  // namespace librarytest
