#pragma once
// Command 53: brings the server's page list of a document in step before check-in.

#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoStage.h"
#include "soap/Commands/SDInfoSyncDocPages.h"
#include "soap/Commands/SoapCommand.h"

/**
    Brings the server's page list of a document in step with the local document before check-in and
    locks the document on the server. Slot 2 holds one SDInfoSyncDocPages row per page, slot 6 one
    SDInfoStage row per editorial item with a new stage.
    Answer: data slot 0, a list of SDInfoSyncDocPages rows as the server now has the pages; data
    slot 1, an SDInfoDoc record when the server holds a newer version; data slot 2, whether every
    page needs a PDF preview; data slot 3, the id of the related editor document (0 when none).
*/
class SCSyncDocPages : public SoapCommand
{
 public:
  explicit SCSyncDocPages(vys__CRequest* request = nullptr);

  void SetIntParam0(int documentId) { SetIntParam(0, documentId); }
  void SetIntParam1(int localVersion) { SetIntParam(1, localVersion); }
  void AddPage(SDInfoSyncDocPages& record) { AddRecordParam(2, record); }
  void SetIntParam3(int clientType) { SetIntParam(3, clientType); }
  void AddIntParam4(int editorialItemId) { AddIntParam(4, editorialItemId); }
  void SetIntParam5(int syncValue) { SetIntParam(5, syncValue); }
  void AddStage(SDInfoStage& record) { AddRecordParam(6, record); }
  bool GetSyncPage(int index, SDInfoSyncDocPages& record) const
  {
    return GetResultRow(0, index, record);
  }
  bool GetServerDocument(SDInfoDoc& record) const { return GetResultRecord(1, record); }
  bool GetResultBool2() const { return GetResultBool(2); }
  int GetResultInt3() const { return GetResultInt(3); }
};
