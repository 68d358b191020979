#pragma once
// The local listener's book request.

#include <memory>

class KelOBookIndesign;
class mkel__BookInDesign_Request;

/**
    Answers mkel:BookInDesign with a book order (`KelOBookIndesign`): the book's file name, then
    each entry's page ids in order, through the order request handler; m-nSuccess stays -1.
*/
class KelBookInDesignHandler
{
 public:
  static void Register();
  static void Unregister();
  static std::unique_ptr<KelOBookIndesign> BuildOrder(const mkel__BookInDesign_Request& request);
};
