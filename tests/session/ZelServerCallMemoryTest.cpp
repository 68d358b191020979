// Peak memory of a call whose answer is at or above HOST.MaxResponseBytes, measured in a child
// process (its peak resident size from the kernel), against raw answers of the simulated server:
// rows of small numbers (the most objects per byte a normal answer makes), smaller elements than
// the limit allows, a compressed answer that inflates to 1 GiB, one text of 100 MB and many texts
// of 1 MiB within the limit, plain and compressed; and what the child still holds once the call is
// over.

#include "session/ZelServerCall.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "RawHttp.h"
#include "session/ServerCallTestSupport.h"

namespace {

using namespace server_call_test;

constexpr long long kLimit = 8 * 1024 * 1024;

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
    "xmlns:SOAP-ENC=\"http://www.w3.org/2003/05/soap-encoding\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:vys=\"urn:kelstream-types\" xmlns:nskel=\"urn:kelstream\">"
    "<SOAP-ENV:Body><nskel:ExecCommandResponse><data xsi:type=\"vys:CResponseData\"><mCommandType xsi:type=\"xsd:int\">172"
    "</mCommandType><mData xsi:type=\"vys:array\">";
const std::string kTail = "</mData></data></nskel:ExecCommandResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>\n";

// A raw HTTP answer with the body as it is, or gzip-compressed with a Content-Encoding.
std::string HttpAnswer(const std::string& body, bool gzip)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\n" +
           std::string(gzip ? "Content-Encoding: gzip\r\n" : "") + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string Repeat(const std::string& item, std::size_t count)
{
    std::string items;
    items.reserve(item.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        items += item;
    return items;
}

struct Outcome
{
    bool succeeded = false;
    long grownKiB = 0;
    // What the child held (resident) once the call was over, beyond what it held before.
    long heldKiB = 0;
    std::string fault;
};

// The resident size of this process now, in KiB.
long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Runs one call of the test command in a child process; whether it succeeded, how much the child's
// peak resident size grew during it and the fault it reported.
Outcome CallInAChild(const RecordingReporter& reporter)
{
    int results[2];
    if (::pipe(results) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(results[0]);
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        const long before = usage.ru_maxrss;
        const long residentBefore = ResidentKiB();
        bool succeeded = false;
        {
            ZelServerCall call;
            TestCommand command;
            succeeded = call.Execute(command, nullptr, true);
        }
        ::getrusage(RUSAGE_SELF, &usage);
        const long outcome[3] = {succeeded ? 1 : 0, usage.ru_maxrss - before, ResidentKiB() - residentBefore};
        (void)!::write(results[1], outcome, sizeof outcome);
        const std::string fault = reporter.Reports().empty() ? "" : reporter.Reports()[0].faultText;
        (void)!::write(results[1], fault.data(), fault.size());
        ::_exit(0);
    }
    ::close(results[1]);
    long outcome[3] = {0, 0, 0};
    const bool read = ::read(results[0], outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
    std::string fault;
    char buffer[512];
    for (ssize_t got; (got = ::read(results[0], buffer, sizeof buffer)) > 0;)
        fault.append(buffer, static_cast<std::size_t>(got));
    ::close(results[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(read) << "the child reported";
    return {outcome[0] == 1, outcome[1], outcome[2], fault};
}

struct MemoryRow
{
    const char* name;
    // Empty: the call succeeds; else what its fault says.
    const char* fault;
    // The most the peak resident size may grow, in times the limit.
    double peakTimesLimit;
};

// The rows' names and faults; their answers are many megabytes each, so only the test that needs
// one builds it (every process of this binary registers the rows).
constexpr MemoryRow kMemoryRows[] = {
    // An answer the call takes: its objects (measured 3.2 times the limit).
    {"NumbersJustBelowTheLimit", "", 4},
    // Answers cut off at the limit; each fault names the limit and the bytes that had come. Rows
    // of numbers inflated up to the limit cost what such an answer at the limit costs (measured
    // 1.4 to 3.3 times the limit, by how much had been read when the cut came); the others stay
    // under 1.5 times the limit.
    {"SmallElementsBeyondTheBudget", "elements, more than HOST.MaxResponseBytes allows", 1.5},
    {"GzipInflatingToOneGiB", "is longer than the 8388608 bytes HOST.MaxResponseBytes allows: ", 4},
    {"OneStringTwelveTimesTheLimit", "holds a text longer than the 1048576 characters HOST.MaxResponseBytes allows", 1.5},
    // Seven texts of 1 MiB, the answer within the limit: with their wide copies they would take 8
    // their size; the answer is cut off once its texts take three times the limit.
    {"ManyTextsWithinTheLimit", "holds texts that would take more than 25165824 bytes of memory", 4},
    {"ManyTextsCompressed", "holds texts that would take more than 25165824 bytes of memory", 4},
};

std::string MemoryRowAnswer(std::size_t row)
{
    // Rows of 1,000 numbers, each written as the server writes it (34 bytes) or smaller than the
    // limit's budget of one element per 32 bytes allows (26 bytes).
    const auto rowOf = [](const std::string& number) {
        return "<item xsi:type=\"vys:array\">" + Repeat(number, 1000) + "</item>";
    };
    const std::string numbers = rowOf("<item xsi:type=\"xsd:int\">1</item>");
    const std::size_t room = kLimit - kHead.size() - kTail.size() - 4096;
    switch (row) {
    case 0:
        return HttpAnswer(kHead + Repeat(numbers, room / numbers.size()) + kTail, false);
    case 1: {
        const std::string small = rowOf("<i xsi:type=\"xsd:int\">1</i>");
        return HttpAnswer(kHead + Repeat(small, room / small.size()) + kTail, false);
    }
    case 2:
        return HttpAnswer(raw_http::GzipRepeated(kHead, Repeat(numbers, 30), 1024), true);
    case 4:
    case 5: {
        const std::string text = "<item xsi:type=\"xsd:string\">" + std::string(1 << 20, 'a') + "</item>";
        const std::string body = kHead + Repeat(text, 7) + kTail;
        return HttpAnswer(row == 5 ? raw_http::Gzip(body) : body, row == 5);
    }
    default:
        // One text of 100 MB, its length not declared: the answer ends when the server closes.
        return "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml; charset=utf-8\r\nConnection: close\r\n\r\n" +
               kHead + "<item xsi:type=\"xsd:string\">" + std::string(100'000'000, 'a') + "</item>" + kTail;
    }
}

class ServerCallMemoryTest : public ServerCallTest, public ::testing::WithParamInterface<std::size_t>
{
};

TEST_P(ServerCallMemoryTest, PeakMemoryStaysWithinASmallMultipleOfTheLimit)
{
    HostSettings settings;
    settings.maxResponseBytes = kLimit;
    StartServer(settings);
    const MemoryRow& row = kMemoryRows[GetParam()];
    const std::string raw = MemoryRowAnswer(GetParam());
    SimAnswer answer;
    answer.raw = raw;
    server_.SetAnswer(TestCommand::kCode, answer);

    const Outcome outcome = CallInAChild(reporter_);
    EXPECT_EQ(outcome.succeeded, *row.fault == '\0') << outcome.fault;
    EXPECT_NE(outcome.fault.find(row.fault), std::string::npos) << outcome.fault;
    std::cout << row.name << ": " << raw.size() << " bytes on the wire, peak grew by " << outcome.grownKiB
              << " KiB = " << outcome.grownKiB * 1024.0 / kLimit << " times the limit\n";
    EXPECT_LT(outcome.grownKiB * 1024.0, row.peakTimesLimit * kLimit);
    if (*row.fault != '\0') {
        EXPECT_NE(outcome.fault.find("bytes had come when it was cut off"), std::string::npos) << outcome.fault;
        // What the given-up answer took went back to the system: what the child holds beyond what
        // it held before is the set-up of its first call (the connection, the configuration, the
        // log), some 4 MB, not the answer (without giving it back: seven times the limit).
        std::cout << row.name << ": " << outcome.heldKiB << " KiB held after the call\n";
        EXPECT_LT(outcome.heldKiB * 1024.0, 0.75 * kLimit);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ServerCallMemoryTest, ::testing::Range<std::size_t>(0, std::size(kMemoryRows)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(kMemoryRows[info.param].name);
                         });

} // namespace
