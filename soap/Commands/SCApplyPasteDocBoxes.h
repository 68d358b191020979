#pragma once
// Command 293: the engine's paste-boxes command, received from the server.

#include "soap/Commands/SoapCommand.h"

/**
    Pastes the boxes of one document's pages into another document. The server sends it to the
    engine, which wraps the received request: slot 0 the source document, slot 1 the target
    document, slot 2 an int list of target page ids (pasting begins at the first), slot 3 a nested
    list with one entry per source page, of which only the count is used. No answer data.
*/
class SCApplyPasteDocBoxes : public SoapCommand
{
 public:
  explicit SCApplyPasteDocBoxes(vys__CRequest* request = nullptr);

  void SetIntParam0(int sourceDocumentId) { SetIntParam(0, sourceDocumentId); }
  void SetIntParam1(int targetDocumentId) { SetIntParam(1, targetDocumentId); }
  void AddIntParam2(int pageId) { AddIntParam(2, pageId); }
  void AddRecordParam3(SoapData& record) { AddRecordParam(3, record); }
  int GetIntParam0() const { return GetIntParam(0); }
  int GetIntParam1() const { return GetIntParam(1); }
  int GetParamCount2() const { return GetParamCount(2); }
  int GetParamCount3() const { return GetParamCount(3); }
  /// Item n of the int list in slot 2; 0 when n is out of range or the list is missing.
  int GetListIntParam2(int n) const;
};
