#pragma once
// The base of the host's progress bars.

#include "host/base/HostTypes.h"

#include <string>

namespace hs {

// A progress bar shown while the object lives; deleting it closes it. Every call is journaled
// ("progress: <kind> ...").
class BaseProgressBar {
public:
  virtual ~BaseProgressBar();
  BaseProgressBar(const BaseProgressBar&) = delete;
  BaseProgressBar& operator=(const BaseProgressBar&) = delete;

  void SetPosition(int32 position);

protected:
  explicit BaseProgressBar(std::string kind) : kind_(std::move(kind)) {}
  void Record(const std::string& what) const;

private:
  std::string kind_;
};

}  // namespace hs
