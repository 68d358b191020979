#pragma once
// Where a document's annotation side file lives.

#include <string>

/** The document's path with its extension replaced by ".vyal" (added when it has none); empty for
    an empty path. "p1(00001).indd" gives "p1(00001).vyal" in the same folder. */
std::wstring AnnotSideFilePath(const std::wstring& documentPath);
