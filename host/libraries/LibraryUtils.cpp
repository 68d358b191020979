// Opening library files (0x9809): the document file of kind library, checked whole before
// anything is built.

#include "host/base/PMString.h"
#include "host/commands/ErrorUtils.h"
#include "host/database/DataBase.h"
#include "host/documents/file/DocumentFile.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/libraries/ILibraryList.h"
#include "host/libraries/ILibraryUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/SessionObjects.h"
#include "host/text/detail/StoryCheck.h"

namespace hs {

namespace {

// Opens a library file in two stages: everything is read and checked in local buffers, and only
// then is a database built and handed to the open-library list. A failed check goes through Fail,
// which writes the message to the journal, sets it as the global error and returns kFailure, so
// callers can return its result directly. The text is marked untranslatable because it is composed
// at run time and contains the file's path.
ErrorCode Fail(const std::string& message) {
  Journal::Write("library", message);
  PMString text(message);
  text.SetTranslatable(kFalse);
  ErrorUtils::PMSetGlobalErrorCode(kFailure, &text);
  return kFailure;
}

class LibraryUtils final : public CPMUnknown<ILibraryUtils> {
public:
  explicit LibraryUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  ErrorCode OpenLibrary(const IDFile& file, UIDRef* library) override {
    // Cleared first, so every failure leaves the caller with a null reference. The pointer itself
    // may be null.
    if (library) *library = UIDRef();
    InterfacePtr<ILibraryList> list(SessionObjects::Running()->GetApplicationBoss(), IID_ILIBRARYLIST);
    if (!list) return kFailure;
    // A file that is already open yields its existing library and is not read again.
    if (const UIDRef open = list->Find(file); !open.IsNull()) {
      if (library) *library = open;
      return kSuccess;
    }
    const std::string cannot = "cannot open the library " + file.GetPath().string() + ": ";
    std::vector<uchar> bytes;
    std::string error;
    if (!DocumentFile::ReadFromFile(file, bytes, error)) return Fail(cannot + "the file " + error);
    DocumentFile::Contents contents;
    if (!DocumentFile::Read(bytes, contents, error)) return Fail(cannot + "the file " + error);
    if (contents.kind != DocumentFile::Kind::kLibrary) return Fail(cannot + "the file is not a library");
    // The file's kind alone is not enough; the root object must be a library boss too.
    if (contents.objects[contents.root].boss != kLibraryBoss) return Fail(cannot + "its root object is not a library");
    // The last check that can fail, so a rejected file never reaches the list.
    if (!text::CheckStories(contents.objects, error)) return Fail(cannot + "the file is damaged: " + error);
    auto db = std::make_unique<DataBase>(IDataBase::Kind::kLibrary);
    // Building mode spans the population and the file assignments, and ends before the modified
    // flag is reset.
    db->SetBuilding(true);
    // The objects are moved out, so contents.objects must not be used after this.
    db->Populate(contents.root, contents.nextUID, std::move(contents.objects));
    db->SetSysFile(&file);
    db->SetOpenedFromFile(&file);
    db->SetBuilding(false);
    // Comes after all the setup, so the library enters the list marked unmodified.
    db->SetModified(kFalse);
    // Ownership passes to the list and db is null afterwards; the returned reference is the way to
    // reach the library.
    const UIDRef opened = list->Add(std::move(db));
    Journal::Write("library", "open " + file.GetPath().filename().string());
    if (library) *library = opened;
    return kSuccess;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LibraryUtils, kLibraryUtilsImpl);

}  // namespace hs
