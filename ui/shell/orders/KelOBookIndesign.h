#pragma once
// The book order: a host book built from open system page documents.

#include <map>
#include <string>
#include <vector>

#include "host/base/UIDRef.h"
#include "ui/shell/orders/KelOrden.h"

namespace hs {
class IBookManager;
}

/**
    Builds the book "<name>.indb" in Temp (the name's extension replaced) from the open page
    documents named by their server ids: an open book of that name is emptied and refilled, else
    the book is created and opened. The chapters are the documents' files, ordered by the smallest
    page order among each document's requested pages (2147483647 when none). Documents that are not
    open are left out with an INFO line.

    Errors, all 36: a book name that is not one plain name component, a session without books, a
    book that cannot be created or opened, a chapter removal that fails (the emptying stops at
    once), and documents whose chapters could not be made or added (left out, named at the end).
    Kind 31. Main thread only.
*/
class KelOBookIndesign : public KelOrden
{
 public:
  explicit KelOBookIndesign(bool notifyOnDone);
  ~KelOBookIndesign() override;

  /// Appends the page id to the document's list (a page given twice is listed twice).
  void AddPage(int documentId, int pageId) { documents_[documentId].push_back(pageId); }
  void SetBookFileName(const std::wstring& name) { bookFileName_ = name; }
  const std::map<int, std::vector<int>>& GetDocuments() const { return documents_; }
  const std::wstring& GetBookFileName() const { return bookFileName_; }

  void Ejecutar() override;

 private:
  struct Chapter
  {
    int key = 0;
    int documentId = 0;
    std::wstring path;
  };

  /// The open book whose file name without extension is the book name's, compared lower-cased.
  hs::UIDRef FindOpenBook(hs::IBookManager& manager) const;
  bool EmptyBook(const hs::UIDRef& book, const std::wstring& bookPath);
  hs::UIDRef CreateAndOpenBook(hs::IBookManager& manager, const std::wstring& bookPath);
  void FillBook(hs::IBookManager& manager, const hs::UIDRef& book, const std::wstring& bookPath);
  /// Creates the document's chapter and adds it to the book; false when either command fails.
  static bool AddChapter(const std::wstring& documentPath, const std::wstring& bookPath);

  std::map<int, std::vector<int>> documents_;
  std::wstring bookFileName_;
};
