#pragma once
// Command 213: downloads the current preview of an object.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Downloads the current preview of an object into the folder of the call's user context. Slot 2
    names the preview variant. Answer: the downloaded file's name (GetDownloadedFileName) and, in
    data slot 1, the name to keep the preview under in the same folder. Both names are for local
    files: each reads as empty text unless it is one plain name component, and an empty name fails
    the download.
*/
class SCDownloadPreview : public SoapCommand
{
 public:
  explicit SCDownloadPreview(vys__CRequest* request = nullptr);

  void SetIntParam0(int objectId) { SetIntParam(0, objectId); }
  void SetIntParam1(int kind) { SetIntParam(1, kind); }
  void SetStringParam2(const std::wstring& variant) { SetStringParam(2, variant); }
  /// The name to keep the preview under; empty when missing or not a plain name.
  std::wstring GetResultString1() const;
};
