/*
 * Moves layout texts between components and the server's user preferences. Loading asks for the
 * text under the component's key and passes it on; saving asks the component for its text and key
 * and sends both.
 */
#include "ui/browser/ZelDisplayStatusManager.h"

#include <string>

#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetUserPref.h"
#include "soap/Commands/SCSetUserPref.h"
#include "soap/Commands/SDUserPref.h"
#include "ui/browser/ZelComponentStatus.h"

ZelDisplayStatusManager& ZelDisplayStatusManager::GetInstance()
{
    static ZelDisplayStatusManager instance;
    return instance;
}

ZelDisplayStatusManager::~ZelDisplayStatusManager() = default;

void ZelDisplayStatusManager::Register(ZelComponentStatus* status)
{
    // The set keeps one entry however often a status is registered, so a single Unregister removes
    // it.
    if (status != nullptr)
        registered_.insert(status);
}

void ZelDisplayStatusManager::Unregister(ZelComponentStatus* status)
{
    registered_.erase(status);
}

void ZelDisplayStatusManager::LoadStatus(ZelComponentStatus& status)
{
    if (IsDisabled())
        return;
    SDUserPref preference;
    // Type and key identify the preference; the same record is used again below to pick its value
    // out of the answer.
    preference.SetIntField0(kPreferenceType);
    preference.SetStringField3(status.GetStatusKey());
    ZelServerCall call;
    SCGetUserPref command;
    command.AddRecordParam1(preference);
    if (!call.Execute(command))
        return;
    const std::wstring text = command.GetPrefValue(preference);
    status.RestoreStatus(text);
}

void ZelDisplayStatusManager::SaveStatus(ZelComponentStatus& status)
{
    if (IsDisabled())
        return;
    const std::wstring text = status.SaveStatus();
    const std::wstring key = status.GetStatusKey();
    ZelServerCall call;
    SCSetUserPref command;
    command.AddTextPref(kPreferenceType, key, text);
    call.Execute(command);
}
