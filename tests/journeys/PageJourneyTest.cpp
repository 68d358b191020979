#include "PageJourneyTest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <regex>

#include "WaitUntil.h"
#include <thread>

namespace journeys {
namespace fs = std::filesystem;

namespace {

// One HTTP exchange over loopback with time-outs: the request written, the answer read until the
// peer closes or the time is up.
std::string Exchange(int port, const std::string& request, std::chrono::milliseconds limit) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return {};
  const auto end = std::chrono::steady_clock::now() + limit;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    std::size_t sent = 0;
    while (sent < request.size()) {
      const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    char buffer[4096];
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd readable{fd, POLLIN, 0};
      if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return answer;
}

}  // namespace

std::string PageJourneyTest::PostToListener(const std::string& type, const std::string& elements,
                                            std::chrono::milliseconds limit) const {
  const std::string body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
      "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:mkel=\"urn:kelstream-mini\"><SOAP-ENV:Body>"
      "<mkel:Command><command xsi:type=\"mkel:" +
      type + "\">" + elements + "</command></mkel:Command></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  const std::string request = "POST / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(ListenerPort()) +
                              "\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
  return Exchange(ListenerPort(), request, limit);
}

bool PageJourneyTest::CheckOutPage(int pageId, fs::path& document, PageOnScreen& page) {
  const std::size_t mark = JournalMark();
  const std::string answer = PostToListener(
      "RetirarPagina-Request",
      "<m-SoloLectura>false</m-SoloLectura><m-CheckoutLayout>true</m-CheckoutLayout><m-CheckoutContent>true"
      "</m-CheckoutContent><m-AllEis>false</m-AllEis><m-StageId>1</m-StageId><m-Paginas>" +
          std::to_string(pageId) + "</m-Paginas>");
  if (answer.find("200 OK") == std::string::npos) {
    ADD_FAILURE() << "the local listener did not take the check-out: " << answer;
    return false;
  }
  const auto opened = WaitForJournal("\" with a view", mark);
  if (!opened) return false;
  // document: open "PATH" with a view
  const std::size_t first = opened->find('"'), last = opened->rfind('"');
  if (first == std::string::npos || last <= first) return false;
  document = opened->substr(first + 1, last - first - 1);
  const auto fit = WaitForJournal("view: fit page", mark);
  if (!fit) return false;
  std::smatch match;
  static const std::regex kWhere(R"(page origin at screen ([-0-9.]+), ([-0-9.]+); ([0-9.]+) pixels per point)");
  if (!std::regex_search(*fit, match, kWhere)) {
    ADD_FAILURE() << "no place on the screen in \"" << *fit << "\"";
    return false;
  }
  page.x = std::stod(match[1]);
  page.y = std::stod(match[2]);
  page.scale = std::stod(match[3]);
  return true;
}

bool PageJourneyTest::Drag(int fromX, int fromY, int toX, int toY, const std::string& began,
                           const std::function<void()>& over) {
  const std::size_t mark = JournalMark();
  x_->Press(fromX, fromY);
  x_->MoveTo(fromX + 3, fromY + 1, 3);
  x_->MoveTo(fromX + 8, fromY + 2, 3);
  if (!WaitForJournal(began, mark)) {
    x_->Release();
    return false;
  }
  x_->MoveTo(toX, toY, 16);
  if (over) over();
  x_->Release();
  return true;
}

void PageJourneyTest::PickFromList(XWindow list, int x, int y) {
  std::vector<std::uint32_t> before;
  int width = 0, height = 0;
  x_->Capture(list, before, width, height);
  x_->MoveTo(x, y, 2);
  WaitUntil(
      [&] {
        std::vector<std::uint32_t> now;
        return x_->Capture(list, now, width, height) && now != before;
      },
      std::chrono::seconds(5));
  x_->Press(x, y);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  x_->Release();
}

std::vector<std::string> PageJourneyTest::ListDocument(const fs::path& file) const {
  // The path goes into a shell command between single quotes: one holding a quote is not listed.
  if (file.string().find('\'') != std::string::npos) return {};
  const std::string command = std::string("'") + ZEL_SIMSERVER_PROGRAM + "' --list-document '" + file.string() + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::vector<std::string> lines;
  if (!pipe) return lines;
  std::string line;
  char buffer[1024];
  while (fgets(buffer, sizeof buffer, pipe.get())) {
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string PageJourneyTest::JournalOf(const std::vector<std::string>& kinds) const {
  std::string text;
  for (const std::string& line : host_->Journal())
    for (const std::string& kind : kinds)
      if (line.rfind(kind + ": ", 0) == 0) text += "  " + line + "\n";
  return text;
}

std::optional<std::string> PageJourneyTest::LineWith(const std::vector<std::string>& lines,
                                                     const std::vector<std::string>& parts) {
  for (const std::string& line : lines) {
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) return line;
  }
  return std::nullopt;
}

}  // namespace journeys
