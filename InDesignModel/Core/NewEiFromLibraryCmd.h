#pragma once
// The command that records a frame arriving with an editorial item of elsewhere.

#include "host/framework/Command.h"

/**
    Its item list holds the arriving frame(s); its target is their document (the default target).
    Doing it only tells the tag utilities' listeners that items changed. Its notification stores a
    NewEiFromLibraryCmdData (the first item's EI id and type) in the document's
    IZelIDCommandsDataManager and broadcasts a lazy model change (change kNewEiFromLibraryCmdBoss,
    protocol ZelIDCommandDataLazy::kProtocol) whose data carries the number; the document observer
    does the work in its lazy handler, after the command, and again after its undo and redo.
    Nothing is stored or broadcast without an item, a subject or a manager on the target. No step
    lets an exception out: each logs one ERROR line. Main thread only.
*/
class NewEiFromLibraryCmd final : public hs::Command
{
public:
    static constexpr const char* kNameKey = "0xc1a00kNewEiFromLibraryCmdStringKey";

    explicit NewEiFromLibraryCmd(hs::IPMUnknown* boss) : Command(boss) {}

    void Do() override;
    void DoNotify() override;
    hs::PMString* CreateName() override;
};
