#pragma once
// Command 52: registers a local document and its pages in the system.

#include <string>

#include "soap/Commands/SDApplyDocPage.h"
#include "soap/Commands/SDCreateEI.h"
#include "soap/Commands/SDInfoPages.h"
#include "soap/Commands/SoapCommand.h"

/**
    Registers a local document and its pages in the system. Slot 0 always carries 1; slot 3 holds
    one SDInfoPages row per page, slot 6 one SDCreateEI row per editorial item found on the
    document's tagged frames; slot 8 the document's id when it is registered anew. Slot 4 is never set.
    Answer: data slot 0, the SDInfoDoc record of the registered document (GetInfoDoc); data slot 1,
    an SDArrayInfoEI record (GetArrayInfoEI); data slot 2, a list of SDCreateEI rows; data slot 3, a
    list of SDApplyDocPage rows.
*/
class SCRegisterDocPages : public SoapCommand
{
 public:
  explicit SCRegisterDocPages(vys__CRequest* request = nullptr);

  void SetIntParam0(int value) { SetIntParam(0, value); }
  void SetIntParam1(int pubInstanceId) { SetIntParam(1, pubInstanceId); }
  void SetIntParam2(int objectFunctionId) { SetIntParam(2, objectFunctionId); }
  void AddPage(SDInfoPages& record) { AddRecordParam(3, record); }
  void SetStringParam5(const std::wstring& documentName) { SetStringParam(5, documentName); }
  void AddCreateEI(SDCreateEI& record) { AddRecordParam(6, record); }
  void SetIntParam7(int clientType) { SetIntParam(7, clientType); }
  void SetBoolParam9(bool asTemplate) { SetBoolParam(9, asTemplate); }
  void SetIntParam8(int documentId) { SetIntParam(8, documentId); }
  int GetResultCount2() const { return GetResultCount(2); }
  bool GetCreateEI(int index, SDCreateEI& record) const { return GetResultRow(2, index, record); }
  int GetResultCount3() const { return GetResultCount(3); }
  bool GetApplyDocPage(int index, SDApplyDocPage& record) const
  {
    return GetResultRow(3, index, record);
  }
};
