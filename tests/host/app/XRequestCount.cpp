/*
 * Counts the requests that X clients send by having the server's RECORD extension report them. The
 * constructor opens two connections: one (control) describes the recording, the other (data) goes
 * to a thread that stays inside XRecordEnableContext and runs OnRecorded for what arrives. That
 * thread and the caller share one State, whose mutex covers the counts and the start flags. Finish
 * disables the context through the control connection, which lets the thread end, so it has to
 * come before the connections close. WindowsOf stands apart: it walks the window tree on a
 * short-lived connection to find ids the constructor accepts.
 */
#include "XRequestCount.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace xcount {

// The constructor fills the connections, context, ownId and extensions before the thread starts,
// so both threads may read them without the mutex. What changes afterwards on the reader's side is
// written under it.
struct XRequestCount::State {
  Display* control = nullptr;
  Display* data = nullptr;
  XRecordContext context = 0;
  // An id the control connection made: that connection's requests carry the client base below it.
  XID ownId = 0;
  // Joinable only when every step of the setup succeeded; Finish uses that to tell whether there
  // is anything to stop.
  std::thread reader;
  // Touched by Finish alone and outside the mutex, so Finish must not run on two threads at once.
  bool finished = false;
  std::mutex mutex;
  std::condition_variable recording;
  // Set on the start, on the end and when XRecordEnableContext returns, so that a refusal wakes
  // the constructor too.
  bool begun = false;
  // The server said it records.
  bool recordingStarted = false;
  // Equals the sum of the counts in perClient, as both go up under the same lock.
  long long total = 0;
  // Client base -> (major, minor) opcode -> count.
  std::map<XID, std::map<std::pair<int, int>, long long>> perClient;
  // Extension major opcode -> name.
  std::map<int, std::string> extensions;

  // A client's ids are its base plus a count below its resource mask (2^18 or more): the control
  // connection has made only a few.
  bool IsOwn(XID base) const { return base <= ownId && ownId - base < 0x10000; }

  // Named on the caller's thread, after the count (the control connection is that thread's).
  std::string NameOf(int major, int minor) const {
    // The error database lists core requests under their decimal opcode. The default is empty, so
    // an opcode without an entry, say 62, reads "core 62".
    if (major < 128) {
      char text[64] = "";
      XGetErrorDatabaseText(control, "XRequest", std::to_string(major).c_str(), "", text, sizeof text);
      return *text ? std::string(text) : "core " + std::to_string(major);
    }
    // Minor opcodes stay numbers: minor 5 of an unlisted major 130 reads "extension 130.5".
    const auto found = extensions.find(major);
    const std::string extension = found != extensions.end() ? found->second : "extension " + std::to_string(major);
    return extension + "." + std::to_string(minor);
  }
};

namespace {

// Runs on the reader thread. The callback owns the data and must free it, so every path has to
// reach the last line.
void OnRecorded(XPointer closure, XRecordInterceptData* data) {
  auto* state = reinterpret_cast<XRequestCount::State*>(closure);
  if (data->category == XRecordStartOfData || data->category == XRecordEndOfData) {
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->begun = true;
    // Once true it stays true: the end-of-data message does not clear it, and Started() still
    // answers yes after Finish.
    state->recordingStarted = state->recordingStarted || data->category == XRecordStartOfData;
    state->recording.notify_all();
  }
  // data_len counts units of four bytes, so one above zero guarantees both opcode bytes read
  // below.
  if (data->category == XRecordFromClient && data->data != nullptr && data->data_len > 0 &&
      !state->IsOwn(data->id_base)) {
    const int major = data->data[0];
    // In a core request the second byte is an argument, not an opcode. Keeping it would spread one
    // kind of request over several entries, so the minor is 0 there.
    const int minor = major >= 128 ? data->data[1] : 0;
    const std::lock_guard<std::mutex> lock(state->mutex);
    ++state->total;
    ++state->perClient[data->id_base][{major, minor}];
  }
  XRecordFreeData(data);
}

}  // namespace

