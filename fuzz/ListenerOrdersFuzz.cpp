// Requests to the local listener with every request handler the UI plug-in registers: the whole
// HTTP request sent over a loopback connection to the listener as start-up runs it, read by the
// request guard and the generated service, handed to its handler and, for an order, to the main
// thread, and answered; the answer is read to its end before the next input.
// Input: the bytes the connection delivers.
//
// The process is set up once as the plug-in sees it after a login: a host stand-in (not
// interactive: its alerts give their default button and progress bars open no window), the model's
// login data and utilities (the user "fuzz" logged in), the toolkit's GUI support with no display
// and a modal service that answers every dialog, alert box and menu at once with 0 (cancel), the
// content server's address a loopback port that refuses connections (every call of an order fails
// at once), the order handlers and the close-session handler registered, the UI plug-in's idle
// task and the listener started on a free loopback port. This thread is the host's main thread
// and the toolkit's message thread: while the answer is awaited it runs the idle task, which runs
// the queued order, and dispatches the toolkit's messages.

#include "FuzzProcess.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZiDocument.h"
#include "host/journal/Journal.h"
#include "host/runtime/Host.h"
#include "host/testing/TestHost.h"
#include "session/ZelClientConfig.h"
#include "session/ZelLoginData.h"
#include "tests/FakeLoginData.h"
#include "tests/FakeModelUtils.h"
#include "ui/client/KelClientCloseSessionHandler.h"
#include "ui/client/KelMiniSSvrImpl.h"
#include "ui/shell/orders/KelOrdenManager.h"
#include "ui/shell/orders/KelOrderHandlers.h"
#include "ui/shell/orders/VyIdleTask.h"
#include "ui/toolkit/VyModalService.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Every dialog, alert box and menu ends at once as if the user had cancelled it.
class CancellingModalService : public VyModalService
{
public:
    int RunDialog(VyJuceDialogComponent&, const juce::String&, bool) override { return 0; }
    VyAlertResult RunAlert(const VyAlertRequest&) override { return {}; }
    int ShowMenu(const juce::PopupMenu&) override { return 0; }
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "listener_orders: %s (%s)\n", what, std::strerror(errno));
    std::abort();
}

// A loopback port bound and never listened on: connections to it are refused at once, and no
// other program can take it while the process runs.
int RefusingPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        Fail("no loopback port for the content server");
    return ntohs(address.sin_port);
}

// What stays for the whole run. Made once, never destroyed: the listener's threads and the host
// outlive every input, and the process ends without tearing them down.
struct Client
{
    // Before anything reads the environment or the settings: the profile folder with the client
    // settings (read on first use) and no display.
    struct Profile
    {
        Profile()
        {
            const std::filesystem::path& home = zel_fuzz::PrepareProcess();
            // The same run with or without a display in the environment: no window is ever opened.
            ::unsetenv("DISPLAY");
            std::ofstream(home / "ZelClient.cfg")
                << "[HOST]\nHost=127.0.0.1\nPort=" << RefusingPort()
                << "\nScheme=http\nConnectTimeout=2\nIOTimeout=5\n";
        }
    };

    Client()
    {
        loginData = InstallWorkspaceFake<FakeLoginData>();
        if (loginData == nullptr || InstallWorkspaceFake<FakeModelUtils>() == nullptr)
            Fail("the model's login data cannot be installed");
        loginData->loginName = L"fuzz";
        loginData->userName = L"fuzz";
        loginData->userId = 5;
        loginData->sessionId = 77;
        loginData->clientType = 3;
        loginData->initialised = true;
        ZelLoginData::GetInstance().Attach();
        InstallModalService(&modal);
        RegisterOrderHandlers();
        KelClientCloseSessionHandler::Register();
        if (!listener.Start())
            Fail("the local listener does not start");
    }

    Profile profile;
    hs::TestHost host;
    FakeLoginData* loginData = nullptr;
    juce::ScopedJuceInitialiser_GUI toolkit;
    CancellingModalService modal;
    VyIdleTask idleTask{nullptr, KelOrdenManager::GetInstance(), [] { return std::chrono::steady_clock::now(); }, [] {}};
    KelMiniSSvrImpl listener{"localhost", 0, 16};
};

// One pass of the host's main thread: the idle task (at most one queued order) and the toolkit's
// pending messages.
void MainThreadPass(Client& client)
{
    client.idleTask.RunTask(0, nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
}

// The process's thread count (field 20 of /proc/self/stat, after the command's closing
// parenthesis); 0 when it cannot be read.
int ThreadCount()
{
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    // State is field 3; num_threads is field 20.
    for (int number = 3; number < 20 && fields >> field; ++number) {
    }
    int count = 0;
    fields >> count;
    return count;
}

// Sends the request and reads the answer to the connection's end, running the main thread's
// passes meanwhile; then waits until the connection's thread has ended, so that the input is
// handled to completion (no thread of it left to race the next input or the leak check).
void Exchange(Client& client, const std::uint8_t* data, std::size_t size)
{
    const int threadsBefore = ThreadCount();
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(client.listener.GetBoundPort()));
    if (socket < 0)
        Fail("no socket");
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // The fuzzer's time-out alarm (SIGALRM) interrupts system calls; an interrupted connect
        // goes on by itself, and the socket turns writable when it has ended.
        if (errno != EINTR)
            Fail("cannot connect to the local listener");
        pollfd connected{socket, POLLOUT, 0};
        while (::poll(&connected, 1, -1) < 0)
            if (errno != EINTR)
                Fail("cannot connect to the local listener");
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            errno = error;
            Fail("cannot connect to the local listener");
        }
    }
    std::size_t sent = 0;
    bool writing = true;
    if (size == 0) {
        ::shutdown(socket, SHUT_WR);
        writing = false;
    }
    char answer[4096];
    // The listener answers every connection within its time-outs; far beyond them it hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        pollfd watch{socket, static_cast<short>(POLLIN | (writing ? POLLOUT : 0)), 0};
        // A signal (the fuzzer's alarm) that interrupts the wait only ends this pass early.
        if (::poll(&watch, 1, 1) < 0) {
            if (errno != EINTR)
                Fail("poll failed");
            watch.revents = 0;
        }
        if (writing && (watch.revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t count = ::send(socket, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count > 0)
                sent += static_cast<std::size_t>(count);
            // The listener may refuse and close before the whole request is sent.
            if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                sent = size;
            if (sent == size) {
                ::shutdown(socket, SHUT_WR);
                writing = false;
            }
        }
        if ((watch.revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
            const ssize_t count = ::recv(socket, answer, sizeof answer, MSG_DONTWAIT);
            if (count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                break;
        }
        MainThreadPass(client);
        if (std::chrono::steady_clock::now() > deadline)
            Fail("no answer from the local listener within 60 s");
    }
    ::close(socket);
    // An order that the connection's end left queued or running comes to its end here too, and
    // so does the connection's thread. A thread that stays (one the toolkit starts once) is
    // waited for only briefly: it belongs to the threads every later input starts from.
    const auto threadsDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (KelOrdenManager::GetInstance().Size() > 0 ||
           (ThreadCount() > threadsBefore && std::chrono::steady_clock::now() < threadsDeadline))
        MainThreadPass(client);
    // Each input starts with no document open and an empty host journal (it records every idle
    // pass, alert and progress call).
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    for (const ZiDocument& document : open)
        KelDocument(document).Close();
    client.host.GetJournal().Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Client* const client = new Client;
    Exchange(*client, data, size);
    return 0;
}
