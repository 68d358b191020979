#pragma once
// Loopback ports for the programs a test starts, out of the way of the machine's outgoing connections.

#include <filesystem>

/**
    A random loopback TCP port below the kernel's range for outgoing connections (FirstOutgoingPort)
    that could be bound a moment ago; 0 when none could be had. The port is not held: the test writes
    it into a program's settings and the program binds it later. A port of the outgoing range could go
    to any connect() or bind(0) on the machine in between; one below it only to a program that binds
    it by number. Thread-safe.
*/
int FreeLoopbackPort();

/** A port of [first, end) that 127.0.0.1 could be bound to a moment ago, looked for from a random start
    on; 0 when none is, or when the range is empty or leaves 1..65535. The trial binds without
    SO_REUSEADDR, the stricter test: a port a program could bind either way. */
int FreeLoopbackPortIn(int first, int end);

/** The first port of the kernel's range for outgoing connections and bind(0), read from the
    "ip_local_port_range" file given; 32768 (the kernel's default) when it cannot be read or makes no
    sense. */
int FirstOutgoingPort(const std::filesystem::path& rangeFile = "/proc/sys/net/ipv4/ip_local_port_range");
