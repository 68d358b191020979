#pragma once
// Command 240: asks the server for the print preset of a page.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Slot 0 the page id, slot 1 an int (1), slot 2 an int (0). Answer: data slot 0 the preset id,
    1 the preset name, 2 an int (the preset's version), 5 a text for the export.
*/
class SCGetPagePrintPreset : public SoapCommand
{
 public:
  explicit SCGetPagePrintPreset(vys__CRequest* request = nullptr);

  void SetIntParam0(int pageId) { SetIntParam(0, pageId); }
  void SetIntParam1(int value) { SetIntParam(1, value); }
  void SetIntParam2(int value) { SetIntParam(2, value); }
  int GetPresetId() const { return GetResultInt(0); }
  std::wstring GetPresetName() const { return GetResultString(1); }
  int GetResultInt2() const { return GetResultInt(2); }
  std::wstring GetResultString5() const { return GetResultString(5); }
};
