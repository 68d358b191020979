#pragma once
// The command that creates a hidden text at a position of a story.

#include "host/base/UIDRef.h"
#include "host/framework/Command.h"

/**
    Item list: the story (exactly one entry); position data (IRangeData 0x1015, its start; -1 for
    none). Inserts the anchor character U+FEFF at the position, makes a hidden-text object and
    anchors it there with its thread. After execution the item list is the new object, or empty
    (the list of the nil UIDRef) when it stopped. Name key "0xc1a00kHidTxtModelCreateCmdStringKey".
*/
class HidTxtModelCreateCmd final : public hs::Command
{
public:
    explicit HidTxtModelCreateCmd(hs::IPMUnknown* boss) : Command(boss) {}

    void Do() override;
    hs::PMString* CreateName() override;

private:
    void Create();

    hs::UIDRef object_;
    hs::UIDRef story_;
};
