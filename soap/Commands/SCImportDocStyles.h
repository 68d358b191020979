#pragma once
// Command 134: imports a document-styles document into the system.

#include <memory>
#include <string>

#include "common/VyFile.h"
#include "soap/Commands/SDCharacterStyleInfo.h"
#include "soap/Commands/SoapCommand.h"

/**
    Imports a document-styles document into the system: slot 0 its file name, slot 1 the file, slot
    2 one SDCharacterStyleInfo row per style. No data is read.
*/
class SCImportDocStyles : public SoapCommand
{
 public:
  explicit SCImportDocStyles(vys__CRequest* request = nullptr);

  void SetStringParam0(const std::wstring& fileName) { SetStringParam(0, fileName); }
  /// The file in slot 1 as attachment "DocumentStyles" (an empty display name means the file's
  /// own); the request owns it from here on.
  void SetFile(std::unique_ptr<VyFile> file, const std::wstring& displayName);
  void AddRecordParam2(SDCharacterStyleInfo& record) { AddRecordParam(2, record); }
};
