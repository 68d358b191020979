#pragma once
// Command 180: puts a document, its editorial items and previews back to the server.

#include <memory>
#include <string>

#include "soap/Commands/SDBinaryRelationInfo.h"
#include "soap/Commands/SDContentFile.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SDPagePreviewInfo.h"
#include "soap/Commands/SoapCommand.h"

class VyFile;

/**
    Slot 0 the document record (SDInfoDoc, with the document file attached and one SDEngineSyncPage
    row per page); 1 SDInfoEI rows; 2 SDPagePreviewInfo rows; 3 the client type; 4 an int list of
    forwarded ids; 5 the keep flag; 6 the page rows of a synchronisation answer, unchanged; 7 the
    document's synchronisation value; 8 the put flag; 9 SDBinaryRelationInfo rows; 10 the related
    editor file under the caller's name; 11 SDContentFile rows. Answer: an SDInfoDoc record in data
    slot 0 (GetInfoDoc).
*/
class SCPutDocument : public SoapCommand
{
 public:
  explicit SCPutDocument(vys__CRequest* request = nullptr);

  void SetDocument(SDInfoDoc& record) { SetRecordParam(0, record); }
  void AddInfoEI(SDInfoEI& record) { AddRecordParam(1, record); }
  void AddPagePreview(SDPagePreviewInfo& record) { AddRecordParam(2, record); }
  void SetIntParam3(int clientType) { SetIntParam(3, clientType); }
  void AddIntParam4(int forwardedId) { AddIntParam(4, forwardedId); }
  void SetBoolParam5(bool keep) { SetBoolParam(5, keep); }
  void AddSyncAnswerRow(SoapData& record) { AddRecordParam(6, record); }
  void SetIntParam7(int syncValue) { SetIntParam(7, syncValue); }
  void SetBoolParam8(bool putFlag) { SetBoolParam(8, putFlag); }
  void AddBinaryRelation(SDBinaryRelationInfo& record) { AddRecordParam(9, record); }
  void AddContentFile(SDContentFile& record) { AddRecordParam(11, record); }
  int GetParamCount4() const { return GetParamCount(4); }
  /// Appends the editor file to the attachments of slot 10 (DIME type `type`) under
  /// `displayName`; the request owns it from here on.
  void AddEditorFile(std::unique_ptr<VyFile> file, const std::string& type,
                     const std::wstring& displayName);
};
