#pragma once
// Test support: tables of scripted command exchanges with the simulated content server, one row per
// command (what the sender sets, what the server answers, what the journal shows, what is read back).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/VyFile.h"
#include "session/ServerCallTestSupport.h"
#include "session/SoapUserContext.h"
#include "session/ZelServerCall.h"
#include "testing/SimValue.h"

namespace exchange_table {

namespace fs = std::filesystem;

/// Short names for the journal's value trees.
inline SimValue E() { return SimValue::Empty(); }
inline SimValue I(int value) { return SimValue::Int(value); }
inline SimValue B(bool value) { return SimValue::Bool(value); }
inline SimValue D(double value) { return SimValue::Double(value); }
inline SimValue S(std::wstring value) { return SimValue::String(std::move(value)); }
inline SimValue C(std::string value) { return SimValue::CString(std::move(value)); }
inline SimValue A(std::vector<SimValue> items) { return SimValue::Array(std::move(items)); }
/// A row of `size` fields, all empty but the given (index, value) pairs.
inline SimValue Row(int size, std::vector<std::pair<int, SimValue>> fields)
{
    std::vector<SimValue> items(static_cast<std::size_t>(size), E());
    for (auto& [index, value] : fields)
        items.at(static_cast<std::size_t>(index)) = std::move(value);
    return A(std::move(items));
}
/// `slots` parameter slots, all empty but the given ones: what the journal shows for a request.
inline std::vector<SimValue> Slots(int slots, std::vector<std::pair<int, SimValue>> given)
{
    return Row(slots, std::move(given)).items;
}

/// Distinct bytes (and a size of its own) for each file name, so that a file that arrives under the
/// wrong name shows.
inline std::string BytesOf(const std::string& name)
{
    const std::size_t size = 300 + 53 * name.size();
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char seed = name.empty() ? 0 : static_cast<unsigned char>(name[i % name.size()]);
        bytes[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    }
    return bytes;
}

/// A file attached to an answer: its option "<name>:<size>" and mName the same name.
inline SimValue Download(const std::string& type, const std::string& name)
{
    const std::string bytes = BytesOf(name);
    return SimValue::File(type, name + ":" + std::to_string(bytes.size()), bytes,
                          std::wstring(name.begin(), name.end()));
}

/// A file the client sends, as the journal records it: type, option "<name>:<size>", bytes and
/// mName.
inline SimValue Upload(const std::string& type, const std::string& name)
{
    return Download(type, name);
}

/// Where a row's command works: files to send lie in Uploads() (written by the fixture under the
/// names the row asks for), received files land in Downloads().
struct Folders
{
    fs::path uploads;
    fs::path downloads;

    /// A read handle on an upload file, as the senders pass it to the record setters.
    VyFile* OpenUpload(const std::string& name) const
    {
        return new VyFile((uploads / name).wstring(), VyFile::kRead | VyFile::kBinary, false);
    }
    std::unique_ptr<VyFile> UploadFile(const std::string& name) const
    {
        return std::unique_ptr<VyFile>(OpenUpload(name));
    }
};

/**
    One command's exchange: the sender's fill, the report flag and folder choice the sender passes,
    the script's answer, the slots the journal must show (none: the request has no mParams), and the
    reads a caller makes afterwards (inside the call's scope).
*/
struct Exchange
{
    std::string name;
    int code = 0;
    bool report = true;
    bool withFolder = false;
    std::vector<std::string> uploads;
    std::function<std::unique_ptr<SoapCommand>(const Folders&)> make;
    std::optional<std::vector<SimValue>> params;
    SimAnswer answer;
    std::function<void(const SoapCommand&, const Folders&)> readBack;

