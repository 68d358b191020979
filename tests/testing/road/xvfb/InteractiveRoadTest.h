#pragma once
// The fixture of the road tests that run zelhost interactive on the display with both plug-ins,
// with (parameter true) and without a window manager. Include after the test framework.

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "soapKelMiniSSvrProxy.h"
#include "testing/road/RoadTestSupport.h"
#include "testing/road/SimUiRoad.h"

// After the test framework, whose names the X headers would shadow.
#include "host/native/XDriver.h"

namespace interactive_road
{

// The window's picture as a PNG file, taken by the X tools.
inline bool Picture(Window window, const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    const std::string command = "xwd -silent -id " + std::to_string(window) + " | gm convert xwd:- png:'" +
                                file.string() + "'";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(file) &&
           std::filesystem::file_size(file) > 100;
}

class InteractiveRoadTest : public ::testing::TestWithParam<bool>
{
protected:
    static void SetUpTestSuite()
    {
        std::signal(SIGPIPE, SIG_IGN);
        // A window may go while the driver looks at it: Xlib's default handler would end the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
        if (GetParam()) {
            manager_ = std::make_unique<xdriver::WindowManager>();
            if (!manager_->Running())
                GTEST_SKIP() << "no window manager (evilwm, installed by scripts/setup.sh)";
        }
        SimUiRoadOptions options;
        options.hostProgram = ZEL_HOST_PROGRAM;
        options.modelPlugIn = ZEL_MODEL_PLUGIN_FILE;
        options.uiPlugIn = ZEL_PLUGIN_FILE;
        options.interactive = true;
        road_.emplace(std::move(options));
    }

    void TearDown() override
    {
        if (HasFailure() && road_)
            ADD_FAILURE() << road_->Report();
        road_.reset();
        manager_.reset();
    }

    // Posts a check-out of the pages through the local listener, waiting up to the seconds given
    // for the answer (0: the proxy's own time-out); the answer's error code (0 without one, -1
    // without an answer).
    int CheckOutPages(std::initializer_list<int> pages, int answerSeconds = 0) const
    {
        mkel__RetirarPagina_Request request{};
        request.m_CheckoutLayout = true;
        request.m_StageId = 6;
        request.__sizePaginas = static_cast<int>(pages.size());
        request.m_Paginas = road_test::IntList(pages);
        mkel__Response response{};
        const auto proxy = road_->MakeProxy();
        if (answerSeconds > 0)
            proxy->recv_timeout = answerSeconds;
        if (proxy->Command(road_->Endpoint().c_str(), nullptr, &request, response) != SOAP_OK ||
            response._response == nullptr)
            return -1;
        return response._response->m_Error == nullptr ? 0 : response._response->m_Error->m_Codigo;
    }

    std::unique_ptr<xdriver::WindowManager> manager_;
    std::optional<SimUiRoad> road_;
};

} // namespace interactive_road
