#pragma once
// The check-in order: a page document's pages and editorial items checked back in to the server.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commonZi/KelDocument.h"
#include "ui/shell/orders/KelOrden.h"

class IZelContentManager;
class SCCheckIn;
class SCSyncDocPages;
class SDInfoDoc;
class SDInfoSyncDocPages;
class SoapCommand;
class SoapUserContext;
class ZelServerCall;

/**
    Checks the open page document that holds the order's pages (or, without pages, its editorial
    items) in: the checks made before anything is sent (stages, problem report, document styles,
    stray frames), the page synchronisation that locks the document on the server and names the
    pages' PDF presets, a kept copy of the checked-in version, the page PDFs, the uploads of the
    document, the pending content files and the PDFs, the `SCCheckIn` request and the local
    document's final state (kept open for a revision or a partial check-in, else closed with its
    folder removed).

    Whatever stops the order after the page synchronisation, the document is unlocked on the server
    unless `SCCheckIn` succeeded. The user declining the problem report or the styles question, a
    refusal for lack of privilege or for strict styles and a failed styles download end the order
    without an error code (the local listener answers them without m-Error); other stops where the
    user saw a message carry the shown mark. The made
    PDFs and the related editor document file are deleted at the end of a check-in, or by the
    destructor. Kind 2. Main thread only; not copyable.
*/
class KelODepositarPagina : public KelOrden
{
 public:
  /// A PDF preset the server names for a page.
  struct PagePreset
  {
    int id = 0;
    std::wstring name;
    int version = 0;
    /// Make this page's PDF only when the page's own editorial item is checked in.
    bool ownEiOnly = false;
  };

  KelODepositarPagina(bool notifyOnDone, bool revision, bool checkinLayout, bool checkinContent);
  ~KelODepositarPagina() override;

  void AddEi(int eiId) { eiIds_.insert(eiId); }
  void AddPage(int pageId) { pageIds_.insert(pageId); }
  void SetPageStages(const std::map<int, int>& stages) { pageStages_ = stages; }
  void SetEiStages(const std::map<int, int>& stages) { eiStages_ = stages; }
  void SetSkipChecks(bool value) { skipChecks_ = value; }

  void Ejecutar() override;

  const std::set<int>& GetEiIds() const { return eiIds_; }
  const std::set<int>& GetPageIds() const { return pageIds_; }
  const std::set<int>& GetCheckedPages() const { return checkedPages_; }
  bool IsStrictStyles() const { return strictStyles_; }
  bool IsLockedOnServer() const { return lockedOnServer_; }
  /// Whether the server took the check-in (a stop before it, the user's included, leaves this false).
  bool IsCheckedIn() const { return checkedIn_; }
  const std::vector<std::wstring>& GetMadePdfs() const { return madePdfs_; }
  const std::wstring& GetDocumentFilePath() const { return documentFilePath_; }

  // The steps, each used by Ejecutar in its turn; public so that each can be checked alone.
  /// Asks the server which pages need the pre-check-in checks and whether styles must be correct.
  bool CheckStages();
  /// False when a graphic frame's link is out of date or the server refuses its binaries.
  bool CheckImageLinks(bool& binariesFailed);
  /// Compares the document's styles with the server's reference styles document.
  bool CheckDocStyles();
  /// Deletes the frames that belong to no editorial item on pages whose item is not checked out.
  bool CheckFrames();
  bool MergeNewerVersion(const SDInfoDoc& serverVersion);
  /// Saves the document and keeps a numbered copy of its file in Copias/Paginas/<id>.
  bool SaveCopy();
  /// Sends the pages to the server, applies its answer and installs the pages' presets.
  bool SyncPages();
  /// Exports each page's PDFs with its presets into the repository's PDF folder.
  bool MakePagePdfs();
  void DeleteMadePdfs();
  void AttachRelatedDocument();
  void AddBinaryRelations();
  bool FinishCheckin();

  /// Uses the document for the steps run alone (Ejecutar finds its own).
  void SetDocument(const KelDocument& document) { document_ = document; }

 private:
  void RunSteps();
  /// The end of every run: unlock when locked, the document's data saved, progress closed.
  void EndRun();
  void FindDocument();
  /// False when the order stops (the user declined, or may not check in).
  bool MakeProblemReport();
  void CheckInSteps();
  void UploadAndCheckIn();
  bool UploadContentFiles();
  bool UploadPdfs();
  bool AddEiRecords(SCCheckIn& checkIn);
  bool InstallPresets(const SDInfoSyncDocPages& row, const std::vector<PagePreset>& additional);
  void AddPreview(int pageId, int kind, int presetId, const std::wstring& path, int width, int height);
  void SetSaveError();
  void Unlock();
  void DeleteRelatedDocument();
  /// Runs the command through the order's server call, made at the first command.
  bool Execute(SoapCommand& command, SoapUserContext* context, bool report);

  KelDocument document_;
  std::wstring documentFilePath_;
  std::set<int> eiIds_;
  std::set<int> pageIds_;
  std::map<int, int> pageStages_;
  std::map<int, int> eiStages_;
  const bool revision_;
  const bool checkinLayout_;
  const bool checkinContent_;
  std::vector<std::wstring> madePdfs_;
  std::map<int, PagePreset> pageMainPresets_;
  std::map<int, std::vector<PagePreset>> pageAdditionalPresets_;
  std::map<int, std::wstring> pageExportTexts_;
  bool skipChecks_ = false;
  std::set<int> checkedPages_;
  bool strictStyles_ = false;
  bool lockedOnServer_ = false;
  bool checkedIn_ = false;
  bool allPages_ = false;
  int relatedDocumentId_ = 0;
  std::wstring relatedDocumentFile_;

  /// The remembered server id for the unlock; the pages named but not found in the document (left
  /// out of the check-in and logged).
  int documentId_ = 0;
  std::set<int> otherPages_;
  /// The one server call of the run; the answers below live in its connection, so it goes last.
  std::unique_ptr<ZelServerCall> call_;
  std::unique_ptr<SCCheckIn> checkIn_;
  std::unique_ptr<SCSyncDocPages> sync_;
  /// The editorial items released by the check-in: (id, layout released, content released).
  struct ReleasedEi
  {
    int id = 0;
    bool layout = false;
    bool content = false;
  };
  std::vector<ReleasedEi> released_;
  IZelContentManager* contents_ = nullptr;
};
