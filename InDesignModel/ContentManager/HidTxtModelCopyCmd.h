#pragma once
// The command that copies a hidden-text object into another story or document.

#include "host/framework/Command.h"

/**
    Item list: the source hidden text (exactly one entry); its boss's target holder
    (IUIDData 0xC1A21): the destination database and story UID. Copies the object with the host's
    copy utility inside the session's copy context; the copy starts out of the story (a memento's
    restore gives it its thread). After execution the item list is the copy, or empty (the list
    of the nil UIDRef) when it stopped. Its target is the destination database.
    Name key "0xc1a00kHidTxtModelCopyCmdStringKey".
*/
class HidTxtModelCopyCmd final : public hs::Command
{
public:
    explicit HidTxtModelCopyCmd(hs::IPMUnknown* boss) : Command(boss) {}

    void SetUpTarget() override;
    void Do() override;
    hs::PMString* CreateName() override;

private:
    void CopyObject();
};
