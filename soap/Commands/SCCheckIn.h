#pragma once
// Command 50: checks a document, its pages and editorial items in.

#include <memory>
#include <string>

#include "common/VyFile.h"
#include "soap/Commands/SDBinaryRelationInfo.h"
#include "soap/Commands/SDContentFile.h"
#include "soap/Commands/SDInfoDoc.h"
#include "soap/Commands/SDInfoEI.h"
#include "soap/Commands/SDInfoSyncDocPages.h"
#include "soap/Commands/SDPagePreviewInfo.h"
#include "soap/Commands/SoapCommand.h"

/**
    Checks a document, its pages and editorial items in. Slot 1 holds the document's SDInfoDoc
    record; the appenders fill the lists of slots 10 (SDInfoEI), 12 (SDPagePreviewInfo), 13
    (SDInfoSyncDocPages), 16 (SDContentFile) and 18 (SDBinaryRelationInfo); slot 17 carries the
    related editor document. Slot 11 always carries 2; slots 2 to 9 and 14 are never set.
    Answer: an SDInfoDoc record in data slot 0 (GetInfoDoc). The editorial items sent in slot 10 can
    be read back after the call.
*/
class SCCheckIn : public SoapCommand
{
 public:
  explicit SCCheckIn(vys__CRequest* request = nullptr);

  void SetBoolParam0(bool revision) { SetBoolParam(0, revision); }
  void SetDocument(SDInfoDoc& record) { SetRecordParam(1, record); }
  void AddInfoEI(SDInfoEI& record) { AddRecordParam(10, record); }
  void SetIntParam11(int value) { SetIntParam(11, value); }
  void AddPagePreview(SDPagePreviewInfo& record) { AddRecordParam(12, record); }
  void AddSyncPage(SDInfoSyncDocPages& record) { AddRecordParam(13, record); }
  void SetIntParam15(int syncValue) { SetIntParam(15, syncValue); }
  void AddContentFile(SDContentFile& record) { AddRecordParam(16, record); }
  /// The related editor document in slot 17 under its own name; the request owns it from here on.
  void SetEditorDocument(std::unique_ptr<VyFile> file, const std::string& type)
  {
    SetFileParam(17, std::move(file), type, {});
  }
  void AddBinaryRelation(SDBinaryRelationInfo& record) { AddRecordParam(18, record); }
  int GetSentInfoEICount() const { return GetParamCount(10); }
  bool GetSentInfoEI(int index, SDInfoEI& record) const { return GetParamRow(10, index, record); }
};
