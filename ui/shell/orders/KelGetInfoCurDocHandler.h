#pragma once
// The local listener's document-information request.

/**
    Answers mkel:GetInfoCurDoc with a document-information order (`KelOGetInfoDoc`) through the
    order request handler: the order writes m-NombreDoc and m-NumPaginas into the answer; its error
    goes into m-Error.
*/
class KelGetInfoCurDocHandler
{
 public:
  static void Register();
  static void Unregister();
};
