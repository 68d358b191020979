/*
 * Stores a library's file in slot 2 through the base record's attachment helper.
 */
#include "soap/Commands/SDLibrary.h"

void SDLibrary::SetLibraryFile(VyFile* file, const std::wstring& name)
{
  SetAttachedFile(2, file, "LibraryFile", name);
}
