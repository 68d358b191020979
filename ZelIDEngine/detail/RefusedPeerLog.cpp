/*
 * Limits log lines for refused connections by keeping, per address, the time of its last line and
 * the refusals counted since. The caller passes the time in, and an empty result means nothing is
 * to be written.
 */
#include "ZelIDEngine/detail/RefusedPeerLog.h"

#include <fmt/format.h>

namespace engine_detail {

namespace {

constexpr auto kInterval = std::chrono::minutes(1);
constexpr std::size_t kMaxAddresses = 1024;

} // namespace

std::string RefusedPeerLog::Refused(const std::string& address, Clock::time_point now)
{
    auto found = entries_.find(address);
    if (found == entries_.end()) {
        if (entries_.size() >= kMaxAddresses) {
            for (auto it = entries_.begin(); it != entries_.end();) {
                if (now - it->second.lastLine >= kInterval && it->second.unlogged == 0)
                    it = entries_.erase(it);
                else
                    ++it;
            }
        }
        // Checked again because the sweep may have freed no room; the refusal then goes into the
        // shared count.
        if (entries_.size() >= kMaxAddresses) {
            ++unloggedOthers_;
            return {};
        }
        found = entries_.emplace(address, Entry{now, 0}).first;
    } else if (now - found->second.lastLine < kInterval) {
        ++found->second.unlogged;
        return {};
    }
    // With refusals at 0, 10, 20 and 60 seconds, the first gives a line, the next two are counted,
    // and the last gives a line saying 2 more, as exactly one minute is enough. The counts are
    // read before they are reset below.
    std::string line = fmt::format("Refused engine connection from {}: not loopback, the server host or an "
                                   "address of ZelENGINE.AllowedPeers",
                                   address);
    if (found->second.unlogged != 0)
        line += fmt::format(" ({} more from it not logged in the last minute)", found->second.unlogged);
    if (unloggedOthers_ != 0)
        line += fmt::format(" ({} from further addresses not logged)", unloggedOthers_);
    found->second = Entry{now, 0};
    unloggedOthers_ = 0;
    return line;
}

} // namespace engine_detail
