#pragma once
// Command 48: checks pages and editorial items out.

#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SoapCommand.h"

/**
    Checks pages and editorial items out; the answer lists the documents that hold them. Slot 5 is
    never set. Answer: data slot 0, a list of SDInfoDoc rows, one per document to open.
*/
class SCCheckOut : public SoapCommand
{
 public:
  explicit SCCheckOut(vys__CRequest* request = nullptr);

  void SetBoolParam0(bool readOnly) { SetBoolParam(0, readOnly); }
  void SetBoolParam1(bool checkoutLayout) { SetBoolParam(1, checkoutLayout); }
  void SetBoolParam2(bool checkoutContent) { SetBoolParam(2, checkoutContent); }
  void AddIntParam3(int pageId) { AddIntParam(3, pageId); }
  void AddIntParam4(int editorialItemId) { AddIntParam(4, editorialItemId); }
  void SetIntParam6(int clientType) { SetIntParam(6, clientType); }
  void SetBoolParam7(bool allEditorialItems) { SetBoolParam(7, allEditorialItems); }
  void SetIntParam8(int stageId) { SetIntParam(8, stageId); }
  bool GetInfoDoc(int index, SDInfoDoc& record) const { return GetResultRow(0, index, record); }
};
