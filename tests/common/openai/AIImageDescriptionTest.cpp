// Image captions: the setup's checks, paths into the template, the text template, export
// resolutions, requests against a local chat-completion peer and the setup from the content server.

#include "common/openai/AIImageDescription.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WaitUntil.h"
#include "common/VyAIException.h"
#include "common/VyTextUtils.h"
#include "session/ServerCallTestSupport.h"
#include "testing/SimCertificates.h"
#include "testing/SimJsonPeer.h"

namespace
{

using namespace server_call_test;
using nlohmann::json;

// One recognisable text serves as the key of both the client and the peer, so the tests can search
// messages, request bodies and logs for it.
const char* const kKey = "sk-test-0123456789";

// The client fills this in for each request. The image url starts empty and the detail starts as
// "auto", a value that no request in these tests is expected to carry, so a node left unfilled is
// noticed.
json RequestTemplate()
{
    return json::parse(R"({
        "model": "vision-test",
        "messages": [
            {"role": "system", "content": "You write image descriptions."},
            {"role": "user", "content": [
                {"type": "text", "text": "Describe the image.<opt> Its caption is \"{caption}\".</opt> Be brief."},
                {"type": "image_url", "image_url": {"url": "", "detail": "auto"}}
            ]}
        ]
    })");
}

// A setup that is accepted as it stands when the url is. The three paths lead to separate nodes of
// the second message in the template; tests break one member at a time, or two to show which check
// comes first.
json SetupJson(const std::string& url)
{
    return {{"apiKey", kKey},
            {"url", url},
            {"call", RequestTemplate()},
            {"imageValue", "messages[1].content[1].image_url.url"},
            {"textValue", "messages[1].content[0].text"},
            {"highResValue", "messages[1].content[1].image_url.detail"}};
}

// Catches VyAIException alone, so an exception of another type escapes and fails the test. The
// fixed text for success lets a test compare one string in both cases.
std::string Message(const std::function<void()>& action)
{
    try {
        action();
    } catch (const VyAIException& error) {
        return error.GetMessage();
    }
    return "(no exception)";
}

/** A profile folder with the HOST settings, so the client's connection can be set up. */
class AIImageDescriptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A TLS peer that hangs up during the handshake must fail the call, not end the process.
        std::signal(SIGPIPE, SIG_IGN);
        // The home folder is switched before any settings or logs are written, so both land in the
        // temporary folder.
        home_.UseAsHome();
        VyLogger::GetInstance().SetFolder(home_.Path() / "logs");
    }

    // Kept apart from SetUp so that a test can choose time-outs or a CA file before the settings
    // are written.
    void Configure(HostSettings settings = {}) { WriteClientConfig(home_.Path(), settings); }

    TestTemporaryHome home_;
};

