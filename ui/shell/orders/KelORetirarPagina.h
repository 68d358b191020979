#pragma once
// The check-out order: pages and editorial items checked out, their documents brought into the
// local repository, opened and set up with the server's data.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/shell/orders/KelOrden.h"

class KelDocument;
class SDInfoDoc;
class SCCheckOut;

/**
    Checks the pages and editorial items out (`SCCheckOut`), decides per answered document whether
    its file must be downloaded (`SCDownloadDoc`, into the repository's Temp folder), places new
    files in the repository (Paginas/<id>, or SoloLectura/<id> with "-SL" for a read-only
    check-out), opens them and writes the server's data into them, with the document-styles check
    against the server's styles document. The whole run is one command sequence under the model's
    database observer lock.

    Failures are told to the user on the way (the server call shows a refused check-out, a message
    box the rest) and set no error code: the local listener answers such a check-out without
    m-Error. `HasStopped` tells the callers on the main thread that must not go on after a
    check-out that did not complete. File names from the server must each be one plain name
    component; any other stops the order before anything is downloaded. Kind 1, notify-on-done
    set. Main thread only (run by the idle task or a menu action).
*/
class KelORetirarPagina : public KelOrden
{
 public:
  KelORetirarPagina();
  ~KelORetirarPagina() override;

  void SetReadOnly(bool value) { readOnly_ = value; }
  void SetCheckoutLayout(bool value) { checkoutLayout_ = value; }
  void SetCheckoutContent(bool value) { checkoutContent_ = value; }
  void SetAllEis(bool value) { allEis_ = value; }
  void SetStageId(int value) { stageId_ = value; }
  void AddPage(int pageId) { pageIds_.push_back(pageId); }
  void AddEi(int eiId) { eiIds_.push_back(eiId); }

  void Ejecutar() override;

  /// The local editing copy of the row's document: Paginas/<id>/ and field 10 + ".indd", else
  /// "p{id}({field 9, five digits}).indd".
  static std::wstring GetLocalFilePath(const SDInfoDoc& row);
  /// Moves the row's downloaded file from the temp folder to its place in the repository; the
  /// target path, or empty (message shown) when an open document has it or the move fails.
  std::wstring PlaceDownloadedDocument(const SDInfoDoc& row, const std::wstring& tempFolder);

  const std::wstring& GetStylesReport() const { return stylesReport_; }
  bool HasStylesChanged() const { return stylesChanged_; }
  /// True when the last run stopped early: the server refused the check-out, a server file name
  /// was not a plain name, a download, placement or open failed. The user was told; the error
  /// code stays 0.
  bool HasStopped() const { return stopped_; }

 private:
  using DownloadList = std::vector<std::pair<std::wstring, int>>;

  /// False (message shown) when a file name of the answer is not one plain name component.
  bool CheckServerFileNames(const SCCheckOut& checkOut, int rows);
  DownloadList DecideDownloads(const SCCheckOut& checkOut, int rows);
  bool Download(const DownloadList& files, const std::wstring& tempFolder);
  void OpenDocuments(const SCCheckOut& checkOut, int rows, const std::wstring& tempFolder);
  void SetUpCheckedOutDocument(KelDocument& document, const SDInfoDoc& row, bool existing,
                               const std::wstring& tempFolder);
  void RecordServerData(KelDocument& document, const SDInfoDoc& row);
  void RecordEiStates(KelDocument& document, const SDInfoDoc& row);
  void CheckStyles(KelDocument& document, const SDInfoDoc& row, const std::wstring& tempFolder);
  /// Shows the text and marks the run stopped.
  void Fail(const std::wstring& text, bool showAsWarning);

  bool readOnly_ = false;
  bool checkoutLayout_ = false;
  bool checkoutContent_ = false;
  bool allEis_ = false;
  int stageId_ = 0;
  std::vector<int> pageIds_;
  std::vector<int> eiIds_;
  std::wstring stylesReport_;
  bool stylesChanged_ = false;
  bool stopped_ = false;

  std::set<int> stylesDocuments_;
  std::set<int> openReadOnly_;
  std::vector<std::wstring> stylesFiles_;
};
