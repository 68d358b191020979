// The book commands, all on the session database (undoable, except that files written stay):
//  - new book (0x10004, data 0x10007): writes an empty book file (replacing one of that name) and
//    makes a book for it, not yet listed; the item list then holds the book;
//  - create chapters (0x1000C, data 0x10008 document files): a chapter per document, not yet in
//    any book; a missing document fails the command and nothing is made; the item list then holds
//    the chapters;
//  - add chapters (0x10009, data 0x10008 book file and chapters): appends them to the open book;
//    a chapter whose document the book already has fails the command;
//  - remove chapters (0x1000A, same data): takes them out of the open book;
//  - save book (0x10006, item list = the book): writes the book file.

#include "host/books/IBook.h"
#include "host/books/IBookChapter.h"
#include "host/books/IBookContentCmdData.h"
#include "host/books/IBookContentMgr.h"
#include "host/books/INewBookCmdData.h"
#include "host/books/detail/BookModel.h"
#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

#include <algorithm>

namespace hs {

namespace {

// The base of the book commands: their target is the session workspace.
class BookCommand : public Command {
public:
  explicit BookCommand(IPMUnknown* boss) : Command(boss) { SetTarget(kSessionWorkspaceTarget); }

protected:
  // The open book the data names; kInvalidUID (the command refused) when none.
  UID TargetBook(const char* what) {
    InterfacePtr<IBookContentCmdData> data(this, IID_IBOOKCONTENTCMDDATA);
    const UID book = data ? books::FindOpenBook(data->GetTargetBook().GetPath()) : kInvalidUID;
    if (book == kInvalidUID) {
      layout::Refuse(std::string(what) + ": no open book " + (data ? data->GetTargetBook().GetPath().string() : ""));
    }
    return book;
  }
};

class NewBookCommand final : public BookCommand {
public:
  explicit NewBookCommand(IPMUnknown* boss) : BookCommand(boss) {}

  void Do() override {
    InterfacePtr<INewBookCmdData> data(this, IID_INEWBOOKCMDDATA);
    IDataBase* db = books::SessionDataBase();
    std::error_code ec;
    const std::filesystem::path file = data ? std::filesystem::absolute(data->GetBookFile().GetPath(), ec) : "";
    std::string error;
    if (!db || file.empty() || ec || !books::WriteBookFile(file, {}, error)) {
      layout::Refuse("new book: " + (error.empty() ? std::string("no book file") : error));
      return;
    }
    Journal::Write("file-written", file.string());
    const UID book = layout::NewObject(db, kBookBoss);
    InterfacePtr<IBook>(UIDRef(db, book), IID_IBOOK)->SetBookFile(IDFile(file));
    UIDList made(db);
    made.Append(book);
    SetItemList(made);
  }

  PMString* CreateName() override { return new PMString("New Book"); }
};

class CreateChaptersCommand final : public BookCommand {
public:
  explicit CreateChaptersCommand(IPMUnknown* boss) : BookCommand(boss) {}

  void Do() override {
    InterfacePtr<IBookContentCmdData> data(this, IID_IBOOKCONTENTCMDDATA);
    IDataBase* db = books::SessionDataBase();
    if (!data || !db) {
      layout::Refuse("create chapters: no data");
      return;
    }
    std::vector<std::filesystem::path> documents;
    for (const IDFile& file : data->GetContentFiles()) {
      std::error_code ec;
      const std::filesystem::path path = std::filesystem::absolute(file.GetPath(), ec);
      if (ec || !std::filesystem::is_regular_file(path, ec) || path.string().find('\n') != std::string::npos) {
        layout::Refuse("create chapters: no document " + file.GetPath().string());
        return;
      }
      documents.push_back(path);
    }
    UIDList made(db);
    for (const std::filesystem::path& document : documents) made.Append(books::NewChapter(db, document));
    SetItemList(made);
  }

  PMString* CreateName() override { return new PMString("Create Chapters"); }
};

class AddChaptersCommand final : public BookCommand {
public:
  explicit AddChaptersCommand(IPMUnknown* boss) : BookCommand(boss) {}

