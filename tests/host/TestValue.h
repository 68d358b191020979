#pragma once
// A small interface the host tests put on their test bosses.

#include "host/objects/IPMUnknown.h"

#include <string>

class ITestValue : public hs::IPMUnknown {
public:
  virtual std::string Describe() const = 0;
};
