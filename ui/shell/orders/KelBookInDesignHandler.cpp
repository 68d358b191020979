/*
 * Turns a book request into a book order and registers that conversion with the order request
 * handler under the request's SOAP type. The static BuildOrder does the conversion alone, apart
 * from any queuing.
 */
#include "ui/shell/orders/KelBookInDesignHandler.h"

#include "soapH.h"
#include "ui/shell/orders/KelOBookIndesign.h"
#include "ui/shell/orders/KelOrderRequestHandler.h"

namespace {

using BookInDesignHandler = KelOrderRequestHandler<mkel__BookInDesign_Request, mkel__BookInDesign_Response>;

} // namespace

void KelBookInDesignHandler::Register()
{
  BookInDesignHandler::Register(SOAP_TYPE_mkel__BookInDesign_Request,
                                [](mkel__BookInDesign_Request& request, mkel__BookInDesign_Response&) {
                                  return std::unique_ptr<KelOrden>(BuildOrder(request));
                                });
}

void KelBookInDesignHandler::Unregister()
{
  BookInDesignHandler::Unregister(SOAP_TYPE_mkel__BookInDesign_Request);
}

std::unique_ptr<KelOBookIndesign> KelBookInDesignHandler::BuildOrder(const mkel__BookInDesign_Request& request)
{
  auto order = std::make_unique<KelOBookIndesign>(true);
  order->SetBookFileName(request.m_filename);
  // The size and the array are separate fields of the request, so a null array is treated as empty
  // whatever the size says.
  for (int i = 0; i < request.__sizeInfoBookInDesign && request.m_InfoBookInDesign != nullptr; ++i) {
    const mkel__InfoBookInDesign* entry = request.m_InfoBookInDesign[i];
    if (entry == nullptr)
      continue;
    // Pages are added one by one under their document's ID, so an entry without pages adds nothing
    // to the order.
    for (int p = 0; p < entry->__sizePages && entry->m_Pages != nullptr; ++p)
      order->AddPage(entry->m_DocumentId, entry->m_Pages[p]);
  }
  return order;
}
