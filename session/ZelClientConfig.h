#pragma once
// The client configuration: the settings file "ZelClient.cfg" in the user's profile folder.

#include <cstdint>
#include <string>

#include "common/VyIniFile.h"

/**
    The user's client settings, one process-wide instance created on first use.

    Construction loads "ZelClient.cfg" from the configuration folder (or, when only the older
    "Velvane_Client Preferences" file exists there, takes its settings over and deletes it), then
    writes every setting back with its current value or default, so the file always lists them all
    (the file is written only when that changes it). The file holds passwords: it is written with
    mode 0600, and a wider mode of an existing file is narrowed. Every write replaces the file as one
    step (VyIniFile::Save): a failed write leaves the old file as it was. Only construction and the two setters write the file; the readers look at the tree in
    memory, so edits made to the file while the process runs are not seen.

    An int or colour value that holds no number, or a number out of range, reads as the key's
    default; a bool reads true for "true", "1" or "yes" in any case. File-system failures raise
    std::filesystem::filesystem_error ("exists", "remove"), and loading or saving the file raises
    std::runtime_error. No error text carries a password. Not copyable; no locks (the setters run on
    the main thread).
*/
class ZelClientConfig
{
public:
    static ZelClientConfig& GetInstance();
    virtual ~ZelClientConfig();

    ZelClientConfig(const ZelClientConfig&) = delete;
    ZelClientConfig& operator=(const ZelClientConfig&) = delete;

    std::wstring GetHost() const;
    int GetPort() const;
    int GetLocalPort1() const;
    int GetLocalPort2() const;
    int GetEditorPort() const;

    // "https", "http" or "auto" (probe HTTPS, then HTTP for the process); anything else reads "https".
    std::wstring GetScheme() const;
    // PEM file of CA certificates; empty means the system's.
    std::wstring GetCAFile() const;
    // False only for "false", "0" or "no" (any case): an unreadable value keeps the checks on.
    bool GetSSLVerify() const;
    // Seconds; values below 1 read as the default (10).
    int GetConnectTimeout() const;
    // Seconds for each send and receive; values below 1 read as the default (120).
    int GetIOTimeout() const;
    // Largest XML part of an answer accepted, in bytes; values below 1 read as the default (64 MiB).
    int GetMaxResponseBytes() const;
    // Most items one list of an answer may hold; values below 1 read as the default (100,000).
    int GetMaxResponseItems() const;
    // Largest file received as one attachment, in bytes; values below 1 read as the default (2 GiB).
    long long GetMaxAttachmentBytes() const;
    // Most files one answer may carry; values below 1 read as the default (1,000).
    int GetMaxAttachments() const;
    // Most bytes all files of one answer may hold together; values below 1 read as the default
    // (4 GiB).
    long long GetMaxAttachmentTotalBytes() const;
    // Seconds a whole call may take, 0 for no limit; negative values read as the default (600).
    int GetCallTimeout() const;
    // The local listener: longest request accepted in decoded bytes (default 8 MiB), connections
    // served at once (default 32) and seconds a whole request may take to arrive (default 30);
    // values below 1 read as the default.
    int GetMaxRequestBytes() const;
    int GetMaxConnections() const;
    int GetRequestDeadline() const;
    // Seconds a connection to the local listener may stay without sending a byte of its request
    // (default 10); values below 1 read as the default.
    int GetFirstByteDeadline() const;

    // Root of the local repository; empty means the default folder in the profile folder.
    std::wstring GetLocalPath() const;
    std::wstring GetDownloadPath() const;

    bool GetEngineMode() const;
    std::wstring GetEngineHost() const;
    int GetEnginePort() const;
    std::wstring GetEngineUsername() const;
    std::wstring GetEnginePassword() const;
    // The engine's listener: as the local listener's (defaults 64 MiB, 64 connections, 120 s).
    int GetEngineMaxRequestBytes() const;
    int GetEngineMaxConnections() const;
    int GetEngineRequestDeadline() const;
    // Seconds a connection to the engine may stay without sending a byte of its request (10).
    int GetEngineFirstByteDeadline() const;
    // Comma-separated addresses or host names whose connections the engine also serves; empty.
    std::wstring GetEngineAllowedPeers() const;

    std::wstring GetCrashReportUrl() const;
    bool GetShowButton() const;
    // Most log files of one name kept in the log folder, the open one included (default 20);
    // values below 1 read as the default.
    int GetMaxLogFiles() const;
    // Most pixels a picture from outside (a thumbnail, a preview) may have to be decoded (default
    // 50,000,000); values below 1 read as the default.
    long long GetMaxPicturePixels() const;
    // The bounds of one step of a PDF preview (opening it, drawing a page): seconds (default 10)
    // and bytes of memory (default 512 MiB); values below 1 read as the default.
    int GetPreviewSeconds() const;
    long long GetPreviewMemoryBytes() const;
    std::wstring GetAutologinUsername() const;
    std::wstring GetAutologinPassword() const;

    // "DefaultFonts.<style>Filename".
    std::wstring GetDefaultFont(const std::wstring& style, const std::wstring& defaultFile) const;
    // "<type>.DefaultApp": the program that edits files of the type; SetDefaultApp saves at once.
    std::wstring GetDefaultApp(const std::wstring& type) const;
    void SetDefaultApp(const std::wstring& type, const std::wstring& program);
    // Saves at once.
    std::wstring GetLastDirForEditFile() const;
    void SetLastDirForEditFile(const std::wstring& folder);
    // "MSGCHOICE_<id>.reasign", default 2.
    int GetMessageChoice(const std::wstring& id) const;
    bool GetReimportImages() const;
    std::wstring GetReimportPath() const;
    // "DEBUG.DeveloperTest", default false: the developer test menu action is on.
    bool GetDeveloperTest() const;

    // ARGB colours of the two schemes; defaultText is read like a stored value ("0xff323232").
    std::uint32_t GetDarkColour(const std::wstring& colourId, const std::wstring& defaultText) const;
    std::uint32_t GetLightColour(const std::wstring& colourId, const std::wstring& defaultText) const;

    // Writes the whole tree to the file (mode 0600).
    void Save() const;

private:
    ZelClientConfig();

    void MigrateLegacyFile(const std::wstring& legacyPath);
    void WriteBackAll();
    std::uint32_t GetColour(const std::string& path, const std::wstring& defaultText) const;
    // A count of bytes in decimal; the fallback for text that is no number, too large or below 1.
    long long ReadByteCount(const char* key, long long fallback) const;

    std::wstring path_;
    VyIniFile tree_;
};
