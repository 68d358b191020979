// AreYouReady round trips per second through generated mkel proxies on keep-alive connections, 1, 8
// and 32 clients at once: against the local listener (its handler table, owned connection threads,
// time-outs) and against a bare subclass of the generated service that answers the same message on
// a thread per connection, with the listener's socket time-outs and send flags.
//
// Listener and BareGeneratedService each serve their clients alone (compare them with interleaved
// repetitions). On a busy machine the load moves between their runs, so ListenerAgainstBare runs
// both at once: every client keeps a connection to each and sends one request to each in turn
// (the one that goes first alternates), timing every round trip. Its counters, averaged over the
// clients: the mean round trip to each ("listener_us", "bare_us"), "ratio", the bare service's mean
// over the listener's, which is the listener's rate of answers over the bare service's (above 1:
// the listener answers more), and "median_ratio", the same of the medians (a wait for a slot that
// one round trip in a hundred may have does not move it).

#include "BenchFolder.h"
#include "BenchStatistics.h"
#include "common/VyLogger.h"
#include "session/ZelClientConfig.h"
#include "soap/mkel/KelMiniRequestHandlers.h"
#include "soapKelMiniSSvrProxy.h"
#include "soapKelMiniSSvrService.h"
#include "ui/client/KelMiniSSvrImpl.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string gListenerEndpoint;
std::string gBareEndpoint;

void FillReady(mkel__AreYouReady_Response& answer)
{
    answer.m_bReady = true;
    answer.m_Hwnd = 1;
}

// The generated service with nothing but the answer: the same keep-alive mode as the listener.
class BareService : public KelMiniSSvrService {
public:
    BareService() : KelMiniSSvrService(SOAP_IO_KEEPALIVE)
    {
        // As the listener: the configured I/O time-out on every accepted socket, no SIGPIPE.
        send_timeout = recv_timeout = ZelClientConfig::GetInstance().GetIOTimeout();
        socket_flags = MSG_NOSIGNAL;
    }
    explicit BareService(const struct soap& context) : KelMiniSSvrService(context) {}

    KelMiniSSvrService* copy() override { return new BareService(static_cast<const struct soap&>(*this)); }

    int Command(mkel__Command_Request* command, mkel__Response& result) override
    {
        auto* answer = soap_new_mkel__AreYouReady_Response(this);
        FillReady(*answer);
        result._response = answer;
        return SOAP_OK;
    }
};

