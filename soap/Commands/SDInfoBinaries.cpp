/*
 * Attaches files to four fixed fields, passing an empty name so that each is named after its file.
 */
#include "soap/Commands/SDInfoBinaries.h"

void SDInfoBinaries::SetBinaryFile3(VyFile* file, const std::string& type)
{
  SetAttachedFile(3, file, type, {});
}

void SDInfoBinaries::SetBinaryFile9(VyFile* file, const std::string& type)
{
  SetAttachedFile(9, file, type, {});
}

void SDInfoBinaries::SetBinaryFile14(VyFile* file, const std::string& type)
{
  SetAttachedFile(14, file, type, {});
  // Must follow the attach call, since the name is read back from field 14.
  SetString(12, GetFileName(14));
}

void SDInfoBinaries::SetBinaryFile15(VyFile* file, const std::string& type)
{
  SetAttachedFile(15, file, type, {});
  SetString(13, GetFileName(15));
}
