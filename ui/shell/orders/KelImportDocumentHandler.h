#pragma once
// The local listener's import-document request.

#include <memory>

class KelOImportDoc;
class mkel__ImportDocument_Request;

/**
    Answers mkel:ImportDocument with an import-document order (`KelOImportDoc`) built on the
    request, which outlives the order, through the order request handler.
*/
class KelImportDocumentHandler
{
 public:
  static void Register();
  static void Unregister();
  static std::unique_ptr<KelOImportDoc> BuildOrder(const mkel__ImportDocument_Request& request);
};
