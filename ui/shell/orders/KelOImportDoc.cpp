/*
 * Turns a document already open in the host into one of the system's. Ejecutar finds it by name
 * and hands it to Import, which strips old data, saves a temporary copy, registers pages and items
 * with the server, writes the answered ids back and saves the result under its final name. One
 * SCRegisterDocPages object carries both request and answer, so the later steps read from it.
 * tempPath_ is the shared state: set once the temporary save works, it names the copy that
 * FailAfterSave reports and that is deleted only after the final save.
 */
#include "ui/shell/orders/KelOImportDoc.h"

#include <filesystem>
#include <fmt/xchar.h>
#include <set>
#include <system_error>
#include <vector>

#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyFileUtils.h"
#include "common/VyTranslations.h"
#include "common/VyLogger.h"
#include "common/VySoapException.h"
#include "common/VyUserRepository.h"
#include "commonZi/Annotations/AnnotSideFilePath.h"
#include "commonZi/ContentManager/ZelContentManagerUtil.h"
#include "commonZi/ContentManager/ZelDocFromServer.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/ContentManager/ZelInsPointIterator.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelTagFrames.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "commonZi/ZiPage.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/objects/InterfacePtr.h"
#include "session/ZelCEManager.h"
#include "session/ZelLoginData.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCRegisterDocPages.h"
#include "soap/Commands/SDApplyDocPage.h"
#include "soap/Commands/SDArrayInfoEI.h"
#include "soap/Commands/SDCreateEI.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SDInfoPages.h"
#include "soapH.h"
#include "ui/shell/orders/OrderHooks.h"
#include "ui/shell/orders/OrderPageRecords.h"
#include "ui/shell/orders/OrderSupport.h"
#include "ui/toolkit/VyProgressManager.h"

namespace import_doc {

namespace fs = std::filesystem;

constexpr int kNoDocumentError = 9;
constexpr int kSaveError = 25;
/// A page row of this insert position is not sent.
constexpr int kSkippedPosInsert = 5;
/// Frames of EI types above this one keep their EI; the server creates it anew.
constexpr int kPlainEiTypeMax = 100;
/// Object type of an editorial item in the frame tags.
constexpr int kEiTagObjectType = 6;

} // namespace import_doc

KelOImportDoc::KelOImportDoc(const mkel__ImportDocument_Request& request, bool notifyOnDone)
    : KelOrden(kImportDoc, notifyOnDone), request_(request)
{
}

KelOImportDoc::~KelOImportDoc() = default;

// Session 12 and extension indd give p12(00000).indd, then p12(00000)-1.indd and so on until a
// name is free. The extension comes without its dot. If the existence test itself fails it reports
// false, so the loop ends with that name.
std::wstring KelOImportDoc::MakeTempImportPath(int sessionId, const std::wstring& extension)
{
  const import_doc::fs::path folder(UserRepository().GetTempPath());
  import_doc::fs::path path = folder / fmt::format(L"p{:d}(00000).{}", sessionId, extension);
  std::error_code error;
  for (int n = 1; import_doc::fs::exists(path, error); ++n)
    path = folder / fmt::format(L"p{:d}(00000)-{:d}.{}", sessionId, n, extension);
  return path.wstring();
}

void KelOImportDoc::Ejecutar()
{
  const ZelDBObserverLocker locker;
  tempPath_.clear();
  const int tasks = 3 + (request_.m_createZelEditorDocument ? 1 : 0) + (request_.m_asTemplate ? 1 : 0);
  VyProgressManager::StartTask(Translate(L"Import Document"), tasks, false, false);
  VyProgressManager::SetTaskStatus(Translate(L"Analysing pages"));
  VyProgressManager::AdvanceTask();

  const std::wstring name = request_.m_NombreDoc;
  KelDocument document(FindOpenDocumentByName(name));
  if (!document.IsValid())
    SetError(import_doc::kNoDocumentError);
  else
    Import(document, import_doc::fs::path(name).extension().wstring());
  VyProgressManager::EndAll();
}

