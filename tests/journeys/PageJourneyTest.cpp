#include "PageJourneyTest.h"

#include <cstdio>
#include <future>
#include <memory>
#include <regex>

namespace journeys {
namespace fs = std::filesystem;

bool PageJourneyTest::CheckOutPage(int pageId, fs::path& document, PageOnScreen& page) {
  const std::size_t mark = JournalMark();
  // The listener answers once the check-out is over (a dialog may hold it): beside the journey.
  std::future<std::string> checkOut = std::async(std::launch::async, [this, pageId] { return CheckOutThroughListener(pageId); });
  const auto opened = WaitForJournal("\" with a view", mark);
  if (!opened) return false;
  // document: open "PATH" with a view
  const std::size_t first = opened->find('"'), last = opened->rfind('"');
  if (first == std::string::npos || last <= first) return false;
  document = opened->substr(first + 1, last - first - 1);
  const auto fit = WaitForJournal("view: fit page", mark);
  if (!fit) return false;
  if (checkOut.wait_for(kWait) != std::future_status::ready) {
    ADD_FAILURE() << "the local listener did not answer the check-out";
    return false;
  }
  const std::string answer = checkOut.get();
  if (answer.find("m-Codigo") != std::string::npos) {
    ADD_FAILURE() << "the check-out answered an error: " << answer;
    return false;
  }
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
