#pragma once
// Command 172: fetches documents with their editorial items.

#include <string>

#include "soap/Commands/SoapCommand.h"
#include "soap/Commands/SoapData.h"

class KelRepositorioLocal;

/**
    Fetches documents with their editorial items. Slots 0, 1, 2 and 7 carry the fetcher's id sets
    (page ids, document ids and two further sets), 3, 4, 5 and 8 its four flags, 6 the client type.
    Answer: data slot 0, a list of SDGDInfoDoc rows, one per document; data slot 1, an SDArrayInfoEI
    record with the editorial items of all of them (GetArrayInfoEI). The documents arrive as
    attachments in the page folder that GetFolder names. Besides the slots, the fetcher may set the
    request's non-owned-transaction flag, join its transaction (SetTransaction2) and set a user id.
*/
class SCGetDocuments : public SoapCommand
{
 public:
  /**
      One document of the answer: 0 document id, 1 version, 2 the attached document file (read its
      name), 3 the server value kept with the document, 4 whether images are tied to the editorial
      item of their frame, 5 preview resolution in dpi, 6 preview scale in thousandths, 7 fixed
      preview width in pixels. The name read at 2 (GetFileNameField2) is empty unless it is one
      plain name component.
  */
  class SDGDInfoDoc : public SoapData
  {
   public:
    static constexpr int kFieldCount = 8;

    /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
    explicit SDGDInfoDoc(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
    /// Wraps a row of an answer, without owning it.
    explicit SDGDInfoDoc(vys__array* row) : SoapData(row) {}
  };

  explicit SCGetDocuments(vys__CRequest* request = nullptr);

  void AddIntParam0(int pageId) { AddIntParam(0, pageId); }
  void AddIntParam1(int documentId) { AddIntParam(1, documentId); }
  void AddIntParam2(int id) { AddIntParam(2, id); }
  void SetBoolParam3(bool flag) { SetBoolParam(3, flag); }
  void SetBoolParam4(bool flag) { SetBoolParam(4, flag); }
  void SetBoolParam5(bool flag) { SetBoolParam(5, flag); }
  void SetIntParam6(int clientType) { SetIntParam(6, clientType); }
  void AddIntParam7(int id) { AddIntParam(7, id); }
  void SetBoolParam8(bool flag) { SetBoolParam(8, flag); }
  bool GetGDInfoDoc(int index, SDGDInfoDoc& record) const { return GetResultRow(0, index, record); }

  /// The id whose page folder receives the files: the first id of the first non-empty list among
  /// slots 0 (page ids), 1 (document ids) and 2. Throws VySoapException 36 (ERR_ERROR_INTERNO)
  /// when all three are empty, so that the fetch fails before anything is sent.
  int GetFolderId() const;
  /// The page folder of GetFolderId in the repository (created when missing); throws as it does.
  std::wstring GetFolder(const KelRepositorioLocal& repository) const;
};
