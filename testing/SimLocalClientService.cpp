/*
 * Runs a scripted SOAP service whose connections each get a copy of one prototype context and a
 * thread of their own. The accept thread numbers and starts them; the connection threads call back
 * into Record, Answer and Hold. One mutex guards the mode, answer, journal and connection count,
 * and one condition variable serves both those waiting for calls and the held connections.
 */
#include "testing/SimLocalClientService.h"

#include <utility>

#include "testing/detail/SimLocalClientConnection.h"

SimLocalClientService::SimLocalClientService() : service_(std::make_unique<SimLocalClientConnection>(*this)) {}

SimLocalClientService::~SimLocalClientService()
{
    Stop();
}

bool SimLocalClientService::Fail(const std::string& text)
{
    errorText_ = text;
    listener_.Close();
    return false;
}

bool SimLocalClientService::Start(bool listen, int port)
{
    if (listener_.IsOpen())
        return Fail("the service is already started");
    stopping_ = false;
    if (!listener_.Bind("127.0.0.1", port))
        return Fail(listener_.ErrorText());
    if (listen && !listener_.Listen(16, [this](int socket) { Accept(socket); }))
        return Fail(listener_.ErrorText());
    return true;
}

void SimLocalClientService::Stop()
{
    {
        // Under the mutex, so that a held connection cannot check the flag and then miss the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Closing the listener joins the accept thread, so no Accept can add a connection thread while
    // the existing ones are being joined.
    listener_.Close();
    threads_.ShutDownAndJoin();
}

std::string SimLocalClientService::Endpoint() const
{
    return "http://127.0.0.1:" + std::to_string(listener_.Port());
}

void SimLocalClientService::SetMode(Mode mode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    mode_ = mode;
}

void SimLocalClientService::SetAnswer(SimSessionData answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
}

std::vector<SimLocalClientCall> SimLocalClientService::Calls() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

int SimLocalClientService::Connections() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

bool SimLocalClientService::WaitForCalls(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The count covers calls since construction, as Start and Stop leave the journal alone; calls
    // already recorded satisfy it without waiting.
    return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
}

SimLocalClientService::Mode SimLocalClientService::Record(int connection)
{
    Mode mode;
    {
        // Journaling and reading the mode under one lock ties each call to the mode in force when
        // it was recorded.
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back({connection, std::chrono::system_clock::now()});
        mode = mode_;
    }
    // Wakes all waiters because a held connection may share the condition variable; its predicate
    // sends it back to sleep.
    changed_.notify_all();
    return mode;
}

SimSessionData SimLocalClientService::Answer() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return answer_;
}

void SimLocalClientService::Hold()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once if Stop has already set the flag, so a late request is not held forever.
    changed_.wait(lock, [this] { return stopping_.load(); });
}

void SimLocalClientService::Accept(int socket)
{
    // The copy gives this connection its own runtime state, since a gSOAP context must not be used
    // by two threads at once.
    auto* connection = static_cast<SimLocalClientConnection*>(service_->copy());
    connection->socket = socket;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Incremented before use, so the first connection is number 1.
        connection->connectionNumber = ++connections_;
    }
    threads_.Start(socket, [connection] {
        (void)connection->serve();
        // Closes the socket only if serving left it open; the thread then deletes the copy it
        // owns.
        if (soap_valid_socket(connection->socket))
            (void)connection->soap_force_close_socket();
        delete connection;
    });
}
