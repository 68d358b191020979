#pragma once
// Command 83: downloads the thumbnail of a binary.

#include "soap/Commands/SDInfoBinaries.h"
#include "soap/Commands/SoapCommand.h"

/**
    Downloads the thumbnail of a binary (a list with one SDInfoBinaries row in slot 0) into the
    folder of the call's user context; the file itself is the result.
*/
class SCDownloadBinThumbnails : public SoapCommand
{
 public:
  explicit SCDownloadBinThumbnails(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDInfoBinaries& record) { AddRecordParam(0, record); }
};
