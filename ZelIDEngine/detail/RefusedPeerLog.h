#pragma once
// How often the engine's listener writes a line for a refused peer.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

namespace engine_detail {

/**
    Decides which refused connections get a log line: the first from a peer address, then at most
    one a minute per address, which says how many refusals of that address went unlogged since its
    last line. At most 1024 addresses are remembered; while that many have been refused within the
    last minute, further addresses are counted together and named in the next line that is written.
    One thread (the accept loop).
*/
class RefusedPeerLog
{
public:
    using Clock = std::chrono::steady_clock;

    /// The line to write for a refusal of `address` at `now`; empty when it stays unlogged.
    std::string Refused(const std::string& address, Clock::time_point now);

private:
    struct Entry
    {
        Clock::time_point lastLine;
        std::uint64_t unlogged = 0;
    };

    std::map<std::string, Entry> entries_;
    std::uint64_t unloggedOthers_ = 0;
};

} // namespace engine_detail
