#pragma once
// The host main window's handle, kept by start-up for the readiness answer.

#include <atomic>
#include <cstdint>

/**
    Start-up stores the handle once, before the local listener starts; request handlers read it on
    their connection threads. 0 until stored.
*/
class VyMainWindowHandle
{
 public:
  static void Set(std::uint64_t handle) { handle_.store(handle, std::memory_order_release); }
  static std::uint64_t Get() { return handle_.load(std::memory_order_acquire); }
  /// The readiness answer's m-Hwnd: the low 32 bits as a signed int, widened to 64 bits.
  static std::int64_t GetForAnswer()
  {
    return static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(Get() & 0xFFFFFFFFu)));
  }

 private:
  static inline std::atomic<std::uint64_t> handle_{0};
};
