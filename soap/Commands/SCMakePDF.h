#pragma once
// Command 101: the engine's PDF command, received from the server.

#include "soap/Commands/SDPagePresetInfo.h"
#include "soap/Commands/SoapCommand.h"

/**
    Makes page PDFs. The server sends it to the engine, which wraps the received request: slot 0
    one SDPagePresetInfo row per document. No answer data.
*/
class SCMakePDF : public SoapCommand
{
 public:
  explicit SCMakePDF(vys__CRequest* request = nullptr);

  void AddPagePresetInfo(SDPagePresetInfo& record) { AddRecordParam(0, record); }
  int GetPagePresetInfoCount() const { return GetParamCount(0); }
  bool GetPagePresetInfo(int index, SDPagePresetInfo& record) const
  {
    return GetParamRow(0, index, record);
  }
};
