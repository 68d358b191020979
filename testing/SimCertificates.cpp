/*
 * Creates short-lived CAs and server certificates by running openssl as a child process. Make
 * first creates the folder, then both CAs, then the server certificates, because signing reads the
 * CA's .pem and .key files from that folder. The chain stops at the first step that returns false,
 * and errorText_ then holds the reason.
 */
#include "testing/SimCertificates.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

// POSIX leaves this declaration to the program; Run passes it on so that openssl gets this
// process's environment.
extern char** environ;

namespace {

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

bool SimCertificates::Make(const std::filesystem::path& folder)
{
    // Set before anything is written, because the helpers and the path getters all build file
    // names from it.
    folder_ = folder;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        errorText_ = "cannot create " + folder_.string() + ": " + error.message();
        return false;
    }
    const std::string names = "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1";
    return MakeCa("ca", "/CN=Simulated Server Test CA") && MakeCa("unknown-ca", "/CN=Unknown Test CA") &&
           MakeServer("server", "ca", names) && MakeServer("server-unknown-ca", "unknown-ca", names) &&
           MakeServer("server-other-host", "ca", "subjectAltName=DNS:other-host.invalid");
}

bool SimCertificates::MakeCa(const std::string& name, const std::string& subject)
{
    const std::string key = (folder_ / (name + ".key")).string();
    const std::string certificate = (folder_ / (name + ".pem")).string();
    // With -x509 the request becomes a self-signed certificate; -nodes leaves the key unencrypted,
    // so openssl does not ask for a passphrase.
    return Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-keyout", key, "-out", certificate, "-days", "2", "-subj", subject, "-addext",
                "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}

bool SimCertificates::MakeServer(const std::string& name, const std::string& ca, const std::string& names)
{
    const std::filesystem::path base = folder_ / name;
    const std::string key = base.string() + ".key";
    const std::string request = base.string() + ".csr";
    const std::string certificate = base.string() + ".crt";
    const std::string extensions = base.string() + ".ext";
    {
        // The inner block closes the stream, and so flushes the file, before openssl reads it as
        // its -extfile.
        std::ofstream out(extensions, std::ios::trunc);
        out << names << "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    }
    // The first command makes the key and the request, the second signs that request with the CA.
    // The names go in at signing, through the extension file, and -set_serial spares a serial
    // number file.
    if (!Run({"openssl", "req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-keyout", key, "-out", request, "-subj", "/CN=" + name}) ||
        !Run({"openssl", "x509", "-req", "-in", request, "-CA", (folder_ / (ca + ".pem")).string(), "-CAkey",
              (folder_ / (ca + ".key")).string(), "-set_serial", "1", "-days", "2", "-extfile", extensions, "-out",
              certificate}))
        return false;
    // The server reads its key and certificate from one file.
    std::ofstream out(base.string() + ".pem", std::ios::binary | std::ios::trunc);
    out << ReadAll(key) << ReadAll(certificate);
    if (!out) {
        errorText_ = "cannot write " + base.string() + ".pem";
        return false;
    }
    return true;
}

bool SimCertificates::Run(std::initializer_list<std::string> arguments)
{
    // Copied because argv needs writable character pointers; words must not be changed while argv
    // points into its strings.
    std::vector<std::string> words(arguments);
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error of the child are discarded, so a failure is reported by
    // its command line, not by openssl's own message.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (spawned != 0) {
        errorText_ = "cannot run openssl: " + std::error_code(spawned, std::generic_category()).message();
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait; retrying on EINTR keeps the child from being left unreaped.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            errorText_ = "cannot wait for openssl";
            return false;
        }
    }
    // The exit code has meaning only after a normal exit, so WIFEXITED comes first; a child ended
    // by a signal counts as failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        errorText_ = "openssl failed:";
        for (const std::string& word : words)
            errorText_ += " " + word;
        return false;
    }
    return true;
}
