/*
 * Runs each connection's serve function on its own thread and keeps threads and open sockets under
 * one mutex. A thread sets done as its last step, so a later Start can join it with hardly any
 * wait.
 */
#include "testing/SimConnectionThreads.h"

#include <sys/socket.h>

#include <utility>

SimConnectionThreads::~SimConnectionThreads()
{
    ShutDownAndJoin();
}

void SimConnectionThreads::Start(int socket, std::function<void()> serve)
{
    std::lock_guard<std::mutex> lock(mutex_);
    openSockets_.insert(socket);
    auto entry = std::make_unique<Connection>();
    Connection* raw = entry.get();
    // The raw pointer stays valid when the vector grows, since the Connection lives on the heap
    // and is destroyed after its thread was joined.
    entry->thread = std::thread([serve = std::move(serve), raw] {
        serve();
        raw->done = true;
    });
    connections_.push_back(std::move(entry));
    ReapFinished();
}

void SimConnectionThreads::Forget(int socket)
{
    std::lock_guard<std::mutex> lock(mutex_);
    openSockets_.erase(socket);
}

void SimConnectionThreads::ShutDownAndJoin()
{
    std::vector<std::unique_ptr<Connection>> connections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int socket : openSockets_)
            ::shutdown(socket, SHUT_RDWR);
        // Taken out so that the joins run without the mutex; a serving thread that calls Forget
        // would otherwise deadlock.
        connections.swap(connections_);
    }
    for (const std::unique_ptr<Connection>& connection : connections)
        connection->thread.join();
}

void SimConnectionThreads::ReapFinished()
{
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (!(*it)->done) {
            ++it;
            continue;
        }
        (*it)->thread.join();
        it = connections_.erase(it);
    }
}
