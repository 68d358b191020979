// zel_simserver: the simulated content server as a program, for jobs and other pieces' tests.
//
//   zel_simserver [--port N] [--tls FOLDER] [--script FILE] [--journal FILE] [--events FILE]
//                 [--engine-demo] [--engine-credentials FILE] [--data-set FILE] [--store-folder FOLDER]
//                 [--client-service PORT] [--client-service-user LOGIN] [--delay CODE:MS]... [--hold CODE]...
//   zel_simserver --list-document FILE
//   zel_simserver --write-data-set FILE [--items N]
//
// Listens on 127.0.0.1 (port 0: a free one) and prints "port <N>" on standard output once it
// accepts connections. --tls makes test certificates in FOLDER (unless its server.pem exists) and
// serves HTTPS with them; clients take FOLDER/ca.pem as their CA file. The script (JSON, see
// testing/SimJson.h) gives a fixed answer per command code; the journal file is rewritten after
// every request; the events file gets one line per event as it happens. --engine-demo answers
// engine registrations, hands the demo's engine requests to the engines that register (spread over
// them when several do) and sends its reverse-channel requests (SimEngineDemo);
// --engine-credentials names a file whose first line is the only user name and second line the
// only password a login is accepted with. --data-set builds the document store from a JSON data set
// (testing/docstore/SimDocStoreDataSet.h; --engine-demo builds the demo's own first) and answers
// the document commands from it; --store-folder gets every version the store takes in as
// FOLDER/document-<id>-<version>.indd, with an event line "store-put document=<id> version=<v>
// file=<path>". Runs until SIGINT or SIGTERM. --list-document prints the pages and frames of a
// document file (testing/docstore/SimDocListing.h) and exits.
//
// --client-service also serves the local client service (testing/SimLocalClientService.h) on
// 127.0.0.1 at PORT (0: a free one), the peer that hands an interactive client its session: every
// GetDatosSesion is answered with the user the server's login answers (SimLoginRow), so that the
// client's login that follows is that user's. Once both accept, "client-service port <N>" follows
// the "port <N>" line; when its port cannot be had, neither line comes and the exit code is 1.
// --client-service-user names the data set's user whose session the service hands out (by login;
// without it the first user who may check out pages).
//
// --delay CODE:MS (repeatable) holds every answer to command CODE for MS milliseconds after the
// request was journaled: a server that is slow to answer one command.
//
// --hold CODE (repeatable) holds every answer to command CODE until the program gets SIGUSR1, which
// lets the held answers go and holds none after it: a server that answers only when a test lets it.
// The events file notes each held request ("hold <connection> ExecCommand <code>") and the
// release ("release").
//
// "--data-set interactive" builds the built-in interactive data set (testing/dataset/
// SimInteractiveDataSet.h); --write-data-set writes it as JSON to FILE and exits, and reading that
// file with --data-set builds the same server. A data set with users (the interactive one) also
// answers logins, queries, check-out and check-in for them (SimInteractiveServer). --items N sets
// the number of generated articles of the data set.

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <stdlib.h>

#include "common/VyTextUtils.h"
#include "testing/SimCertificates.h"
#include "testing/SimEngineDemo.h"
#include "testing/SimEngineDriver.h"
#include "testing/SimJson.h"
#include "testing/SimLocalClientService.h"
#include "testing/SimLoginRow.h"
#include "testing/SimulatedServer.h"
#include "testing/dataset/SimInteractiveCatalogue.h"
#include "testing/dataset/SimInteractiveDataSet.h"
#include "testing/dataset/SimInteractiveServer.h"
#include "testing/docstore/SimDocListing.h"
#include "testing/docstore/SimDocStore.h"
#include "testing/docstore/SimDocStoreDataSet.h"
#include "testing/docstore/SimDocStoreHost.h"
#include "testing/docstore/SimEditorPageDocument.h"

