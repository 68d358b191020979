#pragma once
// The local login: who the user is when there is no server session.

#include <map>
#include <string>

namespace hs {
class UIDRef;
}

/**
    Process-wide state of the local login: the pending login request, the users known in this
    process (name to password, exact code units, never shrinking), the logged-in flag and the
    current password (that of the last successful login, which the annotation shapes store as their
    author's identity). The pairs travel with the documents (VyLocalLoginDocData); they stay in
    memory here and are never logged or shown. Main thread only, except GetInstance.
*/
class VyLocalLoginUtils
{
public:
    using Users = std::map<std::wstring, std::wstring>;

    /** Built on first use (thread-safe), destroyed at process exit. */
    static VyLocalLoginUtils& GetInstance();
    virtual ~VyLocalLoginUtils();

    VyLocalLoginUtils(const VyLocalLoginUtils&) = delete;
    VyLocalLoginUtils& operator=(const VyLocalLoginUtils&) = delete;

    /** No server session (ZelLoginData::IsStandalone). */
    bool IsLocalMode() const;
    /** The logged-in flag, and local mode. */
    bool IsLoggedIn() const;
    void SetLoggedIn(bool loggedIn);
    /** Clears the logged-in flag; the login name and the current password stay. */
    void Logout();
    /** A known name: true exactly when the password is the stored one. A new name: becomes known
        with the password, true. */
    bool Login(const std::wstring& userName, const std::wstring& password);
    /** Runs the login dialog modally; true when it ended with a login. */
    bool ShowLoginDialog();
    void RequestLogin();
    bool IsLoginRequested() const { return loginRequested_; }
    /** Consumes a pending request: in local mode and not logged in, shows the dialog; when it is
        cancelled, the host's default tool becomes the active one. */
    void ProcessLoginRequest();
    /** Makes the host's default tool (0x1D010) the active one; nothing when the host has no
        toolbox or no such tool. */
    static void ActivateDefaultTool();
    /** Merges the document's pairs into the known users (the document's password wins). */
    void LoadFromDocument(const hs::UIDRef& document);
    /** Replaces the document's pairs by the known users. */
    void StoreToDocument(const hs::UIDRef& document);
    /** In local mode: when the document holds the login name with another password, tells the user
        and logs out; then merges the document's pairs in any case. */
    void CheckDocumentUser(const hs::UIDRef& document);

    const std::wstring& GetCurrentPassword() const { return currentPassword_; }
    void SetCurrentPassword(const std::wstring& password) { currentPassword_ = password; }
    const Users& GetKnownUsers() const { return knownUsers_; }

private:
    // Puts the local user (or none) into the host's status line while the client runs standalone.
    void ShowUserInStatus() const;
    VyLocalLoginUtils();

    bool loginRequested_ = false;
    bool loggedIn_ = false;
    std::wstring currentPassword_;
    Users knownUsers_;
};
