#pragma once
// Command 109: downloads an older version of a document.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Downloads an older version of a document. Slot 2 always carries false. Answer: the downloaded
    file's name (GetDownloadedFileName) and, in data slot 2, the name to keep the version under,
    without extension. Both names are for local files: each reads as empty text unless it is one
    plain name component, and an empty name fails the download.
*/
class SCDownloadDocVersion : public SoapCommand
{
 public:
  explicit SCDownloadDocVersion(vys__CRequest* request = nullptr);

  void SetIntParam0(int documentId) { SetIntParam(0, documentId); }
  void SetIntParam1(int version) { SetIntParam(1, version); }
  void SetBoolParam2(bool value) { SetBoolParam(2, value); }
  /// The name to keep the version under; empty when missing or not a plain name.
  std::wstring GetResultString2() const;
};