// Each early return leaves the reader unstarted: Started() is then false, Finish() gives 0, and
// the destructor releases whatever had been made.
XRequestCount::XRequestCount(const std::vector<unsigned long>& clientsOf) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.control = XOpenDisplay(nullptr);
  s.data = XOpenDisplay(nullptr);
  int major = 0, minor = 0;
  if (!s.control || !s.data || !XRecordQueryVersion(s.control, &major, &minor)) return;
  s.ownId = XAllocID(s.control);
  int count = 0;
  if (char** names = XListExtensions(s.control, &count)) {
    for (int i = 0; i < count; ++i) {
      int opcode = 0, event = 0, error = 0;
      if (XQueryExtension(s.control, names[i], &opcode, &event, &error)) s.extensions[opcode] = names[i];
    }
    XFreeExtensionList(names);
  }
  XRecordRange* range = XRecordAllocRange();
  if (!range) return;
  // Every request: the core ones (opcodes 1 to 127) and every extension's (128 to 255, each minor).
  range->core_requests.first = 1;
  range->core_requests.last = 127;
  range->ext_requests.ext_major.first = 128;
  range->ext_requests.ext_major.last = 255;
  range->ext_requests.ext_minor.first = 0;
  range->ext_requests.ext_minor.last = 0xFFFF;
  std::vector<XRecordClientSpec> clients(clientsOf.begin(), clientsOf.end());
  if (clients.empty()) clients.push_back(XRecordAllClients);
  s.context = XRecordCreateContext(s.control, 0, clients.data(), static_cast<int>(clients.size()), &range, 1);
  XFree(range);
  if (!s.context) return;
  // The server reads the two connections independently. Without this round trip the data
  // connection could ask for the context before the server has created it.
  XSync(s.control, False);
  // The data connection is the server's to write to until the context is disabled.
  State* shared = &s;
  // The thread holds a bare pointer to the State, which stays valid because the destructor joins
  // the thread before state_ is freed.
  s.reader = std::thread([shared] {
    XRecordEnableContext(shared->data, shared->context, OnRecorded, reinterpret_cast<XPointer>(shared));
    const std::lock_guard<std::mutex> lock(shared->mutex);
    shared->begun = true;
    shared->recording.notify_all();
  });
  // Counting begins once the server has enabled the context (or refused to: the data connection
  // then ends at once).
  std::unique_lock<std::mutex> lock(s.mutex);
  // The predicate covers a reader that notified before this wait began.
  s.recording.wait(lock, [&s] { return s.begun; });
}

// The order matters: the reader must have left the data connection before it closes, and freeing
// the context needs the control connection still open.
XRequestCount::~XRequestCount() {
  Finish();
  State& s = *state_;
  if (s.context) XRecordFreeContext(s.control, s.context);
  if (s.data) XCloseDisplay(s.data);
  if (s.control) XCloseDisplay(s.control);
}

bool XRequestCount::Started() const {
  const std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->recordingStarted;
}

namespace {

// The window's name: its WM_NAME as text or as UTF-8 (which XFetchName passes over).
std::string NameOf(Display* display, Window window) {
  std::string text;
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) text = name;
  if (name) XFree(name);
  if (!text.empty()) return text;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so 1024 allows 4096 bytes. A property of another type yields no
  // items and the text stays empty.
  if (XGetWindowProperty(display, window, XA_WM_NAME, 0, 1024, False, XInternAtom(display, "UTF8_STRING", False), &type,
                         &format, &count, &after, &data) == Success &&
      data) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data) XFree(data);
  return text;
}

long ProcessOf(Display* display, Window window, Atom pidAtom) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count == 1) {
    // Xlib hands out format 32 items as longs, even where a long has 64 bits, so the value is read
    // as one.
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data) XFree(data);
  return pid;
}

// Adds a window before its children. The root is depth 0 and top-level windows depth 1, the only
// depth where the name counts; the process id is compared at every depth. A window that matches
// both ways is added once.
void Collect(Display* display, Window window, int depth, int pid, const std::string& name, Atom pidAtom,
             std::vector<unsigned long>& found) {
  const bool named = depth == 1 && NameOf(display, window).find(name) != std::string::npos;
  if (named || ProcessOf(display, window, pidAtom) == pid) found.push_back(window);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) Collect(display, children[i], depth + 1, pid, name, pidAtom, found);
  if (children) XFree(children);
}

}  // namespace

// The list is empty both when the display does not open and when nothing matches. Handed to the
// constructor, an empty list means every client.
std::vector<unsigned long> XRequestCount::WindowsOf(int pid, const std::string& name) {
  std::vector<unsigned long> found;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return found;
  Collect(display, DefaultRootWindow(display), 0, pid, name, XInternAtom(display, "_NET_WM_PID", False), found);
  XCloseDisplay(display);
  return found;
}

// The disable request goes over the control connection because the data connection is busy in the
// reader. The join returns after the last callback, so the total read below is final.
long long XRequestCount::Finish() {
  State& s = *state_;
  if (!s.finished && s.reader.joinable()) {
    XRecordDisableContext(s.control, s.context);
    XSync(s.control, False);
    s.reader.join();
    s.finished = true;
  }
  const std::lock_guard<std::mutex> lock(s.mutex);
  return s.total;
}

// Gives one line per client, by ascending base and then opcode, such as "client 0x400000: CopyArea
// 4, PolyFillRectangle 2". Naming the requests uses the control connection, so this belongs on the
// caller's thread.
std::string XRequestCount::PerClient() const {
  const std::lock_guard<std::mutex> lock(state_->mutex);
  std::ostringstream text;
  for (const auto& [base, requests] : state_->perClient) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(base));
    text << "client " << hex << ":";
    const char* separator = " ";
    for (const auto& [opcode, count] : requests) {
      text << separator << state_->NameOf(opcode.first, opcode.second) << " " << count;
      separator = ", ";
    }
    text << "\n";
  }
  return text.str();
}

}  // namespace xcount
