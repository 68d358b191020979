#pragma once
// The conversion of a document file of an older format, before its objects exist.

#include "host/documents/file/DocumentFile.h"

namespace hs {

// Runs every conversion every provider of kConversionService declares over the file's objects, in
// provider order, as IConversionProvider describes. Called only for files older than the current
// format. Journals (kind "conversion") the version of the file, each provider's conversions and
// every class changed, object removed, chunk moved or chunk dropped.
class FormatConversion {
public:
  static void Run(DocumentFile::Contents& contents);
};

}  // namespace hs
