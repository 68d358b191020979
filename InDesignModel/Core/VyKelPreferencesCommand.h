#pragma once
// The common steps of the preference commands: copy from the command's data, announce, name.

#include "host/base/HostIDs.h"
#include "host/framework/Command.h"

class IVyKelPreferences;

/**
    A command whose data is the IVyKelPreferences of its own command object and whose target is
    the session workspace. Do copies the values a subclass names from the data to the session
    preferences, only when both exist. DoNotify broadcasts the change (the command's class) with
    protocol 0x244 on the subject of the front document's workspace; without a front document
    nothing is announced. The name is a translatable string of the subclass's key. No step lets
    an exception out: Do logs it as one ERROR line and fails the command with kFailure.
*/
class VyKelPreferencesCommand : public hs::Command
{
public:
    static constexpr hs::ProtocolID kPreferencesProtocol{0x244};

    VyKelPreferencesCommand(hs::IPMUnknown* boss, hs::ClassID change, const char* nameKey);

    void Do() override;
    void DoNotify() override;
    hs::PMString* CreateName() override;

protected:
    /** Copies this command's values from the command's data to the session's preferences. */
    virtual void Copy(const IVyKelPreferences& from, IVyKelPreferences& to) const = 0;

private:
    hs::ClassID change_;
    const char* nameKey_;
};
