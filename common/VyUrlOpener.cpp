/*
 * Checks that a text is a plain web address and starts xdg-open with it as one argument. The whole
 * text is checked before any process is started, and a started child is then handed to a waiting
 * thread, so the caller does not block unless that thread cannot be created. Refusals and failed
 * starts are logged, and exceptions end as false.
 */
#include "common/VyUrlOpener.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include "common/VyLogger.h"

extern char** environ;

namespace {


// Changes ASCII letters only and ignores the process locale, so matching a scheme is the same
// everywhere.
char LowerAscii(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
  if (text.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Only the text is lowered, so the prefix must be passed in lower case.
    if (LowerAscii(text[i]) != prefix[i])
      return false;
  }
  return true;
}

/// White space and control characters: C0 and space, DEL, and C1 (U+0080 to U+009F as UTF-8).
bool HasSpaceOrControl(std::string_view text)
{
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte <= 0x20 || byte == 0x7F)
      return true;
    const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c1)
      return true;
  }
  return false;
}

bool IsWebUrl(std::string_view url)
{
  if (HasSpaceOrControl(url))
    return false;
  for (const std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (!StartsWithNoCase(url, scheme))
      continue;
    const std::string_view rest = url.substr(scheme.size());
    return !rest.empty() && rest.front() != '/';
  }
  return false;
}

/// The URL as a log can show it: bytes below space and DEL as '?', so a line stays one line.
std::string Printable(std::string_view url)
{
  std::string text(url);
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      c = '?';
  }
  return text;
}

void Reap(pid_t child)
{
  int status = 0;
  // A signal can interrupt the wait, which is then repeated; any other error ends it. The exit
  // status is not used.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

void ReapInBackground(pid_t child)
{
  try {
    std::thread([child] { Reap(child); }).detach();
  } catch (const std::exception&) {
    // Without a thread, wait here rather than leave a zombie.
    Reap(child);
  }
}

} // namespace

bool OpenUrlInBrowser(std::string_view url)
{
  VyLogger& log = VyLogger::GetInstance();
  try {
    if (!IsWebUrl(url)) {
      log.LogString(VyLogLevel::kWarn, "not opening \"{}\": only absolute http and https URLs are opened", Printable(url));
      return false;
    }
    std::string program = "xdg-open";
    // The argument vector needs writable, zero-terminated text, which a string_view does not
    // promise, so both strings are copied.
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // Returns the error number itself instead of setting errno, and finds the program through
    // PATH.
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
      log.LogString(VyLogLevel::kWarn, "could not start xdg-open: {}", std::strerror(error));
      return false;
    }
    ReapInBackground(child);
    // Tells only that the process started, not that a browser showed the page.
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