    Exchange& WithFolder()
    {
        withFolder = true;
        return *this;
    }
    Exchange& Uploading(std::vector<std::string> names)
    {
        uploads = std::move(names);
        return *this;
    }
};

/// An exchange of a command class: `fill` sets it as its sender does, `readBack` reads its answer.
template <class Command>
Exchange Make(std::string name, int code, bool report, std::function<void(Command&, const Folders&)> fill,
              std::optional<std::vector<SimValue>> params, SimAnswer answer,
              std::function<void(const Command&, const Folders&)> readBack = {})
{
    Exchange exchange;
    exchange.name = std::move(name);
    exchange.code = code;
    exchange.report = report;
    exchange.make = [fill = std::move(fill)](const Folders& folders) {
        auto command = std::make_unique<Command>();
        if (fill)
            fill(*command, folders);
        return std::unique_ptr<SoapCommand>(std::move(command));
    };
    exchange.params = std::move(params);
    exchange.answer = std::move(answer);
    if (readBack) {
        exchange.readBack = [readBack = std::move(readBack)](const SoapCommand& command, const Folders& folders) {
            readBack(static_cast<const Command&>(command), folders);
        };
    }
    return exchange;
}

/// The number of attached files in a value tree.
inline std::size_t CountFiles(const std::vector<SimValue>& values)
{
    std::size_t count = 0;
    for (const SimValue& value : values)
        count += value.kind == SimValue::Kind::File ? 1 : CountFiles(value.items);
    return count;
}

/// Compares the journal's slots one by one, so that a failure names the index.
inline void ExpectSlots(const std::vector<SimValue>& actual, const std::vector<SimValue>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(actual[i] == expected[i]) << "slot " << i << " differs";
}

/**
    Runs exchanges against a fresh simulated server over loopback (each test case in its own process:
    the configuration and connection pool are process singletons).
*/
class ExchangeTableTest : public server_call_test::ServerCallTest
{
protected:
    void SetUp() override
    {
        ServerCallTest::SetUp();
        StartServer();
        folders_.uploads = home_.Path() / "upload";
        folders_.downloads = home_.Path() / "repository" / "download";
        fs::create_directories(folders_.uploads);
        fs::create_directories(folders_.downloads);
        context_.SetAttachmentFolder(folders_.downloads.wstring());
    }

    void WriteUploads(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            TestTemporaryHome::WriteFile(folders_.uploads / name, BytesOf(name));
    }

    /// Runs one exchange and checks the journal and the read-back; returns the call's result.
    bool Run(const Exchange& exchange)
    {
        WriteUploads(exchange.uploads);
        server_.SetAnswer(exchange.code, exchange.answer);
        ZelServerCall call;
        std::unique_ptr<SoapCommand> command = exchange.make(folders_);
        const bool ok = call.Execute(*command, exchange.withFolder ? &context_ : nullptr, exchange.report);

        const std::vector<SimRequest> requests = server_.Journal().Requests();
        EXPECT_EQ(requests.size(), 1u);
        if (requests.empty())
            return ok;
        const SimRequest& request = requests.back();
        EXPECT_EQ(request.commandType, exchange.code);
        EXPECT_EQ(request.params.has_value(), exchange.params.has_value());
        if (request.params && exchange.params)
            ExpectSlots(request.params->items, *exchange.params);
        EXPECT_EQ(request.attachments.size(), exchange.params ? CountFiles(*exchange.params) : 0u);
        for (const SimAttachment& attachment : request.attachments)
            EXPECT_TRUE(attachment.complete);
        if (ok && exchange.readBack)
            exchange.readBack(*command, folders_);
        return ok;
    }

    /// Every file below the home folder, uploads left out.
    std::vector<fs::path> ReceivedFiles() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(home_.Path())) {
            if (entry.is_directory() || entry.path().parent_path() == folders_.uploads)
                continue;
            if (entry.path().parent_path() == LogFolder() || entry.path().filename() == "ZelClient.cfg")
                continue;
            files.push_back(entry.path());
        }
        return files;
    }

    Folders folders_;
    SoapUserContext context_;
};

} // namespace exchange_table

/// Declares the suite `Suite` with one test case per exchange of `rows()`, named after the row: each
/// runs its exchange and expects a successful call that reports nothing.
#define EXCHANGE_TABLE_TEST(Suite, rows)                                                                      \
    class Suite : public exchange_table::ExchangeTableTest, public ::testing::WithParamInterface<std::size_t> \
    {                                                                                                         \
    };                                                                                                        \
    TEST_P(Suite, SlotsAnswerAndReadBackMatch)                                                                \
    {                                                                                                         \
        EXPECT_TRUE(Run(rows()[GetParam()]));                                                                 \
        EXPECT_TRUE(reporter_.Reports().empty());                                                             \
    }                                                                                                         \
    INSTANTIATE_TEST_SUITE_P(Commands, Suite, ::testing::Range<std::size_t>(0, rows().size()),               \
                             [](const ::testing::TestParamInfo<std::size_t>& info) { return rows()[info.param].name; })
