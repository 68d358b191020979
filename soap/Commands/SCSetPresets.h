#pragma once
// Command 114: stores a PDF preset on the server.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Stores a PDF preset on the server: slot 0 its id, slot 1 its name, slot 2 the content of its
    ".joboptions" file.
*/
class SCSetPresets : public SoapCommand
{
 public:
  explicit SCSetPresets(vys__CRequest* request = nullptr);

  void SetIntParam0(int presetId) { SetIntParam(0, presetId); }
  void SetStringParam1(const std::wstring& name) { SetStringParam(1, name); }
  /// Copies the bytes into slot 2.
  void SetPresetData(const unsigned char* data, int length) { SetBase64Param(2, data, length); }
};
