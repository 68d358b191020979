#pragma once
// Test certificates for the simulated server, made with the openssl command.

#include <filesystem>
#include <string>

/**
    A test CA and the server key files signed by it, plus a second CA that clients are not given:

    - CaFile(): the test CA's certificate (what a client gets as its CA file);
    - ServerKeyFile(): key and certificate for DNS:localhost, IP:127.0.0.1 and IP:::1, by the test CA;
    - UnknownCaServerKeyFile(): the same names, signed by the second CA;
    - OtherHostKeyFile(): signed by the test CA for DNS:other-host.invalid only.

    Make writes them into the folder (EC P-256 keys, valid for two days) by running `openssl`
    without a shell. False with ErrorText when a step fails. Not copyable.
*/
class SimCertificates
{
public:
    SimCertificates() = default;
    SimCertificates(const SimCertificates&) = delete;
    SimCertificates& operator=(const SimCertificates&) = delete;

    bool Make(const std::filesystem::path& folder);
    const std::string& ErrorText() const { return errorText_; }

    std::string CaFile() const { return (folder_ / "ca.pem").string(); }
    std::string UnknownCaFile() const { return (folder_ / "unknown-ca.pem").string(); }
    std::string ServerKeyFile() const { return (folder_ / "server.pem").string(); }
    std::string UnknownCaServerKeyFile() const { return (folder_ / "server-unknown-ca.pem").string(); }
    std::string OtherHostKeyFile() const { return (folder_ / "server-other-host.pem").string(); }

private:
    bool MakeCa(const std::string& name, const std::string& subject);
    bool MakeServer(const std::string& name, const std::string& ca, const std::string& names);
    bool Run(std::initializer_list<std::string> arguments);

    std::filesystem::path folder_;
    std::string errorText_;
};
