#pragma once
// Command 202: the engine's create-document command, received from the server.

#include "soap/Commands/SDApplyDocPage.h"
#include "soap/Commands/SoapCommand.h"

/**
    Creates a page document from template documents, or adds pages to one. The server sends it to
    the engine, which wraps the received request and reads it: slot 0 the document to add pages to
    (0 = a new document); slot 1 the SDApplyDocPage rows of the pages; slot 2 an int list of ids
    passed back to the server; slot 3 the publication-instance id and slot 4 the object-function id
    of a new document; slots 5 and 6 the page ids of the order rule, which slot 7 switches on. No
    answer data.
*/
class SCCreateDocPages : public SoapCommand
{
 public:
  explicit SCCreateDocPages(vys__CRequest* request = nullptr);

  void SetIntParam0(int documentId) { SetIntParam(0, documentId); }
  void AddApplyDocPage(SDApplyDocPage& record) { AddRecordParam(1, record); }
  void AddIntParam2(int id) { AddIntParam(2, id); }
  void SetIntParam3(int pubInstanceId) { SetIntParam(3, pubInstanceId); }
  void SetIntParam4(int objectFunctionId) { SetIntParam(4, objectFunctionId); }
  void SetIntParam5(int pageIdA) { SetIntParam(5, pageIdA); }
  void SetIntParam6(int pageIdB) { SetIntParam(6, pageIdB); }
  void SetBoolParam7(bool orderRule) { SetBoolParam(7, orderRule); }
  int GetIntParam0() const { return GetIntParam(0); }
  int GetApplyDocPageCount() const { return GetParamCount(1); }
  bool GetApplyDocPage(int index, SDApplyDocPage& record) const
  {
    return GetParamRow(1, index, record);
  }
  int GetParamCount2() const { return GetParamCount(2); }
  int GetIntParam3() const { return GetIntParam(3); }
  int GetIntParam4() const { return GetIntParam(4); }
  int GetIntParam5() const { return GetIntParam(5); }
  int GetIntParam6() const { return GetIntParam(6); }
  /// Item n of the int list in slot 2; 0 when n is out of range or the list is missing.
  int GetListIntParam2(int n) const;
  bool GetBoolParam7() const;
};
