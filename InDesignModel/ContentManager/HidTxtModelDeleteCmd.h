#pragma once
// The command that deletes a hidden-text object.

#include "host/base/UIDRef.h"
#include "host/framework/Command.h"

/**
    With exactly one entry in its item list that is a hidden text, processes the host's delete-UIDs
    command for it. The thread's text is not touched: the memento that asks for this command has
    removed it already. Name key "0xc1a00kHidTxtModelDeleteCmdStringKey".
*/
class HidTxtModelDeleteCmd final : public hs::Command
{
public:
    explicit HidTxtModelDeleteCmd(hs::IPMUnknown* boss) : Command(boss) {}

    /** A new, unprocessed delete command whose item list is the object; null when none can be made. */
    static hs::ICommand* CreateFor(const hs::UIDRef& object);

    void Do() override;
    hs::PMString* CreateName() override;

private:
    hs::UIDRef target_;
};
