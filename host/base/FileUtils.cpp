/*
 * Reads and replaces files through POSIX calls, and converts text for file URLs and one-line
 * values. The two file functions return false with a reason in the error string, and close their
 * descriptor on success and failure alike. The text functions work on their arguments alone and
 * come in pairs, one undoing the other; the file URL is built on the percent encoder.
 */
#include "host/base/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace hs {

namespace {

bool IsUnreservedPathChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-': case '.': case '_': case '~': case '/':
      return true;
    default:
      return false;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string FileUtils::PercentEncodePath(const std::string& utf8Path) {
  static const char* const kDigits = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up give a digit index of 8 to 15 rather than a negative one:
  // 0xC3 becomes "%C3".
  for (unsigned char c : utf8Path) {
    if (IsUnreservedPathChar(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
    }
  }
  return out;
}

std::string FileUtils::PercentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the percent sign, so "%2" at the end is copied as it is. Decoded
    // output is not scanned again: "%2541" gives "%41", not "A".
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = HexDigit(text[i + 1]);
      int low = HexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

bool FileUtils::ReadSmallFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes,
                              std::string& error) {
  bytes.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat status {};
  // Asks the open descriptor, not the path, so the file checked is the one read even if the name
  // is replaced meanwhile.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    error = "is not a regular file";
    return false;
  }
  if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
    ::close(fd);
    error = "holds " + std::to_string(status.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " read";
    return false;
  }
  // The file may grow meanwhile: one byte more than the bound tells.
  bytes.resize(maxBytes + 1);
  std::size_t done = 0;
  // A read may return less than asked for; only 0 marks the end of the file.
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ::close(fd);
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // With maxBytes 100 the buffer takes 101 bytes, and a filled 101st proves that the file outgrew
  // the limit after fstat.
  if (done > maxBytes) {
    bytes.clear();
    error = "holds more than the " + std::to_string(maxBytes) + " bytes read";
    return false;
  }
  bytes.resize(done);
  return true;
}

bool FileUtils::WriteFileReplacing(const std::filesystem::path& file, const void* data, std::size_t size,
                                   const std::string& suffix, std::string& error) {
  if (file.empty()) {
    error = "no file named";
    return false;
  }
  // Staying in the same folder keeps both names on one file system, which rename needs to replace
  // the target in one step.
  const std::filesystem::path temporary = file.string() + suffix;
  ::unlink(temporary.c_str());  // a leftover of an interrupted write, or a link planted there
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Synced before the rename, so that the final name does not come to stand for data still
  // unwritten if the system crashes.
  const bool written = done == size && ::fsync(fd) == 0;
  // Saved at once because close may change errno.
  const int writeErrno = errno;
  ::close(fd);
  if (!written) {
    error = std::strerror(writeErrno);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    error = std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

PMString FileUtils::SysFileToFileURL(const IDFile& file) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(file.GetPath(), error);
  if (error) absolute = file.GetPath();
  const std::u8string path = absolute.generic_u8string();
  // Copied element by element because u8string holds char8_t in C++20, which does not convert to
  // std::string.
  const std::string utf8Path(path.begin(), path.end());
  PMString url(std::string_view("file://" + PercentEncodePath(utf8Path)));
  url.SetTranslatable(kFalse);
  return url;
}

std::string FileUtils::EscapeLine(const std::string& value) {
  std::string out;
  for (char c : value) {
    // Escaping the backslash itself keeps the inverse unambiguous: a backslash followed by the
    // letter n becomes two backslashes and n, while a line feed becomes one backslash and n.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string FileUtils::UnescapeLine(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // Pairs are consumed from left to right, so two backslashes and n give a backslash and n, not
    // a line feed. A lone backslash at the end stays.
    if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == '\\')) {
      out += value[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

}  // namespace hs
