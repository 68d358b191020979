#pragma once
// Helpers the road tests share: reading files, stand-in documents, answer rows, request lists and a
// fixture that starts a road and posts requests to it.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "WaitUntil.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "soapKelMiniSSvrProxy.h"
#include "testing/SimValue.h"
#include "testing/road/SimUiRoad.h"

namespace road_test
{

inline std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stand-in document written to the file (a test host of its own): its first page and a spread of
// `pages` more; its bytes.
inline std::string WriteDocument(const std::filesystem::path& file, int pages = 1)
{
    std::filesystem::create_directories(file.parent_path());
    {
        hs::TestHost host;
        hs::DocBuilder builder;
        builder.AddSpread(pages);
        EXPECT_TRUE(builder.WriteFile(hs::IDFile(file)));
    }
    return ReadBytes(file);
}

// A row of `count` empty fields with the given ones set.
inline SimValue Fields(std::size_t count, const std::vector<std::pair<std::size_t, SimValue>>& set)
{
    std::vector<SimValue> fields(count, SimValue::Empty());
    for (const auto& field : set)
        fields.at(field.first) = field.second;
    return SimValue::Array(fields);
}

// An int list on the C heap, where a request releases its lists.
inline int* IntList(std::initializer_list<int> values)
{
    int* list = static_cast<int*>(std::malloc(values.size() * sizeof(int)));
    std::copy(values.begin(), values.end(), list);
    return list;
}

// The answer's error: code and text; none when the answer carries no error.
using AnswerError = std::optional<std::pair<int, std::wstring>>;

// One road per test of the built plug-ins in zelhost: made in SetUp (Make again to open documents at
// start-up or script the host's alerts), started by StartRoad; a failed test adds the road's report.
class RoadTest : public ::testing::Test
{
protected:
    static constexpr std::chrono::seconds kDeadline = kEventDeadline;

    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }

    void SetUp() override { Make({}); }

    void Make(std::vector<std::filesystem::path> openDocuments, std::vector<int> alertAnswers = {})
    {
        SimUiRoadOptions options;
        options.hostProgram = ZEL_HOST_PROGRAM;
        options.modelPlugIn = ZEL_MODEL_PLUGIN_FILE;
        options.uiPlugIn = ZEL_PLUGIN_FILE;
        options.openDocuments = std::move(openDocuments);
        options.alertAnswers = std::move(alertAnswers);
        road_.reset();
        road_.emplace(std::move(options));
    }

    void TearDown() override
    {
        if (HasFailure())
            ADD_FAILURE() << road_->Report();
    }

    void StartRoad()
    {
        ASSERT_TRUE(road_->Start()) << road_->ErrorText();
        ASSERT_TRUE(road_->WaitReady(kDeadline));
        // The listener answers before start-up has ended; the host has opened its documents and
        // written start-up's journal once its loop runs.
        ASSERT_TRUE(road_->WaitForJournal("loop: running", kDeadline));
    }

    // Posts the request; the answer's error. `read` sees the answer while it lives (the proxy owns it).
    AnswerError Post(mkel__Command_Request& request, const std::function<void(const mkel__Command_Response&)>& read = {})
    {
        mkel__Response response{};
        const auto proxy = road_->MakeProxy();
        EXPECT_EQ(proxy->Command(road_->Endpoint().c_str(), nullptr, &request, response), SOAP_OK);
        if (response._response == nullptr)
            return std::nullopt;
        if (read)
            read(*response._response);
        if (response._response->m_Error == nullptr)
            return std::nullopt;
        return std::make_pair(response._response->m_Error->m_Codigo, response._response->m_Error->m_Descripcion);
    }

    // The user's local repository (the login name the simulated server answers is "prueba").
    std::filesystem::path Repository() const { return road_->Profile() / "Zel-LOCAL" / "prueba"; }

    std::optional<SimUiRoad> road_;
};

} // namespace road_test