  void Do() override {
    const UID book = TargetBook("add chapters");
    if (book == kInvalidUID) return;
    IDataBase* db = books::SessionDataBase();
    InterfacePtr<IBookContentCmdData> data(this, IID_IBOOKCONTENTCMDDATA);
    InterfacePtr<IBookContentMgr> contents(UIDRef(db, book), IID_IBOOKCONTENTMGR);
    std::vector<UID> chapters = contents->GetContents();
    std::vector<std::filesystem::path> files = books::ChapterFiles(db, book);
    const UIDList adding = data->GetContentList();
    for (UID chapter : adding.GetUIDs()) {
      InterfacePtr<IBookChapter> entry(UIDRef(db, chapter), IID_IBOOKCHAPTER);
      if (adding.GetDataBase() != db || !entry) {
        layout::Refuse("add chapters: UID " + std::to_string(chapter) + " is not a chapter");
        return;
      }
      const std::filesystem::path file = entry->GetDocumentFile().GetPath();
      if (std::any_of(files.begin(), files.end(), [&](const auto& f) { return books::SameFile(f, file); })) {
        layout::Refuse("add chapters: the book has " + file.string() + " already");
        return;
      }
      files.push_back(file);
      chapters.push_back(chapter);
    }
    contents->SetContents(chapters);
  }

  PMString* CreateName() override { return new PMString("Add Chapters"); }
};

class RemoveChaptersCommand final : public BookCommand {
public:
  explicit RemoveChaptersCommand(IPMUnknown* boss) : BookCommand(boss) {}

  void Do() override {
    const UID book = TargetBook("remove chapters");
    if (book == kInvalidUID) return;
    IDataBase* db = books::SessionDataBase();
    InterfacePtr<IBookContentCmdData> data(this, IID_IBOOKCONTENTCMDDATA);
    InterfacePtr<IBookContentMgr> contents(UIDRef(db, book), IID_IBOOKCONTENTMGR);
    std::vector<UID> chapters = contents->GetContents();
    const UIDList removing = data->GetContentList();
    for (UID chapter : removing.GetUIDs()) {
      const auto it = std::find(chapters.begin(), chapters.end(), chapter);
      if (removing.GetDataBase() != db || it == chapters.end()) {
        layout::Refuse("remove chapters: UID " + std::to_string(chapter) + " is not a chapter of the book");
        return;
      }
      chapters.erase(it);
    }
    contents->SetContents(chapters);
    for (UID chapter : removing.GetUIDs()) db->DeleteUID(chapter);
  }

  PMString* CreateName() override { return new PMString("Remove Chapters"); }
};

class SaveBookCommand final : public BookCommand {
public:
  explicit SaveBookCommand(IPMUnknown* boss) : BookCommand(boss) { SetUndoability(kAutoUndo); }

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<IBook> book(items && items->Length() == 1 ? items->GetRef(0) : UIDRef(), IID_IBOOK);
    if (!book) {
      layout::Refuse("save book: no book");
      return;
    }
    const std::filesystem::path file = book->GetBookFile().GetPath();
    std::string error;
    if (!books::WriteBookFile(file, books::ChapterFiles(items->GetDataBase(), items->At(0)), error)) {
      layout::Refuse("save book: " + error);
      return;
    }
    Journal::Write("file-written", file.string());
  }

  PMString* CreateName() override { return new PMString("Save Book"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(NewBookCommand, kNewBookCmdImpl);
HS_REGISTER_IMPLEMENTATION(CreateChaptersCommand, kCreateChaptersCmdImpl);
HS_REGISTER_IMPLEMENTATION(AddChaptersCommand, kAddChaptersCmdImpl);
HS_REGISTER_IMPLEMENTATION(RemoveChaptersCommand, kRemoveChaptersCmdImpl);
HS_REGISTER_IMPLEMENTATION(SaveBookCommand, kSaveBookCmdImpl);

}  // namespace hs
