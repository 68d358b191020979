#include "InDesignModel/Core/KelServerClient.h"

#include "InDesignModel/Core/KelServerClientListener.h"
#include "common/VyTextUtils.h"
#include "session/ZelClientConfig.h"

#include <algorithm>

KelServerClient& KelServerClient::GetInstance()
{
    static KelServerClient instance;
    return instance;
}

KelServerClient::KelServerClient() : ZelServer(SOAP_IO_KEEPALIVE, SOAP_IO_KEEPALIVE) {}

KelServerClient::~KelServerClient() = default;

void KelServerClient::SetClientType(int clientType)
{
    clientType_ = clientType;
}

void KelServerClient::SetUserName(const std::wstring& userName)
{
    if (&userName != &userName_)
        userName_ = userName;
}

void KelServerClient::SetPassword(const std::wstring& password)
{
    if (&password != &password_)
        password_ = password;
}

bool KelServerClient::Login()
{
    return false;
}

bool KelServerClient::Connect(int)
{
    return false;
}

bool KelServerClient::Start()
{
    return false;
}

void KelServerClient::Stop()
{
    stopRequested_ = true;
}

void KelServerClient::Kill()
{
    killed_ = true;
    connected_ = false;
}

void KelServerClient::AddListener(KelServerClientListener* listener)
{
    const std::lock_guard<std::recursive_mutex> lock(listenersMutex_);
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void KelServerClient::RemoveListener(KelServerClientListener* listener)
{
    const std::lock_guard<std::recursive_mutex> lock(listenersMutex_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

std::wstring KelServerClient::ExpandHostMacro(const std::wstring& text)
{
    std::wstring expanded = text;
    ReplaceAll(expanded, L"%ZelHOST%", ZelClientConfig::GetInstance().GetHost());
    return expanded;
}

std::chrono::milliseconds KelServerClient::ReloginDelay(int failures)
{
    std::chrono::milliseconds delay{100};
    for (int i = 1; i < failures && delay < std::chrono::seconds(10); ++i)
        delay *= 2;
    return std::min<std::chrono::milliseconds>(delay, std::chrono::seconds(10));
}
