#pragma once
// The command that replaces the text of a hidden text.

#include "host/base/UIDRef.h"
#include "host/framework/Command.h"

/**
    Item list: the hidden text (exactly one entry); text data (IWideStringData 0x236). Afterwards
    the thread holds the text followed by its final paragraph return, which is never replaced.
    Name key "0xc1a00kHidTxtModelModifyTextCmdStringKey".
*/
class HidTxtModelModifyTextCmd final : public hs::Command
{
public:
    explicit HidTxtModelModifyTextCmd(hs::IPMUnknown* boss) : Command(boss) {}

    void Do() override;
    hs::PMString* CreateName() override;

private:
    void Modify();

    hs::UIDRef target_;
};
