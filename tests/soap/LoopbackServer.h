#pragma once
// Test support: serves one connection of a generated service on a loopback port chosen at run time.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <thread>

#include "soapH.h"

namespace soap_test {

/// Time-outs (seconds) of every test socket.
constexpr int kSocketTimeout = 10;

/// Gives a proxy or service context the test time-outs.
inline void SetTimeouts(struct soap* context)
{
  context->connect_timeout = kSocketTimeout;
  context->accept_timeout = kSocketTimeout;
  context->recv_timeout = kSocketTimeout;
  context->send_timeout = kSocketTimeout;
}

/// Binds `service` to 127.0.0.1 on a free port, then accepts one connection on a thread and serves it
/// on a copy of the service, as the system's listeners do. The destructor waits for that thread.
template <class Service>
class LoopbackServer {
 public:
  explicit LoopbackServer(Service& service) : service_(service)
  {
    SetTimeouts(&service_);
    if (!soap_valid_socket(service_.bind("127.0.0.1", 0, 4)))
      return;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(service_.master, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.ss_family != AF_INET)
      return;
    port_ = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    thread_ = std::thread([this] { ServeOne(); });
  }
  ~LoopbackServer()
  {
    if (thread_.joinable())
      thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// The endpoint URL; empty when binding failed.
  std::string Endpoint() const { return port_ ? "http://127.0.0.1:" + std::to_string(port_) : std::string(); }

  /// Waits for the connection to be served and returns the serving error (0 on success).
  int Finish()
  {
    if (thread_.joinable())
      thread_.join();
    return result_;
  }

 private:
  void ServeOne()
  {
    if (!soap_valid_socket(service_.accept())) {
      result_ = service_.error;
      return;
    }
    std::unique_ptr<Service> connection(static_cast<Service*>(service_.copy()));
    result_ = connection->serve();
  }

  Service& service_;
  int port_ = 0;
  int result_ = SOAP_OK;
  std::thread thread_;
};

} // namespace soap_test
