#include "ZelIDEngine/Commands/SCCreateDocPagesEng.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "InDesignModel/Core/ZelTagNotifyLocker.h"
#include "ZelIDEngine/Commands/detail/PageRows.h"
#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "common/VyModuleState.h"
#include "common/VyUserRepository.h"
#include "commonZi/Annotations/AnnotSideFilePath.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "session/KelRepositorioLocal.h"
#include "session/ZelClientConfig.h"
#include "soapH.h"

namespace {

using engine_detail::PageOrderRule;
using engine_detail::SideFitsNumber;
using engine_detail::ThrowPageCommandError;

// Numbers the files of new documents, for the whole process (from 1 again once what the module
// keeps is forgotten).
struct NewDocumentCounter final : VyForgettable
{
  int value = 0;
  NewDocumentCounter() { VyModuleState::Watch(this); }
  ~NewDocumentCounter() { VyModuleState::Released(this); }
  void Forget() override { value = 0; }
} newDocumentCounter;

// A free path "newdoc-{n}.indd" in the folder, n taken from the counter.
std::filesystem::path NextNewDocumentPath(const std::filesystem::path& folder)
{
  std::filesystem::path path;
  do {
    path = folder / fmt::format("newdoc-{:d}.indd", ++newDocumentCounter.value);
  } while (std::filesystem::exists(path));
  return path;
}

bool IsOpenDocument(const hs::UIDRef& ref)
{
  if (ref.IsNull())
    return false;
  std::vector<ZiDocument> documents;
  GetOpenDocuments(documents);
  for (const ZiDocument& document : documents) {
    if (document.GetUIDRef() == ref)
      return true;
  }
  return false;
}

// Whether the row names the template document and its page number fits the page.
bool RowFitsPage(const SDApplyDocPage& row, int templateId, const KelPage& page)
{
  return row.GetIntField1() == templateId && SideFitsNumber(page.GetPageSide(), row.GetIntField2());
}

} // namespace

SCCreateDocPagesEng::SCCreateDocPagesEng(vys__CRequest* request)
  : SCCreateDocPages(request), SoapCommandEng(static_cast<SCCreateDocPages&>(*this)) {}

void SCCreateDocPagesEng::Execute()
{
  const ZelTagNotifyLocker tagNotifications;
  const ZelDBObserverLocker databaseObserver;

  const std::vector<SDApplyDocPage> rows = engine_detail::ReadPageRows(
      GetApplyDocPageCount(), [this](int i, SDApplyDocPage& row) { return GetApplyDocPage(i, row); });
  for (int i = 0; i < GetParamCount2(); ++i)
    fetch1_.AddForwardedId(GetListIntParam2(i));
  bool anyTemplate = false;
  for (const SDApplyDocPage& row : rows) {
    // 0 names no template: a row for a page the target already has.
    if (row.GetIntField1() == 0)
      continue;
    fetch2_.AddDocumentId(row.GetIntField1());
    anyTemplate = true;
  }
  const PageOrderRule rule(rows, GetIntParam5(), GetIntParam6(), GetBoolParam7());
  if (anyTemplate)
    fetch2_.GetDocuments(false, false, false, false);

  std::vector<bool> placed(rows.size(), false);
  const bool newDocument = GetIntParam0() == 0;
  KelDocument target = newDocument ? CreateNewDocument(rows, rule, placed) : FindTargetDocument();
  if (!target.IsValid())
    ThrowPageCommandError("Invalid document");

  CopyTemplatePages(target, rows, rule, placed);
  target.SortPages();
  for (const SDApplyDocPage& row : rows) {
    target.ReplaceTags(row);
    if (!row.GetBoolField6())
      continue;
    KelPage page;
    target.FindPageById(page, row.GetIntField0());
    if (!page.IsValid())
      ThrowPageCommandError("Page not found");
    page.PlaceAds(row);
    page.SetTransientFlag3(true);
  }

  JoinRequestTransaction(fetch1_);
  fetch2_.CloseAllDocuments(false);

  if (newDocument) {
    fetch1_.ImportDocument(target, GetIntParam3(), GetIntParam4());
    // The registration saved the document into the repository: the copy in Temp is no longer used.
    DeleteNewDocumentFile();
    newDocRef_ = hs::UIDRef();
  }
  fetch1_.PutDocument(target, !ZelClientConfig::GetInstance().GetEngineMode(), true);
}

KelDocument SCCreateDocPagesEng::FindTargetDocument()
{
  const int documentId = GetIntParam0();
  KelDocument target = KelDocument::FindOpenDocument(documentId, kPageDocumentType);
  if (target.IsValid())
    return target;
  fetch1_.AddDocumentId(documentId);
  fetch1_.GetDocuments(true, true, false, false);
  return KelDocument::FindOpenDocument(documentId, kPageDocumentType);
}