// Order matters: old page and document data go before the save and the registration, and the
// registration's ids are written before templates are applied, because that step reads the id
// stored by SetCeId. A failure after the temporary save leaves that copy in place.
void KelOImportDoc::Import(KelDocument& document, const std::wstring& extension)
{
  // What the document may carry from another system or an earlier import.
  document.RunCommandOnEachStory();
  document.RunStoriesFlagCommand(false);
  if (const hs::InterfacePtr<IZelTagUtils> tags(QuerySessionTagUtils()); tags)
    tags->ApplyTagChanges(document.GetUIDRef());
  std::vector<KelPage> pages;
  document.GetPages(pages);
  for (KelPage& page : pages)
    page.RemoveData();
  // CollectEiFrames still reads the item marks of the frames after this reset.
  document.ResetDocData();

  VyProgressManager::SetTaskStatus(Translate(L"Saving document"));
  VyProgressManager::AdvanceTask();
  const std::wstring tempPath = MakeTempImportPath(ZelLoginData::GetInstance().GetSessionId(), L"indd");
  if (!document.SaveAs(tempPath, false)) {
    SetError(import_doc::kSaveError);
    return;
  }
  // Set only now, so that a failed save leaves it empty.
  tempPath_ = tempPath;

  SCRegisterDocPages command;
  AddPageRows(document, command);
  const EiFrames eiFrames = CollectEiFrames(document, command);

  VyProgressManager::SetTaskStatus(Translate(L"Communicating with the server"));
  VyProgressManager::AdvanceTask();
  command.SetIntParam0(1);
  command.SetIntParam1(request_.m_idInstPub);
  command.SetIntParam2(request_.mIdObjFunc);
  command.SetStringParam5(request_.m_NombreDoc);
  command.SetIntParam7(ZelLoginData::GetInstance().GetClientType());
  command.SetBoolParam9(request_.m_asTemplate);
  ZelServerCall call;
  if (!call.Execute(command, nullptr, false)) {
    SetServerError(command, false);
    FailAfterSave(GetErrorCode(), GetErrorText());
    return;
  }

  ApplyRegistration(document, command, eiFrames);
  if (!request_.m_asTemplate) {
    VyProgressManager::SetTaskStatus(Translate(L"Applying template and adverts"));
    VyProgressManager::AdvanceTask();
    // Templates and adverts are optional: a VySoapException from them is logged and the registered
    // document is still saved.
    try {
      ApplyTemplatesAndAdverts(document, command);
    } catch (const VySoapException& error) {
      VyLogger::GetInstance().Log(VyLogLevel::kInfo,
                                  fmt::format("import: templates and adverts left out: {}", error.what()));
    }
  }
  if (!SaveFinal(document, command, extension))
    return;

  if (request_.m_createZelEditorDocument) {
    VyProgressManager::SetTaskStatus(Translate(L"Creating ZelEditor document"));
    VyProgressManager::AdvanceTask();
    // The server's refusal was shown by the call; the registered and saved document stands, so the
    // answer stays a success and the log keeps what is missing.
    if (!ZelContentManagerUtil(document, 0).CreateEditorDocument())
      VyLogger::GetInstance().Log(VyLogLevel::kWarn,
                                  fmt::format("import: document {:d} has no related editor document",
                                              document.GetDocumentId()));
  }
  document.SaveDocData();
  document.InvalidateViews();
  VyProgressManager::SetTaskStatus(Translate(L"Finishing"));
  VyProgressManager::AdvanceTask();
  DeleteFileIfExists(tempPath_);
  DeleteFileIfExists(AnnotSideFilePath(tempPath_));
  OrderHooks::RefreshIfOpen();
}

// Fills one page row per usable request entry; null entries are skipped, and a null array gives no
// rows whatever the count says.
void KelOImportDoc::AddPageRows(KelDocument& document, SCRegisterDocPages& command) const
{
  for (int i = 0; i < request_.__sizeInfoImportDoc && request_.m_InfoImportDoc != nullptr; ++i) {
    const mkel__InfoImportDoc* entry = request_.m_InfoImportDoc[i];
    if (entry == nullptr || entry->m_PosInsert == import_doc::kSkippedPosInsert)
      continue;
    SDInfoPages row;
    row.SetIntField0(entry->m_idPagina);
    row.SetIntField1(entry->m_PosInsert);
    row.SetIntField2(entry->m_nMedianilH);
    row.SetIntField3(entry->m_nMedianilV);
    row.SetIntField4(entry->m_nModulosH);
    row.SetIntField5(entry->m_nModulosV);
    row.SetIntField6(entry->m_nNumTintas);
    row.SetIntField7(entry->m_NumPagDoc);
    // m_NumPagDoc counts from one: 3 is index 2. If there is no such page, the row goes out
    // without a page side.
    if (const ZiPage page = document.GetPageByIndex(entry->m_NumPagDoc - 1); page.IsValid())
      row.SetPageSide(page.GetPageSide());
    command.AddPage(row);
  }
}

