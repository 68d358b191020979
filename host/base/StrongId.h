#pragma once
// A 32-bit number tagged with the ID namespace it belongs to.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace hs {

// One ID namespace per Tag: a class ID never compares with, converts to or is looked up as an
// interface ID, even when both carry the same number.
template <class Tag>
class StrongId {
public:
  constexpr StrongId() = default;
  constexpr explicit StrongId(std::uint32_t value) : value_(value) {}

  constexpr std::uint32_t Get() const { return value_; }
  constexpr bool IsValid() const { return value_ != 0; }

  friend constexpr bool operator==(StrongId, StrongId) = default;
  friend constexpr auto operator<=>(StrongId, StrongId) = default;

private:
  std::uint32_t value_ = 0;
};

}  // namespace hs

template <class Tag>
struct std::hash<hs::StrongId<Tag>> {
  std::size_t operator()(hs::StrongId<Tag> id) const noexcept { return std::hash<std::uint32_t>()(id.Get()); }
};