TEST_F(AIImageDescriptionTest, SetupChecksInOrderAndKeepsTheKeyOutOfItsTexts)
{
    Configure();
    struct Row
    {
        const char* name;
        // Applied to a fresh copy of the valid setup, so a row fails for its own change and not
        // for one made by an earlier row.
        std::function<void(json&)> change;
        const char* message;
    };
    // The order of the checks shows in rows with two faults: an empty key and an empty url report
    // the key, a missing url and a null call report the url, and a null call with a bad image path
    // reports the call. The text path must also not lead to a node that contains the image node,
    // since writing text there would wipe out the image.
    const std::vector<Row> rows = {
        {"empty key before a bad url", [](json& s) { s["apiKey"] = ""; s["url"] = ""; }, "API key is not valid"},
        {"key not text", [](json& s) { s["apiKey"] = 5; }, "API key is not valid"},
        {"no url", [](json& s) { s.erase("url"); s["call"] = nullptr; }, "url is not valid"},
        {"http to another host", [](json& s) { s["url"] = "http://ai.example.com/v1/chat"; }, "url is not valid"},
        {"http to a host that only starts like loopback", [](json& s) { s["url"] = "http://127.0.0.1.example.com/x"; },
         "url is not valid"},
        {"not a URL", [](json& s) { s["url"] = "ftp://127.0.0.1/x"; }, "url is not valid"},
        {"null call", [](json& s) { s["call"] = nullptr; s["imageValue"] = "x"; }, "invalid call"},
        {"no call", [](json& s) { s.erase("call"); }, "invalid call"},
        {"image path missing", [](json& s) { s["imageValue"] = "messages[1].content[1].image_url.uri"; },
         "imageValue is not valid"},
        {"image index past the end", [](json& s) { s["imageValue"] = "messages[1].content[2].image_url.url"; },
         "imageValue is not valid"},
        {"text path missing", [](json& s) { s["textValue"] = "messages[1].text"; }, "mTextValue is not valid"},
        {"text node holds the image node", [](json& s) { s["textValue"] = "messages[1].content"; },
         "mTextValue is not valid"},
        {"high-resolution path missing", [](json& s) { s.erase("highResValue"); }, "mHighResValue is not valid"},
        {"high-resolution node is the text node",
         [](json& s) { s["highResValue"] = "messages[1].content[0].text"; }, "mHighResValue is not valid"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        json setup = SetupJson("https://ai.example.com/v1/chat/completions");
        row.change(setup);
        AIImageDescription client;
        EXPECT_EQ(Message([&] { client.Setup(setup.dump()); }), row.message);
        // A refused setup leaves the client unconfigured, so it cannot go on with half of its
        // values.
        EXPECT_FALSE(client.IsConfigured());
    }

    AIImageDescription client;
    // Text that is not JSON has to arrive as a VyAIException as well: the JSON library's own
    // exception type would pass through Message and end the test.
    const std::string parseError = Message([&] { client.Setup("{\"apiKey\": "); });
    EXPECT_NE(parseError.find("parse error"), std::string::npos) << parseError;
    // Plain http is accepted for loopback alone: any 127.x.x.x address, [::1], and localhost in
    // any letter case, with or without a port. Over https another host is fine.
    for (const char* url : {"https://ai.example.com/v1/chat/completions", "http://127.0.0.1:9/x",
                            "http://127.8.9.10/x", "http://[::1]:80/x", "http://LOCALHOST/x"}) {
        SCOPED_TRACE(url);
        AIImageDescription accepted;
        EXPECT_TRUE(accepted.Setup(SetupJson(url).dump()));
        EXPECT_TRUE(accepted.IsConfigured());
    }
}

TEST(AIImageDescriptionPathTest, FindsOnlyNodesThatExist)
{
    json root = json::parse(R"({"a": {"b": [{"c": 1}, {"c": 2, "d": [[7, 8]]}]}, "e": [[5, 6]], "x.y": 3})");
    struct Row
    {
        const char* path;
        const json* expected; // null: not found
    };
    // The rows hold pointers to these values, so they must outlive the table.
    const json one = 1, two = 2, eight = 8, six = 6, inner = json::array({7, 8});
    // Only one index may follow a name directly; an index into a nested array is a step of its own
    // after a dot. So "a.b[1].d[0].[1]" goes to the second item of b, to [7, 8], then to 8, while
    // "e[0][1]" finds nothing. An index has to be all digits and within the array, and an empty
    // path does not mean the root.
    const Row rows[] = {
        {"a.b[0].c", &one},
        {"a.b[1].c", &two},
        {"a.b[1].d[0].[1]", &eight},
        {"e[0].[1]", &six},
        {"a.b[1].d[0]", &inner},
        {"a[0][1]", nullptr},
        {"e[0][1]", nullptr},
        {"a.b[2].c", nullptr},
        {"a.b[-1].c", nullptr},
        {"a.b[x].c", nullptr},
        {"a.b[1x].c", nullptr},
        {"a.b[].c", nullptr},
        {"a.b[0]c", nullptr},
        {"a.b[0", nullptr},
        {"a.z", nullptr},
        {"a.b.c", nullptr},
        {"a.b[0].c.d", nullptr},
        {"", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const json* found = AIImageDescription::FindJsonNode(root, row.path);
        if (row.expected == nullptr) {
            // The dump is evaluated only when the expectation fails, and then the pointer is not
            // null.
            EXPECT_EQ(found, nullptr) << found->dump();
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, *row.expected);
    }
    // The root is not const, and the JSON library's operator[] adds a null member for an unknown
    // key of such an object. Comparing the whole text shows that no failed lookup did so.
    EXPECT_EQ(root.dump(), R"({"a":{"b":[{"c":1},{"c":2,"d":[[7,8]]}]},"e":[[5,6]],"x.y":3})")
        << "lookups never create members";
}

TEST(AIImageDescriptionTextTest, OptionalPartsAndCaptions)
{
    struct Row
    {
        const char* text;
        const char* caption;
        const char* expected;
    };
    // An empty caption drops each optional part with its tags; any other caption drops the tags
    // alone. A caption that itself contains "{caption}" is put in as it is and not expanded again.
    // Tags pair from an opening one onward, so a closing tag before it stays:
    // "A</opt>B<opt>C</opt>D" without a caption becomes "A</opt>BD". An opening tag that is never
    // closed stays too.
    const Row rows[] = {
        {"A<opt>B {caption} B</opt>C", "", "AC"},
        {"A<opt>B {caption} B</opt>C", "cap", "AB cap BC"},
        {"A<opt>1</opt>B<opt>2{caption}</opt>C", "", "ABC"},
        {"A<opt>1</opt>B<opt>2{caption}</opt>C", "x", "A1B2xC"},
        {"{caption} and {caption}", "{caption}", "{caption} and {caption}"},
        {"say {caption}!", "a{caption}b", "say a{caption}b!"},
        {"A</opt>B<opt>C", "", "A</opt>B<opt>C"},
        {"A</opt>B<opt>C</opt>D", "", "A</opt>BD"},
        {"A</opt>B<opt>C</opt>D", "k", "A</opt>BCD"},
        {"open <opt>only", "", "open <opt>only"},
        {"", "cap", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " / " + row.caption);
        EXPECT_EQ(AIImageDescription::ApplyTextTemplate(row.text, row.caption), row.expected);
    }
}

TEST(AIImageDescriptionResolutionTest, ExportResolutions)
{
    struct Row
    {
        double width;
        double height;
        bool high;
        double dpi;
    };
    // At 72 units to the inch the figures work out as follows. High: the smaller of 2048 pixels
    // for the long side and 768 for the short one, so 400 x 100 gives 72 * 2048 / 400 = 368.64 and
    // 400 x 300 gives 72 * 768 / 300 = 184.32. Low: 512 pixels for the long side, 72 * 512 / 400 =
    // 92.16. The second line swaps the sides and expects the same figures.
    const Row rows[] = {
        {400, 100, true, 368.64}, {400, 300, true, 184.32}, {400, 300, false, 92.16},
        {100, 400, true, 368.64}, {300, 400, true, 184.32}, {300, 400, false, 92.16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
        EXPECT_NEAR(AIImageDescription::GetExportResolution(row.width, row.height, row.high), row.dpi, 1e-9);
    }
}

/** The client configured against a local chat-completion peer. */
class DescribeImageTest : public AIImageDescriptionTest
{
protected:
    void StartPeer(HostSettings settings = {}, const std::string& tlsKeyFile = {})
    {
        // The peer starts first because the setup needs its url, and the settings are written
        // before the client that will use them is made.
        ASSERT_TRUE(peer_.Start(kKey, tlsKeyFile)) << peer_.ErrorText();
        Configure(settings);
        client_ = std::make_unique<AIImageDescription>();
        ASSERT_TRUE(client_->Setup(SetupJson(peer_.Url()).dump()));
    }

    // The default bytes are no real picture. That is enough, because the client encodes what it is
    // given without decoding it.
    std::string Failure(const std::vector<std::uint8_t>& jpeg = {1, 2, 3})
    {
        return Message([&] { client_->DescribeImage(jpeg, "", false); });
    }

    // Declared before the client, so it is destroyed after it and outlives any connection the
    // client still holds.
    SimJsonPeer peer_;
    std::unique_ptr<AIImageDescription> client_;
};

TEST_F(DescribeImageTest, RequestCarriesTheImageResolutionAndTextAndTheContentComesBack)
{
    StartPeer();
    // Holds zero bytes and bytes above 127, which would be lost or changed if the data were
    // handled as text. Its 13 bytes are no multiple of three, so the base64 text also needs
    // padding.
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0xFF, 0xD9};
    // Answers are given in the order they were pushed, one for each request.
    peer_.Push(SimJsonReply::Content("A red square on white."));
    peer_.Push(SimJsonReply::Content("Un carr\xC3\xA9."));
    EXPECT_EQ(client_->DescribeImage(jpeg, "Sunset \xC3\xA0 la plage", true), "A red square on white.");
    // The second call shows that the first left the template unchanged: no caption and no "high"
    // may remain from it.
    EXPECT_EQ(client_->DescribeImage(jpeg, "", false), "Un carr\xC3\xA9.");

    const std::vector<SimJsonRequest> requests = peer_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const char* const texts[] = {"Describe the image. Its caption is \"Sunset \xC3\xA0 la plage\". Be brief.",
                                 "Describe the image. Be brief."};
    // The flag of the call replaces the template's "auto" in both directions.
    const char* const details[] = {"high", "low"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_TRUE(requests[i].authorized);
        EXPECT_EQ(requests[i].contentType, "application/json; charset=utf-8");
        const json body = json::parse(requests[i].body);
        EXPECT_EQ(body["model"], "vision-test");
        EXPECT_EQ(body["messages"][1]["content"][1]["image_url"]["url"],
                  "data:image/jpeg;base64," + Base64Encode(jpeg.data(), jpeg.size()));
        EXPECT_EQ(body["messages"][1]["content"][1]["image_url"]["detail"], details[i]);
        EXPECT_EQ(body["messages"][1]["content"][0]["text"], texts[i]);
        // The key goes out with the request, as the peer's authorized flag shows, but must not
        // appear in the body.
        EXPECT_EQ(requests[i].body.find(kKey), std::string::npos);
    }
}

TEST_F(DescribeImageTest, FailedAnswersThrowWithoutTheKey)
{
    HostSettings settings;
    // In seconds. It has to be set before StartPeer, which writes the settings to the file.
    settings.ioTimeout = 1;
    StartPeer(settings);
    struct Row
    {
        const char* name;
        SimJsonReply reply;
        // An empty part is found in any message, so the time-out row checks only that the call
        // throws and that the key stays out of the text.
        const char* expectedPart;
    };
    // Far past the 1 s time-out of a read: a busy machine that runs the client's thread late must not
    // let it find the late answer already waiting.
    SimJsonReply slow = SimJsonReply::Content("too late");
    slow.delay = std::chrono::seconds(6);
    // The first answer repeats the key inside its error text. The message has to pass on the error
    // and still leave the key out, even though the status is 200.
    const std::vector<Row> rows = {
        {"error member with status 200", SimJsonReply::Error(std::string("Incorrect API key ") + kKey),
         "\"error\""},
        {"status 500", SimJsonReply::Status(500), "500"},
        {"garbage", SimJsonReply::Garbage(), "parse error"},
        {"no content", {200, R"({"choices": []})", {}}, "answer holds no content"},
        {"delay past the time-out", slow, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // One answer for each call keeps the rows in step with the peer: an answer left over would
        // be given to the next row.
        peer_.Push(row.reply);
        const std::string message = Failure();
        EXPECT_NE(message, "(no exception)");
        EXPECT_NE(message.find(row.expectedPart), std::string::npos) << message;
        EXPECT_EQ(message.find(kKey), std::string::npos) << message;
    }
    // The peer serves one connection at a time: let it finish the delayed answer first.
    ASSERT_TRUE(WaitUntil([&] { return peer_.Served() >= rows.size(); }, kEventDeadline));
    // Nothing is queued for this call, so the peer gives its default answer.
    EXPECT_EQ(Failure(), "(no exception)") << "the client recovers after failed calls";
}

TEST_F(DescribeImageTest, WrongKeyIsRefusedByThePeer)
{
    // Started directly, because StartPeer would give the peer the same key as the client.
    ASSERT_TRUE(peer_.Start("another-key"));
    Configure();
    AIImageDescription client;
    ASSERT_TRUE(client.Setup(SetupJson(peer_.Url()).dump()));
    const std::string message = Message([&] { client.DescribeImage({1}, "", true); });
    EXPECT_NE(message.find("401"), std::string::npos) << message;
    // One request arrived and was refused, so the client did not send it again after the 401.
    ASSERT_EQ(peer_.Requests().size(), 1u);
    EXPECT_FALSE(peer_.Requests()[0].authorized);
}

/** TLS peers signed by the test CA. */
class DescribeImageTlsTest : public DescribeImageTest
{
protected:
    void SetUp() override
    {
        // The base class sets up the home folder, in which the certificates are made, so it has to
        // run first.
        DescribeImageTest::SetUp();
        ASSERT_TRUE(certificates_.Make(home_.Path() / "certs")) << certificates_.ErrorText();
    }

    SimCertificates certificates_;
};

TEST_F(DescribeImageTlsTest, WorksWithTheCaFile)
{
    HostSettings settings;
    // The test CA is known to the client only through this setting; the next test leaves it out
    // and fails against the same server certificate.
    settings.caFile = certificates_.CaFile();
    StartPeer(settings, certificates_.ServerKeyFile());
    // No answer was pushed, so "ok" is the peer's default content.
    EXPECT_EQ(client_->DescribeImage({1, 2}, "c", true), "ok");
    EXPECT_EQ(peer_.Requests().size(), 1u);
}

TEST_F(DescribeImageTlsTest, FailsWithoutTheCaFile)
{
    StartPeer({}, certificates_.ServerKeyFile());
    EXPECT_NE(Failure(), "(no exception)");
    // The connection fails in the handshake, before a request is sent, so neither the key nor the
    // image reaches the peer.
    EXPECT_TRUE(peer_.Requests().empty());
}

TEST_F(DescribeImageTlsTest, FailsForACertificateOfAnotherHost)
{
    HostSettings settings;
    // The CA is accepted here, so the failure comes from the host name in the certificate and not
    // from its signer.
    settings.caFile = certificates_.CaFile();
    StartPeer(settings, certificates_.OtherHostKeyFile());
    EXPECT_NE(Failure(), "(no exception)");
    EXPECT_TRUE(peer_.Requests().empty());
}

/** The process's instance, set up from the simulated content server's answer to command 316. */
class AIImageDescriptionInstanceTest : public ServerCallTest
{
};

constexpr int kGetAISetup = 316;

TEST_F(AIImageDescriptionInstanceTest, SetupFromTheServerConfiguresTheInstance)
{
    SimJsonPeer peer;
    ASSERT_TRUE(peer.Start(kKey)) << peer.ErrorText();
    StartServer();
    // Set before the first GetInstance, since that call is the one that asks the server for the
    // setup.
    server_.SetAnswer(kGetAISetup, SimAnswer::Data({SimValue::CString(SetupJson(peer.Url()).dump())}));
    AIImageDescription& instance = AIImageDescription::GetInstance();
    EXPECT_TRUE(instance.IsConfigured());
    EXPECT_EQ(&instance, &AIImageDescription::GetInstance());
    EXPECT_EQ(instance.DescribeImage({9}, "", false), "ok");

    const std::vector<SimRequest> requests = server_.Journal().Requests();
    // GetInstance was called three times but asked the server once; later calls return the
    // instance already made.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].commandType, kGetAISetup);
    ASSERT_TRUE(requests[0].params.has_value());
    EXPECT_EQ(*requests[0].params, SimValue::Array({SimValue::Int(1)}));
    // The setup came through a server call with the key in it, so the logs of that call are
    // searched for it as well.
    EXPECT_EQ(ReadLogs(LogFolder()).find(kKey), std::string::npos);
}

TEST_F(AIImageDescriptionInstanceTest, EmptySetupOrServerErrorLeavesItUnconfiguredAndShowsNothing)
{
    StartServer();
    // An error from the server does not throw: an instance comes back unconfigured, and the
    // reporter receives nothing.
    server_.SetAnswer(kGetAISetup, SimAnswer::Error(12, L"no AI here"));
    EXPECT_FALSE(AIImageDescription::GetInstance().IsConfigured());
    EXPECT_TRUE(reporter_.Reports().empty());
}

TEST_F(AIImageDescriptionInstanceTest, EmptySetupTextLeavesItUnconfigured)
{
    StartServer();
    // An empty text counts as having no setup and does not go through the JSON parser, which would
    // refuse it. Only a later DescribeImage throws.
    server_.SetAnswer(kGetAISetup, SimAnswer::Data({SimValue::CString("")}));
    EXPECT_FALSE(AIImageDescription::GetInstance().IsConfigured());
    EXPECT_EQ(Message([] { AIImageDescription::GetInstance().DescribeImage({1}, "", true); }),
              "AI image descriptions are not configured");
}

TEST_F(AIImageDescriptionInstanceTest, RefusedSetupKeepsNoInstanceAndTheNextCallTriesAgain)
{
    SimJsonPeer peer;
    ASSERT_TRUE(peer.Start(kKey)) << peer.ErrorText();
    StartServer();
    json bad = SetupJson(peer.Url());
    bad["apiKey"] = "";
    server_.SetAnswer(kGetAISetup, SimAnswer::Data({SimValue::CString(bad.dump())}));
    // A setup that is present but wrong throws out of GetInstance, unlike an empty one, which
    // gives an unconfigured instance.
    EXPECT_EQ(Message([] { AIImageDescription::GetInstance(); }), "API key is not valid");
    server_.SetAnswer(kGetAISetup, SimAnswer::Data({SimValue::CString(SetupJson(peer.Url()).dump())}));
    EXPECT_TRUE(AIImageDescription::GetInstance().IsConfigured());
    // Two requests: the refused instance was not kept, so the second call asked the server again
    // and got the corrected setup.
    EXPECT_EQ(server_.Journal().Requests().size(), 2u);
}

} // namespace
