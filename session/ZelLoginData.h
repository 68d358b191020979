#pragma once
// The user-interface plug-in's view of the signed-in user's session data.

#include <memory>
#include <string>

class IZelLoginData;

/**
    Process-wide facade over the model plug-in's login data (IZelLoginData on the workspace of the
    host session), created unattached on first use.

    Attach and Detach run on the host's main thread (start-up and shut-down). While unattached, and
    when the model plug-in does not answer the interface, every reader answers 0, false or empty
    text and SetLoginName does nothing. The facade takes no lock: readers may be called from any
    thread, and the values' thread safety is the model plug-in's. Text readers return copies.
    A reference still held when the process ends is abandoned, not released: the host is gone by
    then. Not copyable.
*/
class ZelLoginData
{
public:
    class Impl;

    static ZelLoginData& GetInstance();
    virtual ~ZelLoginData();

    ZelLoginData(const ZelLoginData&) = delete;
    ZelLoginData& operator=(const ZelLoginData&) = delete;

    // Queries the session workspace for the login data and keeps one reference to the result (none
    // when it is missing), releasing the interface held before.
    void Attach();
    // Releases the interface and returns to the unattached state.
    void Detach();
    // The attached interface, or null; no reference is added. For the model plug-in's own threads,
    // which make no host call: valid until Detach, which runs only while they are stopped.
    IZelLoginData* GetAttachedInterface() const;

    int GetUserId() const;
    int GetSessionId() const;
    // 2 interactive client, 4 engine.
    int GetClientType() const;
    // Names the user's folder of the local repository.
    std::wstring GetLoginName() const;
    // Used by the local login, when no server session exists.
    void SetLoginName(const std::wstring& loginName);
    std::wstring GetUserName() const;
    // 0 switches the automatic save of open system documents off.
    int GetAutoSaveMinutes() const;
    bool GetPdfPresetSetting() const;
    int GetPdfOptimizerSetting() const;
    bool IsInitialised() const;
    // No server session: the client works locally.
    bool IsStandalone() const;
    int GetTextAdornmentSetting() const;
    bool GetCheckinSetting() const;
    // Local version keeping: the number of versions kept per folder and their maximum age in
    // days against the newest one; 0 means no limit.
    int GetMaxLocalVersions() const;
    int GetMaxLocalVersionAgeDays() const;
    int GetQueryPageSize() const;
    // A preference text of the user's settings, offered to scripts.
    std::wstring GetPrefText24() const;
    std::wstring GetMathSetting1() const;
    std::wstring GetMathSetting2() const;
    std::wstring GetNumberingStyleName() const;
    std::wstring GetBulletStyleName() const;
    int GetAdFrameColour() const;
    // Overflowing characters a text may have and still be checked in by the engine.
    int GetOverflowTolerance() const;
    bool GetDamOption() const;
    bool GetIncludeAnchoredBinaries() const;
    // Edited tagged text is written back into its content nodes.
    bool IsXmlUpdateEnabled() const;

private:
    ZelLoginData();

    std::unique_ptr<Impl> impl_;
};
