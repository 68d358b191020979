/*
 * Turns an exception caught around a plug-in call into a journal entry of kind "exception".
 */
#include "host/journal/PlugInCall.h"

#include "host/journal/Journal.h"

#include <string>

namespace hs {

void JournalPlugInException(std::string_view where, std::string_view what) noexcept {
  // Joining the strings can run out of memory, and an exception leaving a noexcept function would
  // end the process.
  try {
    Journal::Write("exception", std::string(where) + ": " + std::string(what));
  } catch (...) {
  }
}

}  // namespace hs