namespace {

struct Arguments
{
    int port = 0;
    std::string tlsFolder;
    std::string script;
    std::string journal;
    std::string events;
    bool engineDemo = false;
    std::string engineCredentials;
    std::string dataSet;
    std::string storeFolder;
    std::string listDocument;
    // The local client service's port: none when not asked for, 0 for a free one.
    std::optional<int> clientServicePort;
    // The login of the user whose session the local client service hands out; empty: the default.
    std::string clientServiceUser;
    // Command code -> how long its answers are held.
    std::map<int, int> delays;
    // Command codes whose answers wait for SIGUSR1.
    std::set<int> holds;
    // The interactive data set: its JSON written to a file, the generated articles (-1: as given).
    std::string writeDataSet;
    int items = -1;
};

constexpr const char* kInteractiveDataSet = "interactive";

int Usage(const char* message)
{
    std::cerr << "zel_simserver: " << message << "\n"
              << "usage: zel_simserver [--port N] [--tls FOLDER] [--script FILE] [--journal FILE] [--events FILE]\n"
              << "                     [--engine-demo] [--engine-credentials FILE] [--data-set FILE]\n"
              << "                     [--store-folder FOLDER] [--client-service PORT] [--client-service-user LOGIN]\n"
              << "                     [--delay CODE:MS]... [--hold CODE]...\n"
              << "       zel_simserver --list-document FILE\n"
              << "       zel_simserver --write-data-set FILE [--items N]\n"
              << "--data-set interactive builds the built-in interactive data set; --items N adds N articles\n";
    return 2;
}

bool ParseArguments(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--engine-demo") {
            arguments.engineDemo = true;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (name == "--port" || name == "--client-service") {
            char* end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535)
                return false;
            (name == "--port" ? arguments.port : arguments.clientServicePort.emplace()) = static_cast<int>(port);
        } else if (name == "--client-service-user") {
            arguments.clientServiceUser = value;
        } else if (name == "--delay") {
            // CODE:MS, both whole numbers; at most ten minutes.
            const std::size_t colon = value.find(':');
            if (colon == std::string::npos)
                return false;
            const std::string code = value.substr(0, colon);
            const std::string milliseconds = value.substr(colon + 1);
            char* end = nullptr;
            const long codeValue = std::strtol(code.c_str(), &end, 10);
            if (code.empty() || *end != '\0' || codeValue < 0 || codeValue > 100000)
                return false;
            const long delay = std::strtol(milliseconds.c_str(), &end, 10);
            if (milliseconds.empty() || *end != '\0' || delay < 0 || delay > 600000)
                return false;
            arguments.delays[static_cast<int>(codeValue)] = static_cast<int>(delay);
        } else if (name == "--hold") {
            char* end = nullptr;
            const long code = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || code < 0 || code > 100000)
                return false;
            arguments.holds.insert(static_cast<int>(code));
        } else if (name == "--tls") {
            arguments.tlsFolder = value;
        } else if (name == "--script") {
            arguments.script = value;
        } else if (name == "--journal") {
            arguments.journal = value;
        } else if (name == "--events") {
            arguments.events = value;
        } else if (name == "--engine-credentials") {
            arguments.engineCredentials = value;
        } else if (name == "--data-set") {
            arguments.dataSet = value;
        } else if (name == "--store-folder") {
            arguments.storeFolder = value;
        } else if (name == "--list-document") {
            arguments.listDocument = value;
        } else if (name == "--write-data-set") {
            arguments.writeDataSet = value;
        } else if (name == "--items") {
            char* end = nullptr;
            const long items = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || value.empty() || items < 0 || items > SimInteractiveCatalogue::kMaxGeneratedItems)
                return false;
            arguments.items = static_cast<int>(items);
        } else {
            return false;
        }
    }
    return true;
}

// A folder of its own under the temporary folder, removed with everything in it when it goes.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zel-simserver-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

int ListDocument(const std::string& file)
{
    SimDocStoreHost host;
    SimDocListing listing;
    if (!host.IsLoaded() || !listing.List(file)) {
        std::cerr << "zel_simserver: " << (host.IsLoaded() ? listing.ErrorText() : "the document host did not start")
                  << "\n";
        return 1;
    }
    std::cout << listing.Text();
    return 0;
}

// Writes the interactive data set as JSON for people to edit.
int WriteDataSet(const Arguments& arguments)
{
    std::ofstream out(arguments.writeDataSet, std::ios::binary | std::ios::trunc);
    out << SimInteractiveDataSet::Json(std::max(arguments.items, 0)) << "\n";
    out.close();
    if (!out) {
        std::cerr << "zel_simserver: cannot write the data set " << arguments.writeDataSet << "\n";
        return 1;
    }
    return 0;
}

