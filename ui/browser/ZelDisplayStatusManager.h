#pragma once
// Stores component layouts on the server and fetches them again.

#include <set>

class ZelComponentStatus;

/**
    Saves a status as the logged-in user's preference of type 39 under the status's key, and loads
    it back into the status. Once disabled (no server session, or the user was disconnected) it
    sends nothing and calls no status. The registered set is bookkeeping only: loading and saving
    work on any status. Main thread only; the one instance is made on first use.
*/
class ZelDisplayStatusManager
{
public:
    // The preference type of saved layouts.
    static constexpr int kPreferenceType = 39;

    static ZelDisplayStatusManager& GetInstance();

    ZelDisplayStatusManager() = default;
    virtual ~ZelDisplayStatusManager();
    ZelDisplayStatusManager(const ZelDisplayStatusManager&) = delete;
    ZelDisplayStatusManager& operator=(const ZelDisplayStatusManager&) = delete;

    void Register(ZelComponentStatus* status);
    void Unregister(ZelComponentStatus* status);
    bool IsRegistered(ZelComponentStatus* status) const { return registered_.count(status) != 0; }

    // Fetches the stored text (empty when nothing is stored) and restores it; a failed call
    // (reported by the server call) leaves the status alone.
    void LoadStatus(ZelComponentStatus& status);
    // Stores the status's text under its key; the result is not looked at.
    void SaveStatus(ZelComponentStatus& status);

    void SetDisabled(int disabled) { disabled_ = disabled; }
    bool IsDisabled() const { return disabled_ != 0; }

private:
    std::set<ZelComponentStatus*> registered_;
    int disabled_ = 0;
};
