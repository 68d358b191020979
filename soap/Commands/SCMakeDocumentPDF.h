#pragma once
// Command 236: the engine's document-PDF command, received from the server.

#include <string>

#include "soap/Commands/SDAdjustEi.h"
#include "soap/Commands/SDBoxOverflowInfo.h"
#include "soap/Commands/SoapCommand.h"

/**
    Makes the PDF of a page document and reports overflowing text. The server sends it to the
    engine, which wraps the received request: slot 0 the document's server id; slot 1 SDAdjustEi
    rows; slots 2 and 3 whether to make the PDF and to report overflow; slot 4 the id of the related
    editor document; slot 5 an int list of further editorial-item ids; slot 6 the editor document's
    file name. The engine writes the answer: data element 0 the PDF's file name, element 1 a list of
    SDBoxOverflowInfo rows. The writers need a response with those elements and throw VyException
    (code 36, "ZelDev: Response data is null.") without it.
*/
class SCMakeDocumentPDF : public SoapCommand
{
 public:
  explicit SCMakeDocumentPDF(vys__CRequest* request = nullptr);

  void SetIntParam0(int documentId) { SetIntParam(0, documentId); }
  void AddAdjustEi(SDAdjustEi& record) { AddRecordParam(1, record); }
  void SetBoolParam2(bool makePdf) { SetBoolParam(2, makePdf); }
  void SetBoolParam3(bool reportOverflow) { SetBoolParam(3, reportOverflow); }
  void SetIntParam4(int editorDocumentId) { SetIntParam(4, editorDocumentId); }
  void AddIntParam5(int eiId) { AddIntParam(5, eiId); }
  void SetStringParam6(const std::wstring& fileName) { SetStringParam(6, fileName); }
  int GetIntParam0() const { return GetIntParam(0); }
  int GetAdjustEiCount() const { return GetParamCount(1); }
  bool GetAdjustEi(int index, SDAdjustEi& record) const { return GetParamRow(1, index, record); }
  int GetIntParam4() const { return GetIntParam(4); }
  int GetParamCount5() const { return GetParamCount(5); }
  std::wstring GetPdfFilename() const { return GetResultString(0); }
  int GetBoxOverflowCount() const { return GetResultCount(1); }
  bool GetBoxOverflow(int index, SDBoxOverflowInfo& record) const
  {
    return GetResultRow(1, index, record);
  }
  bool GetBoolParam2() const;
  bool GetBoolParam3() const;
  /// Item n of the int list in slot 5; 0 when n is out of range or the list is missing.
  int GetListIntParam5(int n) const;
  std::wstring GetStringParam6() const;
  /// Stores the PDF's file name as data element 0.
  void SetPdfFilename(const std::wstring& fileName);
  /// Appends a copy of the record's row to the list in data element 1; throws also when the
  /// record has no row.
  void AddBoxOverflow(SDBoxOverflowInfo& record);
};