// Builds the store's documents: the demo's data set, then the file's; false after printing why not.
bool BuildStore(const Arguments& arguments, SimDocStore& store, const std::filesystem::path& scratch,
                std::string& dataSetJson)
{
    SimDocStoreHost host;
    if (!host.IsLoaded()) {
        std::cerr << "zel_simserver: the document host did not start\n";
        return false;
    }
    SimDocStoreDataSet dataSet;
    if (arguments.engineDemo && !dataSet.Load(SimEngineDemo::DataSet(), store)) {
        std::cerr << "zel_simserver: the demo's data set: " << dataSet.ErrorText() << "\n";
        return false;
    }
    // The PDF commands of the demo: presets of page 3201, low-resolution copies, and a page
    // document with its editor document; the related editor round trip's page makes its PDF with
    // that document's preset.
    if (arguments.engineDemo) {
        if (!SimEditorPageDocument::Add(store, scratch)) {
            std::cerr << "zel_simserver: the demo's editor page document could not be built\n";
            return false;
        }
        store.AddPreset(9, L"Web", 1, L"Ficheros ligeros");
        store.SetPagePresets(3201, SimEditorPageDocument::kPresetId, {9});
        store.SetPdfOptimizerSetting(72);
        static_assert(SimEngineDemo::kEditorPresetId == SimEditorPageDocument::kPresetId);
        store.SetPagePresets(SimEngineDemo::kEditorPageId, SimEngineDemo::kEditorPresetId, {});
    }
    if (arguments.dataSet.empty())
        return true;
    std::string json;
    if (arguments.dataSet == kInteractiveDataSet) {
        json = SimInteractiveDataSet::Json(std::max(arguments.items, 0));
    } else {
        std::ifstream in(arguments.dataSet, std::ios::binary);
        json.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.is_open() || (!in.good() && !in.eof())) {
            std::cerr << "zel_simserver: cannot read the data set " << arguments.dataSet << "\n";
            return false;
        }
        if (arguments.items >= 0)
            json = SimInteractiveDataSet::WithGeneratedItems(json, arguments.items);
    }
    dataSetJson = json;
    if (!dataSet.Load(json, store)) {
        std::cerr << "zel_simserver: " << arguments.dataSet << ": " << dataSet.ErrorText() << "\n";
        return false;
    }
    return true;
}

// The demo's editor user: the first download of the related editor document the engine made
// (282) finds it changed (SimEngineDemo::kEditedEditorText in node 2 of the placed EI).
void EditDemoEditorDocument(SimDocStore& store, SimEventLog& events, const SimRequest& request)
{
    constexpr int kDownloadDocument = 49;
    constexpr int kEditorFileKind = 10;
    static std::atomic<bool> edited = false;
    if (request.commandType != kDownloadDocument || request.IntParam(1) != kEditorFileKind ||
        request.IntParam(2) != SimEngineDemo::kEditorDocumentId || edited.exchange(true))
        return;
    const bool done = store.EditEditorDocument(SimEngineDemo::kEditorPageDocumentId, SimEngineDemo::kPlacedEiId, 2,
                                               SimEngineDemo::kEditedEditorText);
    events.Add("store-edit document=" + std::to_string(SimEngineDemo::kEditorPageDocumentId) +
               " ei=" + std::to_string(SimEngineDemo::kPlacedEiId) + " node=2 " + (done ? "done" : "failed"));
}

// Writes the PDF bytes to the folder and notes them: "store-pdf <what> file=<path>".
void NotePdf(SimEventLog& events, const std::filesystem::path& file, const std::string& bytes, const std::string& what)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    events.Add("store-pdf " + what + (out ? " file=" + file.string() : " unwritten"));
}

