#pragma once
// Command 208: the engine's apply-pages command, received from the server.

#include "soap/Commands/SDApplyDocPage.h"
#include "soap/Commands/SoapCommand.h"

/**
    Applies templates, page numbers, tag replacements and adverts to pages that already exist. The
    server sends it to the engine, which wraps the received request and reads it. Slot 0 holds the
    SDApplyDocPage rows of the pages (an empty list is refused by the engine), slot 1 an int list of
    ids the engine passes back to the server, slots 2 and 3 the two page ids of the order rule. No
    answer data.
*/
class SCApplyDocPages : public SoapCommand
{
 public:
  explicit SCApplyDocPages(vys__CRequest* request = nullptr);

  void AddApplyDocPage(SDApplyDocPage& record) { AddRecordParam(0, record); }
  void AddIntParam1(int id) { AddIntParam(1, id); }
  void SetIntParam2(int pageIdA) { SetIntParam(2, pageIdA); }
  void SetIntParam3(int pageIdB) { SetIntParam(3, pageIdB); }
  int GetApplyDocPageCount() const { return GetParamCount(0); }
  bool GetApplyDocPage(int index, SDApplyDocPage& record) const
  {
    return GetParamRow(0, index, record);
  }
  int GetParamCount1() const { return GetParamCount(1); }
  int GetIntParam2() const { return GetIntParam(2); }
  int GetIntParam3() const { return GetIntParam(3); }
  /// Item n of the int list in slot 1; 0 when n is out of range or the list is missing.
  int GetListIntParam1(int n) const;
};