// Sorts the frames into two groups. Those with an item of a type above 100 are gathered per item,
// and the item is sent for creation; the others, type 100 included, lose their item marks. The
// result is keyed by the old ids, which ApplyRegistration swaps for new ones.
KelOImportDoc::EiFrames KelOImportDoc::CollectEiFrames(KelDocument& document, SCRegisterDocPages& command) const
{
  EiFrames eiFrames;
  std::vector<KelPageItem> frames;
  document.GetPageItems(frames, true, false, true, true);
  for (KelPageItem& frame : frames) {
    const int eiId = frame.GetEiId();
    if (eiId != 0 && frame.GetEiType() > import_doc::kPlainEiTypeMax) {
      // try_emplace adds only at the first frame of an item, so two frames of item 12 give one
      // creation row and one list of two.
      auto [group, added] = eiFrames.try_emplace(eiId, frame.GetUIDRef().GetDataBase());
      if (added) {
        SDCreateEI row;
        row.SetIntField0(eiId);
        command.AddCreateEI(row);
      }
      group->second.Append(frame.GetUIDRef().GetUID());
    } else {
      frame.SetEiType(0);
      frame.SetEiId(0);
    }
    frame.SetRecordValue(0);
    frame.SetPreviewSnapshot({});
    if (!frame.GetPreviewName().empty())
      frame.SetPreviewName(L"");
  }
  return eiFrames;
}

// Writes the server's answer into the document: first its own ids, then new item ids in text and
// frames, then fresh item and page records. The frame lists come from CollectEiFrames, made before
// the call.
void KelOImportDoc::ApplyRegistration(KelDocument& document, const SCRegisterDocPages& command,
                                      const EiFrames& eiFrames)
{
  SDInfoDoc record;
  command.GetInfoDoc(record);
  document.SetDocumentId(record.GetIntField0());
  document.SetCeId(record.GetIntField12());
  document.SetPrivilegeScopeId(record.GetIntField13());
  document.SetInstPubId(record.GetIntField14());
  document.SetVersion(0);
  document.SetDocType(record.GetIntField3());
  document.SaveDocData();

  // Sent EI id -> (new id, type).
  std::map<int, std::pair<int, int>> created;
  std::map<hs::int32, hs::int32> renumbered;
  for (int i = 0; i < command.GetResultCount2(); ++i) {
    SDCreateEI row;
    if (!command.GetCreateEI(i, row))
      continue;
    // If item 12 was sent and the server answers new id 90 with type 101, created maps 12 to (90,
    // 101) and renumbered maps 12 to 90.
    created[row.GetIntField0()] = {row.GetIntField2(), row.GetIntField4()};
    renumbered[row.GetIntField0()] = row.GetIntField2();
  }
  if (!renumbered.empty())
    RenumberDocumentInsPoints(document.GetUIDRef(), renumbered);
  for (const auto& [eiId, frames] : eiFrames) {
    // An item without an answered row keeps its old marks on the frames.
    const auto found = created.find(eiId);
    if (found == created.end())
      continue;
    const auto [newId, type] = found->second;
    SetFramesEi(frames, 0, type, newId);
    TagFrames(frames, newId, import_doc::kEiTagObjectType);
  }

  // Emptied first, so that records under old ids do not stay beside the new ones.
  document.ClearEiInfos();
  WriteEiRecords(document, record);
  WritePageRecords(document, record);
  if (SDInfoPages first; record.GetInfoPage(0, first))
    document.SetSyncValue(first.GetIntField0());
  RecordEis(document, command);
}

