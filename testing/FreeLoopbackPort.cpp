/*
 * Finds a port by trial: starting at a random place in a range, it binds a throwaway socket to one
 * port after another until a bind succeeds. The default range ends where the kernel's outgoing
 * range, read from a file, begins.
 */
#include "testing/FreeLoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <random>

namespace {

constexpr int kDefaultFirstOutgoingPort = 32768;
// Below it only programs running as root may bind.
constexpr int kFirstUnprivilegedPort = 1024;
constexpr int kLastPort = 65535;

bool CanBindLoopback(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return bound;
}

} // namespace

int FreeLoopbackPort()
{
    // If the outgoing range starts at 1024 or lower, this range is empty and the result is 0.
    return FreeLoopbackPortIn(kFirstUnprivilegedPort, FirstOutgoingPort());
}

int FreeLoopbackPortIn(int first, int end)
{
    if (first < 1 || end > kLastPort + 1 || first >= end)
        return 0;
    thread_local std::mt19937 random(std::random_device{}());
    const int count = end - first;
    const int start = std::uniform_int_distribution<int>(0, count - 1)(random);
    for (int step = 0; step < count; ++step) {
        // The modulo wraps the search round: with first 1024, end 1028 and start 2 it tries 1026,
        // 1027, 1024, 1025.
        const int port = first + (start + step) % count;
        if (CanBindLoopback(port))
            return port;
    }
    return 0;
}

int FirstOutgoingPort(const std::filesystem::path& rangeFile)
{
    std::ifstream in(rangeFile);
    int first = 0;
    int last = 0;
    if (!(in >> first >> last) || first < 1 || first > last || last > kLastPort)
        return kDefaultFirstOutgoingPort;
    return first;
}
