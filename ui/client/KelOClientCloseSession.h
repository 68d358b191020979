#pragma once
// The close-session order: offers to check in every document that holds EIs when the client closes.

#include "ui/shell/orders/KelOrden.h"

/**
    Walks the documents open in the host in the host's order. At the first one holding EIs (layout
    or content checked out) it asks once whether to check everything in; "Yes" checks that document
    and every later one holding EIs in (layout and content, not a revision), any other answer checks
    nothing in. Each check-in shows its own dialogs and errors; the order itself never sets an error.
    Kind 30. Main thread only.
*/
class KelOClientCloseSession : public KelOrden
{
public:
    explicit KelOClientCloseSession(bool notifyOnDone);

    void Ejecutar() override;
};
