/*
 * Attaches the styles file at field 2 under a fixed type.
 */
#include "soap/Commands/SDDocStyle.h"

void SDDocStyle::SetStylesFile(VyFile* file, const std::wstring& name)
{
  SetAttachedFile(2, file, "DocumentStyles", name);
}