// Accepts on 127.0.0.1 at a free port and serves each connection on a copy in a thread of its own.
class BareServer {
public:
    BareServer()
    {
        if (!soap_valid_socket(service_.bind("127.0.0.1", 0, 100)))
            return;
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(service_.master, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptThread_ = std::thread([this] {
            // Named (as are the clients) so that a profile tells the bare service's threads from
            // the listener's, which keep the process's name.
            pthread_setname_np(pthread_self(), "bare");
            while (soap_valid_socket(service_.accept())) {
                std::unique_ptr<KelMiniSSvrService> connection(service_.copy());
                service_.socket = SOAP_INVALID_SOCKET;
                connections_.emplace_back([connection = std::move(connection)] { connection->serve(); });
            }
        });
    }
    ~BareServer()
    {
        if (soap_valid_socket(service_.master))
            ::shutdown(service_.master, SHUT_RDWR);
        if (acceptThread_.joinable())
            acceptThread_.join();
        for (std::thread& connection : connections_)
            connection.join();
    }

    int Port() const { return port_; }

private:
    BareService service_;
    int port_ = 0;
    std::thread acceptThread_;
    std::list<std::thread> connections_;
};

void AreYouReadyRoundTrips(benchmark::State& state, const std::string& endpoint)
{
    pthread_setname_np(pthread_self(), "client");
    KelMiniSSvrProxy proxy(SOAP_IO_KEEPALIVE);
    proxy.send_timeout = proxy.recv_timeout = 10;
    proxy.socket_flags = MSG_NOSIGNAL;
    for (auto _ : state) {
        mkel__Response answer;
        if (proxy.Command(endpoint.c_str(), nullptr, soap_new_mkel__AreYouReady_Request(&proxy), answer) != SOAP_OK ||
            answer._response == nullptr) {
            state.SkipWithError("the round trip failed");
            break;
        }
        proxy.destroy();
    }
    state.SetItemsProcessed(state.iterations());
}

// One round trip on the proxy's connection; false when it failed.
bool RoundTrip(KelMiniSSvrProxy& proxy, const std::string& endpoint)
{
    mkel__Response answer;
    const bool ok = proxy.Command(endpoint.c_str(), nullptr, soap_new_mkel__AreYouReady_Request(&proxy), answer) ==
                        SOAP_OK &&
                    answer._response != nullptr;
    proxy.destroy();
    return ok;
}

void ListenerAgainstBare(benchmark::State& state)
{
    pthread_setname_np(pthread_self(), "client");
    const auto makeProxy = [] {
        auto proxy = std::make_unique<KelMiniSSvrProxy>(SOAP_IO_KEEPALIVE);
        proxy->send_timeout = proxy->recv_timeout = 10;
        proxy->socket_flags = MSG_NOSIGNAL;
        return proxy;
    };
    const auto toListener = makeProxy();
    const auto toBare = makeProxy();
    std::vector<double> listenerTimes;
    std::vector<double> bareTimes;
    const auto timed = [](std::vector<double>& times, KelMiniSSvrProxy& proxy, const std::string& endpoint) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = RoundTrip(proxy, endpoint);
        times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        return ok;
    };
    bool listenerFirst = state.thread_index() % 2 == 0;
    for (auto _ : state) {
        const auto listener = [&] { return timed(listenerTimes, *toListener, gListenerEndpoint); };
        const auto bare = [&] { return timed(bareTimes, *toBare, gBareEndpoint); };
        if (!(listenerFirst ? listener() && bare() : bare() && listener())) {
            state.SkipWithError("a round trip failed");
            break;
        }
        listenerFirst = !listenerFirst;
    }
    const double listenerMean = Mean(listenerTimes);
    const double bareMean = Mean(bareTimes);
    const double listenerMedian = Median(listenerTimes);
    const double bareMedian = Median(bareTimes);
    const auto average = [](double value) { return benchmark::Counter(value, benchmark::Counter::kAvgThreads); };
    state.counters["listener_us"] = average(listenerMean);
    state.counters["bare_us"] = average(bareMean);
    state.counters["ratio"] = average(listenerMean > 0 ? bareMean / listenerMean : 0);
    state.counters["median_ratio"] = average(listenerMedian > 0 ? bareMedian / listenerMedian : 0);
}

void Listener(benchmark::State& state) { AreYouReadyRoundTrips(state, gListenerEndpoint); }
void BareGeneratedService(benchmark::State& state) { AreYouReadyRoundTrips(state, gBareEndpoint); }

// Real time per round trip; the CPU column is the whole process's (clients and server), which a
// busy machine disturbs less than the real time.
BENCHMARK(Listener)->Threads(1)->Threads(8)->Threads(32)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BareGeneratedService)->Threads(1)->Threads(8)->Threads(32)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(ListenerAgainstBare)->Threads(1)->Threads(8)->Threads(32)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    // The listener reads the client configuration: give it a profile folder of its own.
    const std::filesystem::path home = NewBenchProfile();
    if (home.empty())
        return 1;
    VyLogger::GetInstance().SetFolder(home / "zellogs");

    KelMiniRequestHandlers::GetInstance().Register(
        SOAP_TYPE_mkel__AreYouReady_Request,
        [](mkel__Command_Request&, mkel__Command_Response& answer, std::stop_token) {
            FillReady(static_cast<mkel__AreYouReady_Response&>(answer));
        });
    int result = 1;
    {
        KelMiniSSvrImpl listener("localhost", 0, 100);
        BareServer bare;
        if (listener.Start() && bare.Port() != 0) {
            gListenerEndpoint = "http://127.0.0.1:" + std::to_string(listener.GetBoundPort());
            gBareEndpoint = "http://127.0.0.1:" + std::to_string(bare.Port());
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            result = 0;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
