#pragma once
// Keeps the host's PDF export presets at the server's versions and sends edited presets back.

#include "host/base/PMString.h"
#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/objects/InterfacePtr.h"

#include <string>
#include <vector>

class SoapCommand;

/**
    One operation on one PDF export preset of the session workspace's preset list: install the
    server's version of a preset (InstallPreset, SyncPreset), send a host preset to the server
    (UploadPreset), or list the host's presets (CollectPresetNames, GetDefaultPresetName).

    The installed version stands in the preset's description after the first "\nversion:". Downloads
    and uploads go through one temporary file per preset name in the Temp folder of the user's local
    repository; the file name is the preset name made one plain name component with its extension
    replaced by ".joboptions". The file is written and read as a text-mode file (LF on disk as
    CR LF).

    Results of the host commands are host error codes (0 success, 1 failure). A failure leaves its
    text in GetErrorText; a later success does not clear it. Made on the stack for one operation on
    the host's main thread; not copyable. A derived class (the preset editor) reaches the name, the
    id and the error text through the protected members.
*/
class VyPresetSync
{
public:
    VyPresetSync();
    explicit VyPresetSync(const std::wstring& presetName);
    virtual ~VyPresetSync();
    VyPresetSync(const VyPresetSync&) = delete;
    VyPresetSync& operator=(const VyPresetSync&) = delete;

    /** Takes the session's workspace (counted), releasing a previous one, and sets the preset id to
        0; nothing when the session has no workspace. */
    void AttachWorkspace();
    /** Always true. */
    bool SetPresetName(const std::wstring& presetName);
    /** The named preset's index in the host's list; -1 without a name, without a list or when absent. */
    int GetPresetIndex() const;
    bool IsPresetInstalled() const;
    /** The version in the named preset's description; -1 when it has none or cannot be read. */
    int GetInstalledVersion() const;
    /** Rewrites the version marker of the entry at the index directly in its settings. */
    void SetInstalledVersion(int index, int version);
    /** Adds the preset file under this object's name with the version in its description. */
    int AddPresetFromFile(const std::wstring& path, int version);
    int RemovePreset();

    /** Asks the server for the preset's name and version and installs it (InstallPreset). */
    bool SyncPreset(int presetId);
    /** Makes the host's preset of that name the server's version: nothing when it is installed at
        that version, else removed, downloaded and added. */
    bool InstallPreset(int presetId, const std::wstring& presetName, int version);
    /** Sends the host preset at the index to the server under the id and name; a preset new to the
        server (id 0) gets version 1 in its description first. */
    bool UploadPreset(int index, int presetId, const std::wstring& presetName);
    /** UploadPreset of the named preset with the id and name that InstallPreset stored. */
    bool UploadCurrentPreset();

    /** Writes the host preset at the index to the file. True when it could not (no session,
        workspace, list, entry or settings), false when the file was written. */
    static bool ExportPresetToFile(int index, const std::wstring& path);
    /** The host's preset names in list order: all of them, or those the host flags as the user's
        own or changed. */
    static std::vector<std::wstring> CollectPresetNames(bool all);
    /** The first flagged preset's name, else the first preset's, else empty. */
    static std::wstring GetDefaultPresetName();

    /** A copy of the text of the last failure; empty when nothing failed. */
    std::wstring GetErrorText() const { return errorText_; }

protected:
    bool IsPresetNameSet() const { return presetNameSet_; }
    const std::wstring& GetPresetName() const { return presetName_; }
    int GetPresetId() const { return presetId_; }
    void SetErrorText(const std::wstring& text) { errorText_ = text; }
    const hs::UIDRef& GetWorkspaceRef() const { return workspaceRef_; }

private:
    // The path of the temporary preset file for the name, in the user's Temp folder.
    static std::wstring TemporaryPresetPath(const std::wstring& presetName);
    // Sets the error text of a failed server command.
    void SetServerErrorText(const SoapCommand& command);

    int presetId_ = 0;
    bool presetNameSet_ = false;
    std::wstring presetName_;
    hs::InterfacePtr<hs::IPMUnknown> workspace_;
    hs::UIDRef workspaceRef_;
    hs::PMString hostPresetName_;
    std::wstring errorText_;
};