// Relies on the document id already being set by ApplyRegistration: items that name another
// document are skipped.
void KelOImportDoc::RecordEis(KelDocument& document, const SoapCommand& command) const
{
  SDArrayInfoEI list;
  if (!command.GetArrayInfoEI(list))
    return;
  const int documentId = document.GetDocumentId();
  for (int i = 0; i < list.GetInfoEICount(); ++i) {
    SDInfoEI ei;
    if (!list.GetInfoEI(i, ei) || ei.GetIntField5() != documentId)
      continue;
    const int eiId = ei.GetIntField0();
    document.SetEiInfo(eiId, ei.GetIntField20(), ei.GetIntField4(), ei.GetBoolField3(), ei.GetBoolField2());
    document.SetEiLayoutCheckout(eiId, ei.GetBoolField1(), ei.GetBoolField2());
    document.SetEiContentCheckout(eiId, ei.GetBoolField1(), ei.GetBoolField3());
    document.SetEiType(eiId, ei.GetIntField11());
    document.InvalidateViews();
  }
}

// Works in two passes over the same rows. The first places adverts and gathers template ids; the
// templates are then fetched together, and the second pass brings their pages in. A row can ask
// for both.
void KelOImportDoc::ApplyTemplatesAndAdverts(KelDocument& document, const SCRegisterDocPages& command) const
{
  ZelDocFromServer templates;
  bool anyTemplate = false;
  for (int i = 0; i < command.GetResultCount3(); ++i) {
    SDApplyDocPage row;
    if (!command.GetApplyDocPage(i, row))
      continue;
    if (row.GetBoolField5() && row.GetIntField1() != 0) {
      templates.AddDocumentId(row.GetIntField1());
      anyTemplate = true;
    }
    KelPage page;
    document.FindPageById(page, row.GetIntField0());
    if (row.GetBoolField6() && page.IsValid()) {
      page.PlaceAds(row);
      page.SetTransientFlag3(true);
    }
  }
  if (anyTemplate) {
    templates.GetDocuments(false, false, false, false);
    for (int i = 0; i < command.GetResultCount3(); ++i) {
      SDApplyDocPage row;
      if (!command.GetApplyDocPage(i, row) || !row.GetBoolField5() || row.GetIntField1() == 0)
        continue;
      KelPage page;
      document.FindPageById(page, row.GetIntField0());
      if (!page.IsValid())
        continue;
      KelPage templatePage;
      templates.GetPage(row.GetIntField1(), row.GetIntField2(), templatePage);
      if (!templatePage.IsValid())
        continue;
      page.ReplaceTemplateItems(templatePage);
      page.ReplaceTags(row);
      page.SetOrder(row.GetIntField2());
      page.SetTransientFlag2(true);
      page.SetTransientFlag1(true);
    }
    // The template pages come from these documents, so they are closed only after the second pass.
    templates.CloseAllDocuments(true);
  }
  // Comes last because the loop above may change page orders, and runs even when no template was
  // used.
  if (ZelCEManager::GetInstance().IsCETypeOne(document.GetCeId()))
    document.SortPages();
}

bool KelOImportDoc::SaveFinal(KelDocument& document, const SCRegisterDocPages& command, const std::wstring& extension)
{
  // Done before the save, so that the file on disk holds the updated items and stamped frames.
  document.UpdateEisFromFrames();
  document.StampDocumentIdOnFrames();
  SDInfoDoc record;
  command.GetInfoDoc(record);
  // Field 4 has priority and field 2 stands in when it is empty. The extension comes from the
  // requested name with its dot: Portada and .indd give Portada.indd.
  std::wstring name = record.GetStringField4();
  if (name.empty())
    name = record.GetStringField2();
  name += extension;
  // The name is joined to a local folder, so one with path parts could put the file somewhere
  // else; it is refused before the path is built.
  if (!IsPlainFileName(name)) {
    FailAfterSave(kOrderFailedCode, TranslateWith(L"Invalid file name received from the server: {}", name));
    return false;
  }
  const import_doc::fs::path path =
      import_doc::fs::path(UserRepository().GetPaginasPath(record.GetIntField0())) / name;
  if (!document.SaveAs(path.wstring(), false)) {
    FailAfterSave(import_doc::kSaveError, {});
    return false;
  }
  return true;
}

// For failures after tempPath_ is set. The given text comes first, then a space and the sentence
// naming the copy, so the user knows where the work is; an empty text leaves that sentence alone.
void KelOImportDoc::FailAfterSave(int code, const std::wstring& text, bool shown)
{
  std::wstring full = text;
  if (!full.empty())
    full += L" ";
  full += TranslateWith(L"The document was saved as {}.", tempPath_);
  SetError(code, full, shown);
  VyLogger::GetInstance().LogFormatted(VyLogLevel::kWarn, L"import: the document stays saved as {}", tempPath_);
}
