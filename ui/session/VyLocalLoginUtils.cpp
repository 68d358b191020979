/*
 * Keeps the standalone login in memory: a logged-in flag, a pending request, the current password
 * and a map of names to passwords. Login only answers whether a name and a password fit and adds
 * new names to the map; the flag and the current password change through their own setters.
 * RequestLogin merely notes a wish, and ProcessLoginRequest later turns it into a dialog. The map
 * is merged from documents on load and written to them whole on store, so names known from one
 * document can end up in another.
 */
#include "ui/session/VyLocalLoginUtils.h"

#include "common/VyModuleState.h"

#include "common/VyTextUtils.h"
#include "common/VyTranslations.h"
#include "host/views/HostStatus.h"
#include "host/base/HostConstants.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "session/ZelLoginData.h"
#include "ui/session/VyLocalLoginDialog.h"
#include "ui/session/VyLocalLoginDocData.h"
#include "ui/toolkit/VyMessageBoxes.h"

namespace {

constexpr int kLogoutWarningIcon = 2;

} // namespace

VyLocalLoginUtils& VyLocalLoginUtils::GetInstance()
{
    // The lambda is written inside a member function because the constructor is private and could
    // not be called from outside the class.
    static VyModuleInstance<VyLocalLoginUtils> instance([] { return new VyLocalLoginUtils(); });
    return instance.Get();
}

VyLocalLoginUtils::VyLocalLoginUtils() = default;
VyLocalLoginUtils::~VyLocalLoginUtils() = default;

bool VyLocalLoginUtils::IsLocalMode() const
{
    return ZelLoginData::GetInstance().IsStandalone();
}

bool VyLocalLoginUtils::IsLoggedIn() const
{
    // The flag can still be set when the client has left local mode; the second test makes the
    // answer false then without touching the flag.
    return loggedIn_ && IsLocalMode();
}

void VyLocalLoginUtils::SetLoggedIn(bool loggedIn)
{
    loggedIn_ = loggedIn;
    ShowUserInStatus();
}

void VyLocalLoginUtils::Logout()
{
    loggedIn_ = false;
    ShowUserInStatus();
}

void VyLocalLoginUtils::ShowUserInStatus() const
{
    // Only a local login speaks for the status line's user: with a server session the model
    // plug-in reports it.
    if (!IsLocalMode())
        return;
    // An empty name clears the field, whether nobody is logged in or the login name itself is
    // empty, so " (local)" never stands alone. Logged in as "editor1", the field shows "editor1
    // (local)".
    const std::wstring name = loggedIn_ ? ZelLoginData::GetInstance().GetLoginName() : std::wstring();
    hs::SetHostStatus(hs::StatusField::kUser, name.empty() ? std::string() : Utf16ToUtf8Lossy(name) + " (local)");
}

bool VyLocalLoginUtils::Login(const std::wstring& userName, const std::wstring& password)
{
    const auto known = knownUsers_.find(userName);
    // A known name keeps its stored password here. On an empty map, "editor1" with "a" is stored
    // and gives true; "editor1" with "b" then gives false and changes nothing.
    if (known != knownUsers_.end())
        return known->second == password;
    knownUsers_.emplace(userName, password);
    return true;
}

bool VyLocalLoginUtils::ShowLoginDialog()
{
    VyLocalLoginDialog dialog;
    const int result = RunModalDialog(dialog, L"Login", false);
    return result == VyLocalLoginDialog::kLoggedIn && dialog.HasLoggedIn();
}

void VyLocalLoginUtils::RequestLogin()
{
    loginRequested_ = true;
}

void VyLocalLoginUtils::ProcessLoginRequest()
{
    if (!loginRequested_)
        return;
    // Cleared before the dialog runs, so a call that comes in while the modal dialog is open finds
    // nothing pending. The request is also used up when the next test returns.
    loginRequested_ = false;
    if (!IsLocalMode() || IsLoggedIn())
        return;
    if (ShowLoginDialog())
        return;
    ActivateDefaultTool();
}

void VyLocalLoginUtils::ActivateDefaultTool()
{
    const hs::InterfacePtr<hs::IToolBoxUtils> tools(hs::UtilsBoss::QueryUtils<hs::IToolBoxUtils>());
    if (!tools)
        return;
    const hs::InterfacePtr<hs::ITool> tool(tools->QueryTool(hs::kDefaultToolBoss));
    if (tool)
        tools->SetActiveTool(tool.get(), hs::kDefaultToolType);
}

void VyLocalLoginUtils::LoadFromDocument(const hs::UIDRef& document)
{
    VyLocalLoginDocData data(document);
    data.CopyPairsTo(knownUsers_);
}

void VyLocalLoginUtils::StoreToDocument(const hs::UIDRef& document)
{
    // SetPairs gets a copy that can be moved from; the known users must stay complete for later
    // logins and documents.
    Users copy = knownUsers_;
    VyLocalLoginDocData data(document);
    data.SetPairs(std::move(copy));
}

void VyLocalLoginUtils::CheckDocumentUser(const hs::UIDRef& document)
{
    if (!IsLocalMode())
        return;
    const std::wstring loginName = ZelLoginData::GetInstance().GetLoginName();
    Users documentUsers;
    VyLocalLoginDocData(document).CopyPairsTo(documentUsers);
    const auto entry = documentUsers.find(loginName);
    // The comparison is with the password of the current login, not with the map. A document that
    // lacks the login name passes.
    if (entry != documentUsers.end() && entry->second != currentPassword_) {
        ShowMessageBox(kLogoutWarningIcon, juce::String(Translate(L"Indications Layer").c_str()),
                       juce::String(Translate(L"Quillmark will do logout because this document uses your user name but "
                                              L"different password.\n Please login again with correct password.")
                                        .c_str()));
        Logout();
    }
    // After a logout this merge matters: the next Login for the name is checked against the
    // password the document brought.
    LoadFromDocument(document);
}
