#pragma once
// Command 113: lists or fetches PDF presets.

#include "soap/Commands/SDPresetInfo.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists or fetches PDF presets: slot 0 the preset id (0 for all), slot 1 true for names and ids
    only. Answer: data slot 0, a list of SDPresetInfo rows.
*/
class SCGetPresets : public SoapCommand
{
 public:
  explicit SCGetPresets(vys__CRequest* request = nullptr);

  void SetIntParam0(int presetId) { SetIntParam(0, presetId); }
  void SetBoolParam1(bool namesOnly) { SetBoolParam(1, namesOnly); }
  bool GetPreset(int index, SDPresetInfo& record) const { return GetResultRow(0, index, record); }
};
