// What the book commands work on: the new-book data (0x10007) and the chapter data (0x10008).

#include "host/books/IBookContentCmdData.h"
#include "host/books/INewBookCmdData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

// Plain holders that carry arguments from the caller to a command: the caller fills them before
// processing, and the command's Do queries them from its own boss. They neither mark changes nor
// transfer to a stream, so the values live only as long as the object.
class NewBookCmdData final : public CPMUnknown<INewBookCmdData> {
public:
  explicit NewBookCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetBookFile(const IDFile& file) override { file_ = file; }
  IDFile GetBookFile() const override { return file_; }

private:
  IDFile file_;
};

// Creating chapters reads only the files; adding and removing read the book and the chapter list.
class BookContentCmdData final : public CPMUnknown<IBookContentCmdData> {
public:
  explicit BookContentCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetTargetBook(const IDFile& bookFile) override { book_ = bookFile; }
  IDFile GetTargetBook() const override { return book_; }
  void SetContentFiles(const K2Vector<IDFile>& files) override { files_ = files; }
  K2Vector<IDFile> GetContentFiles() const override { return files_; }
  void SetContentList(const UIDList& chapters) override { chapters_ = chapters; }
  UIDList GetContentList() const override { return chapters_; }

private:
  IDFile book_;
  K2Vector<IDFile> files_;
  // The add and remove commands refuse listed chapters whose list names another database than the
  // session's.
  UIDList chapters_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(NewBookCmdData, kNewBookCmdDataImpl);
HS_REGISTER_IMPLEMENTATION(BookContentCmdData, kBookContentCmdDataImpl);

}  // namespace hs
