#pragma once
// Command 285: the engine's merge command, received from the server.

#include <string>

#include "soap/Commands/SDBoxOverflowInfo.h"
#include "soap/Commands/SoapCommand.h"

/**
    Merges the related editor document back into a page document. The server sends it to the
    engine, which wraps the received request: slot 1 the page document's server id; 3 the editor
    document's file name; 4 its id; 5 make the document PDF; 6 report box overflow; 7 an int list
    of editorial-item ids to check; 8 refuse the merge on overflow beyond the tolerance. Slots 0 and
    2 are not read. The engine writes the answer: data element 0 the PDF's file name, element 1 a
    list of SDBoxOverflowInfo rows. The writers need a response with those elements and throw
    VyException (code 36, "ZelDev: Response data is null.") without it.
*/
class SCMergeRelatedInDesignDoc : public SoapCommand
{
 public:
  explicit SCMergeRelatedInDesignDoc(vys__CRequest* request = nullptr);

  void SetIntParam1(int documentId) { SetIntParam(1, documentId); }
  void SetStringParam3(const std::wstring& fileName) { SetStringParam(3, fileName); }
  void SetIntParam4(int editorDocumentId) { SetIntParam(4, editorDocumentId); }
  void SetBoolParam5(bool makePdf) { SetBoolParam(5, makePdf); }
  void SetBoolParam6(bool reportOverflow) { SetBoolParam(6, reportOverflow); }
  void AddIntParam7(int eiId) { AddIntParam(7, eiId); }
  void SetBoolParam8(bool refuseOnOverflow) { SetBoolParam(8, refuseOnOverflow); }
  int GetIntParam1() const { return GetIntParam(1); }
  int GetIntParam4() const { return GetIntParam(4); }
  int GetParamCount7() const { return GetParamCount(7); }
  std::wstring GetPdfFilename() const { return GetResultString(0); }
  int GetBoxOverflowCount() const { return GetResultCount(1); }
  bool GetBoxOverflow(int index, SDBoxOverflowInfo& record) const
  {
    return GetResultRow(1, index, record);
  }
  std::wstring GetStringParam3() const;
  bool GetBoolParam5() const;
  bool GetBoolParam6() const;
  /// Item n of the int list in slot 7; 0 when n is out of range or the list is missing.
  int GetListIntParam7(int n) const;
  bool GetBoolParam8() const;
  /// Stores the PDF's file name as data element 0.
  void SetPdfFilename(const std::wstring& fileName);
  /// Appends a copy of the record's row to the list in data element 1; throws also when the
  /// record has no row.
  void AddBoxOverflow(SDBoxOverflowInfo& record);
};
