#pragma once
// The guard around every call from the host into plug-in code.

#include <exception>
#include <string_view>

namespace hs {

// Journals an exception caught at a plug-in entry point ("exception: <where>: <what>").
void JournalPlugInException(std::string_view where, std::string_view what) noexcept;

// Runs the call and catches whatever it throws (the system's own exceptions, standard ones such
// as bad_cast or filesystem_error, parser exceptions of other families); a caught exception is
// journaled and the result is false, and the host goes on as if the callee had failed.
template <class Call>
bool CallPlugIn(std::string_view where, Call&& call) noexcept {
  try {
    call();
    return true;
  } catch (const std::exception& error) {
    JournalPlugInException(where, error.what());
  } catch (...) {
    JournalPlugInException(where, "exception of unknown type");
  }
  return false;
}

}  // namespace hs
