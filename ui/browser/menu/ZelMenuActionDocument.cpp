/*
 * Offers two check-out entries for documents and turns the chosen one into a single page order.
 * Execute maps the command id to the read-only flag; CheckoutDocumentPages then asks the server
 * for the pages of the selected documents, collects them in the order and runs it. Ids other than
 * these two fall through without effect.
 */
#include "ui/browser/menu/ZelMenuActionDocument.h"

#include "session/ZelPrivileges.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetPagesToCheckout.h"
#include "soap/Commands/SDObject.h"
#include "soap/Commands/SDPagesToCheckout.h"
#include "ui/browser/ZelErrorOperations.h"
#include "ui/browser/ZelItemDocument.h"
#include "ui/shell/orders/KelORetirarPagina.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyTranslatedText.h"

void ZelMenuActionDocument::Execute(int commandId, const std::vector<ZelItem*>& items)
{
    if (commandId == kCheckout || commandId == kCheckoutReadOnly)
        CheckoutDocumentPages(items, commandId == kCheckoutReadOnly);
}

void ZelMenuActionDocument::FillMenu(const std::vector<ZelItem*>&, juce::PopupMenu& menu)
{
    const ZelPrivileges& privileges = ZelPrivileges::GetInstance();
    menu.addItem(kCheckout, TranslatedText(L"Check out"), privileges.HasPrivilege(10, 0, 0), false);
    menu.addItem(kCheckoutReadOnly, TranslatedText(L"Check out read only"), privileges.HasPrivilege(13, 0, 0), false);
}

void ZelMenuActionDocument::CheckoutDocumentPages(const std::vector<ZelItem*>& items, bool readOnly)
{
    KelORetirarPagina order;
    order.SetReadOnly(readOnly);
    order.SetCheckoutLayout(true);
    order.SetCheckoutContent(true);
    order.SetAllEis(true);

    int pageCount = 0;
    {
        // This inner scope ends the server call and its command before the order runs; only the
        // page ids copied into the order outlive it.
        ZelServerCall call;
        SCGetPagesToCheckout command;
        for (const ZelItem* item : items)
        {
            if (dynamic_cast<const ZelItemDocument*>(item) == nullptr)
                continue;
            SDObject object;
            object.SetIntField0(item->GetId());
            object.SetIntField1(item->GetKind());
            command.AddObject(object);
        }
        if (!call.Execute(command))
            return;
        SDPagesToCheckout row;
        // Rows are read by index from 0 until the command has none left, so three pages give
        // indexes 0 to 2 and the call with 3 ends the loop.
        for (int index = 0; command.GetPagesToCheckout(index, row); ++index)
        {
            order.AddPage(row.GetIntField0());
            ++pageCount;
        }
    }
    if (pageCount == 0)
    {
        ShowMessageBox(2, "Zel", TranslatedText(L"The documents has no pages"));
        return;
    }
    order.Run();
    ShowOrderError(order);
}