// With a folder: the page previews of a check-in and an uploaded document preview, as files.
void NotePdfs(SimEventLog& events, const std::filesystem::path& folder, const SimRequest& request)
{
    constexpr int kPutDocument = 180;
    constexpr int kUploadDocumentPreview = 239;
    static std::atomic<int> uploads = 0;
    if (folder.empty() || !request.params)
        return;
    const std::vector<SimValue>& slots = request.params->items;
    if (request.commandType == kPutDocument && slots.size() > 2) {
        for (const SimValue& record : slots[2].items) {
            if (record.items.size() < 7 || record.items[2].kind != SimValue::Kind::File)
                continue;
            // The name comes from the client: only its last component is used.
            const std::filesystem::path name = std::filesystem::path(Utf16ToUtf8(record.items[2].text)).filename();
            if (name.empty() || name == "." || name == "..")
                continue;
            NotePdf(events, folder / name, record.items[2].bytes,
                    "page=" + std::to_string(static_cast<int>(record.items[0].number)) +
                        " kind=" + std::to_string(static_cast<int>(record.items[5].number)) +
                        " preset=" + std::to_string(static_cast<int>(record.items[6].number)));
        }
    }
    if (request.commandType == kUploadDocumentPreview && !slots.empty()) {
        const SimValue& list = slots[0];
        const SimValue* file = list.kind == SimValue::Kind::Array && list.items.size() == 1 ? &list.items[0] : &list;
        if (file->kind == SimValue::Kind::File)
            NotePdf(events, folder / ("document-preview-" + std::to_string(++uploads) + ".pdf"), file->bytes,
                    "document-preview value=" + std::to_string(request.IntParam(1)));
    }
}

// Answers from the store; with a folder, writes each version a check-in made and notes it, and the
// PDFs that arrived.
SimulatedServer::Store StoreAnswers(SimDocStore& store, SimEventLog& events, std::filesystem::path folder,
                                    bool engineDemo, SimInteractiveServer* interactive)
{
    constexpr int kPutDocument = 180;
    constexpr int kCheckIn = 50;
    return [&store, &events, folder = std::move(folder), engineDemo, interactive](const SimRequest& request) {
        if (engineDemo)
            EditDemoEditorDocument(store, events, request);
        std::optional<SimAnswer> answer = interactive != nullptr ? interactive->Answer(request) : store.Answer(request);
        if (answer && !answer->error)
            NotePdfs(events, folder, request);
        if (folder.empty() || (request.commandType != kPutDocument && request.commandType != kCheckIn) || !answer ||
            answer->error || !answer->data || answer->data->empty() || (*answer->data)[0].items.size() < 2)
            return answer;
        const int id = static_cast<int>((*answer->data)[0].items[0].number);
        const int version = static_cast<int>((*answer->data)[0].items[1].number);
        const std::filesystem::path file =
            folder / ("document-" + std::to_string(id) + "-" + std::to_string(version) + ".indd");
        const bool written = store.WriteVersion(id, version, file);
        events.Add("store-put document=" + std::to_string(id) + " version=" + std::to_string(version) +
                   (written ? " file=" + file.string() : " unwritten"));
        return answer;
    };
}

// The session the local client service hands out: the user the server's login answers, so that the
// client's login by that user id is accepted. With an interactive data set the user of the login
// asked for, else its first user who may check out pages; else the login row's. None when the login
// asked for is not a user of the data set.
std::optional<SimSessionData> ClientServiceSession(const SimInteractiveServer* interactive, const std::string& login)
{
    if (interactive != nullptr) {
        for (const SimInteractiveCatalogue::User& user : interactive->Catalogue().users) {
            if (login.empty() ? user.mayCheckOut : user.login == login)
                return SimSessionData{SimInteractiveServer::kFirstSessionId, user.id, Utf8ToUtf16(user.login), 0};
        }
    }
    if (!login.empty())
        return std::nullopt;
    const SimLoginRow user;
    return SimSessionData{user.sessionId, user.userId, user.loginName, 0};
}