KelDocument SCCreateDocPagesEng::CreateNewDocument(const std::vector<SDApplyDocPage>& rows, const PageOrderRule& rule,
                                                   std::vector<bool>& placed)
{
  const int templateId = rows.front().GetIntField1();
  const KelDocument templateDocument = KelDocument::FindOpenDocument(templateId, kPageDocumentType);
  if (!templateDocument.IsValid())
    return {};
  std::wstring templatePath;
  if (!templateDocument.GetFilePath(templatePath))
    ThrowPageCommandError("Creating new doc");
  const KelRepositorioLocal repository = UserRepository();
  const std::filesystem::path path = NextNewDocumentPath(repository.GetTempPath());
  // From here on the cleanup deletes the copy, whatever happens to the command: a copy cut short
  // (a full disk) leaves its file too.
  newDocPath_ = path.wstring();
  std::error_code error;
  std::filesystem::copy_file(templatePath, path, error);
  if (error)
    ThrowSoapException(VySoapException(
        ERR_ERROR_INTERNO, fmt::format("Creating new doc: the template \"{}\" could not be copied: {}",
                                       std::filesystem::path(templatePath).filename().string(), error.message())));
  KelDocument document;
  if (!document.Open(newDocPath_, true))
    ThrowPageCommandError("Creating new doc");
  newDocRef_ = document.GetUIDRef();
  document.ResetAllSystemData();
  document.SaveDocData();

  // Sides are read before any page goes, since deleting pages moves the others.
  std::vector<KelPage> pages;
  document.GetPages(pages);
  std::vector<bool> receives(pages.size(), false);
  const int firstNumber = rows.front().GetIntField2();
  std::size_t first = 0;
  while (first < pages.size() && !SideFitsNumber(pages[first].GetPageSide(), firstNumber))
    ++first;
  // No page fits the first row: the first page takes it, and it alone.
  const bool fits = first < pages.size();
  if (!fits)
    first = 0;
  std::size_t next = 0;
  for (std::size_t i = first; i < pages.size() && next < rows.size(); ++i) {
    // Placing in order stops at the first page that does not fit the next row.
    if (next > 0 && (!fits || !RowFitsPage(rows[next], templateId, pages[i])))
      break;
    engine_detail::GivePageRow(pages[i], rows[next], rule);
    receives[i] = true;
    placed[next] = true;
    ++next;
  }
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (!receives[i])
      pages[i].Delete();
  }
  return document;
}

void SCCreateDocPagesEng::CopyTemplatePages(KelDocument& target, const std::vector<SDApplyDocPage>& rows,
                                            const PageOrderRule& rule, std::vector<bool>& placed)
{
  const auto pageExists = [&target](const SDApplyDocPage& row) {
    KelPage page;
    target.FindPageById(page, row.GetIntField0());
    return page.IsValid();
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (placed[i] || pageExists(rows[i]))
      continue;
    const int templateId = rows[i].GetIntField1();
    const KelDocument templateDocument = KelDocument::FindOpenDocument(templateId, kPageDocumentType);
    if (!templateDocument.IsValid())
      continue;
    std::vector<KelPage> templatePages;
    templateDocument.GetPages(templatePages);
    std::size_t page = 0;
    while (page < templatePages.size() && !SideFitsNumber(templatePages[page].GetPageSide(), rows[i].GetIntField2()))
      ++page;
    if (page == templatePages.size())
      ThrowPageCommandError("template page not found");
    // This row and every next row of the same template whose side fits the following page; a next
    // row whose page the target already has ends the run, so that no page id is given twice.
    std::vector<KelPage> taken = {templatePages[page]};
    std::size_t last = i;
    while (page + 1 < templatePages.size() && last + 1 < rows.size() && !placed[last + 1] &&
           RowFitsPage(rows[last + 1], templateId, templatePages[page + 1]) && !pageExists(rows[last + 1])) {
      ++page;
      ++last;
      taken.push_back(templatePages[page]);
    }
    std::vector<KelPage> copies;
    target.CopyPages(copies, taken);
    if (copies.empty())
      ThrowPageCommandError("copying page template");
    for (std::size_t k = 0; k < copies.size() && i + k <= last; ++k) {
      engine_detail::GivePageRow(copies[k], rows[i + k], rule);
      placed[i + k] = true;
    }
    i = last;
  }
}

void SCCreateDocPagesEng::Cleanup()
{
  SoapCommandEng::Cleanup();
  if (IsOpenDocument(newDocRef_)) {
    const int documentId = KelDocument(newDocRef_).GetDocumentId();
    if (documentId != 0)
      fetch1_.CloseDocument(documentId, false);
    // Found only as a page document: whatever it became, it must not stay open.
    if (IsOpenDocument(newDocRef_))
      KelDocument(newDocRef_).CloseDeletingFile();
  }
  newDocRef_ = hs::UIDRef();
  DeleteNewDocumentFile();
}

void SCCreateDocPagesEng::DeleteNewDocumentFile()
{
  if (newDocPath_.empty())
    return;
  std::error_code ignored;
  std::filesystem::remove(newDocPath_, ignored);
  std::filesystem::remove(AnnotSideFilePath(newDocPath_), ignored);
  newDocPath_.clear();
}
