#pragma once
// The local listener's show-versions request.

#include <memory>

class KelOShowVersionDoc;
class mkel__ShowDocumentVersion_Request;

/**
    Answers mkel:ShowDocumentVersion with a show-versions order (`KelOShowVersionDoc`) holding the
    request's versions in order, through the order request handler.
*/
class KelShowDocumentVersionHandler
{
 public:
  static void Register();
  static void Unregister();
  static std::unique_ptr<KelOShowVersionDoc> BuildOrder(const mkel__ShowDocumentVersion_Request& request);
};