int Run(const Arguments& arguments)
{
    sigset_t awaited;
    sigemptyset(&awaited);
    sigaddset(&awaited, SIGINT);
    sigaddset(&awaited, SIGTERM);
    sigaddset(&awaited, SIGUSR1);
    // Blocked before any thread starts, so that only sigwait below receives them.
    pthread_sigmask(SIG_BLOCK, &awaited, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // Declared before the server, so that they outlive it: it asks the store from its threads.
    ScratchFolder scratch;
    std::unique_ptr<SimDocStore> store;
    std::unique_ptr<SimInteractiveServer> interactive;
    SimulatedServer server;
    if (!arguments.script.empty()) {
        SimScript script = SimScript::Load(arguments.script);
        for (auto& [code, answer] : script.answers)
            server.SetAnswer(code, std::move(answer));
        if (script.defaultAnswer)
            server.SetDefaultAnswer(std::move(*script.defaultAnswer));
        server.SetTestConnectionAnswer(std::move(script.testConnection));
    }
    if (!arguments.journal.empty())
        server.Journal().SetOutputFile(arguments.journal);
    if (!arguments.events.empty() && !server.Journal().Events().SetFile(arguments.events)) {
        std::cerr << "zel_simserver: cannot open the events file " << arguments.events << "\n";
        return 1;
    }
    if (!arguments.engineCredentials.empty()) {
        std::ifstream in(arguments.engineCredentials);
        std::string userName;
        std::string password;
        if (!std::getline(in, userName) || !std::getline(in, password)) {
            std::cerr << "zel_simserver: " << arguments.engineCredentials << " needs a user name and a password line\n";
            return 1;
        }
        SimEngineDemo::RequireCredentials(server, Utf8ToUtf16(userName), Utf8ToUtf16(password));
    }
    if (arguments.engineDemo || !arguments.dataSet.empty()) {
        if (scratch.Path().empty()) {
            std::cerr << "zel_simserver: cannot make a scratch folder\n";
            return 1;
        }
        store = std::make_unique<SimDocStore>(scratch.Path() / "store");
        std::string dataSetJson;
        if (!BuildStore(arguments, *store, scratch.Path(), dataSetJson))
            return 1;
        SimInteractiveCatalogue catalogue;
        if (!dataSetJson.empty() && !catalogue.Load(dataSetJson)) {
            std::cerr << "zel_simserver: " << arguments.dataSet << ": " << catalogue.ErrorText() << "\n";
            return 1;
        }
        if (catalogue.IsInteractive()) {
            interactive = std::make_unique<SimInteractiveServer>(*store, std::move(catalogue), server.Journal().Events());
            interactive->PrepareStore();
        }
        if (!arguments.storeFolder.empty()) {
            std::error_code error;
            std::filesystem::create_directories(arguments.storeFolder, error);
        }
        server.SetStore(StoreAnswers(*store, server.Journal().Events(), arguments.storeFolder, arguments.engineDemo,
                                     interactive.get()));
        store->WatchSessions(server);
    }
    for (const auto& [code, delay] : arguments.delays)
        server.SetDelay(code, std::chrono::milliseconds(delay));
    for (const int code : arguments.holds)
        server.HoldAnswers(code);
    // Declared after the server, so that it stops first: its threads use the server.
    SimEngineDriver driver(server, server.Journal().Events());
    if (arguments.engineDemo)
        SimEngineDemo::Install(server, driver);

    SimServerOptions options;
    options.port = arguments.port;
    if (!arguments.tlsFolder.empty()) {
        SimCertificates certificates;
        const std::filesystem::path folder = arguments.tlsFolder;
        if (!std::filesystem::exists(folder / "server.pem") && !certificates.Make(folder)) {
            std::cerr << "zel_simserver: " << certificates.ErrorText() << "\n";
            return 1;
        }
        options.tlsKeyFile = (folder / "server.pem").string();
    }
    if (!server.Start(options)) {
        std::cerr << "zel_simserver: " << server.ErrorText() << "\n";
        return 1;
    }
    // The session source of an interactive client; stopped before the server.
    SimLocalClientService clientService;
    if (arguments.clientServicePort) {
        const std::optional<SimSessionData> session = ClientServiceSession(interactive.get(), arguments.clientServiceUser);
        if (!session) {
            std::cerr << "zel_simserver: --client-service-user " << arguments.clientServiceUser
                      << " is no user of the data set\n";
            driver.Stop();
            server.Stop();
            return 1;
        }
        clientService.SetAnswer(*session);
        if (!clientService.Start(true, *arguments.clientServicePort)) {
            std::cerr << "zel_simserver: the local client service: " << clientService.ErrorText() << "\n";
            driver.Stop();
            server.Stop();
            return 1;
        }
    }
    std::cout << "port " << server.Port() << std::endl;
    if (arguments.clientServicePort)
        std::cout << "client-service port " << clientService.Port() << std::endl;

    // SIGUSR1 lets the held answers go; a stop signal ends the program.
    int received = 0;
    while (sigwait(&awaited, &received) == 0 && received == SIGUSR1)
        server.ReleaseHeld();
    clientService.Stop();
    driver.Stop();
    server.Stop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return Usage("invalid arguments");
    try {
        if (!arguments.listDocument.empty())
            return ListDocument(arguments.listDocument);
        if (!arguments.writeDataSet.empty())
            return WriteDataSet(arguments);
        return Run(arguments);
    } catch (const std::exception& error) {
        std::cerr << "zel_simserver: " << error.what() << "\n";
        return 1;
    }
}
