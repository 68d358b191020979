// A toy plug-in for the loader tests, built twice: TOY_NUMBER 1 (model) and 2 (UI).

#include "IToyCounter.h"

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/framework/PlugIn.h"
#include "host/journal/Journal.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

// Defined in the test binary as well; inside the plug-in this copy must win.
int ToySharedSymbol() { return TOY_NUMBER; }

namespace {

const char* const kToyName = TOY_NUMBER == 1 ? "model" : "ui";
int gCounter = 0;
int gGetPlugInCalls = 0;
int gLoadCalls = 0;

bool ThrowRequested(const char* variable) {
  const char* value = std::getenv(variable);
  return value && std::string(value) == kToyName;
}

class ToyCounter final : public hs::CPMUnknown<IToyCounter> {
public:
  explicit ToyCounter(hs::IPMUnknown* boss) : CPMUnknown(boss) {}
  int Increment() override { return ++gCounter; }
  int GetCount() const override { return gCounter; }
  int CallSharedSymbol() const override { return ToySharedSymbol(); }
  int GetPlugInCalls() const override { return gGetPlugInCalls; }
  int GetLoadCalls() const override { return gLoadCalls; }
};

HS_REGISTER_IMPLEMENTATION(ToyCounter, toy::CounterImpl(TOY_NUMBER));

const hs::PlugInResources& ToyResources() {
  static const hs::PlugInResources resources = [] {
    hs::PlugInResources r;
    r.id = toy::PluginOf(TOY_NUMBER);
    r.name = std::string("toy-") + kToyName;
    r.addIns = {{hs::kSessionWorkspaceBoss, {{toy::CounterIID(TOY_NUMBER), toy::CounterImpl(TOY_NUMBER)}}}};
    return r;
  }();
  return resources;
}

class ToyPlugIn final : public hs::PlugIn {
public:
  ToyPlugIn() : PlugIn(&ToyResources()) {}

  hs::bool16 Load(hs::ISession*) override {
    ++gLoadCalls;
    hs::Journal::Write("toy", std::string("Load ") + kToyName);
    if (ThrowRequested("ZEL_TOY_THROW_IN_LOAD")) throw std::runtime_error(std::string("toy ") + kToyName + " refuses");
    return hs::kTrue;
  }
  hs::bool16 Unload() override {
    hs::Journal::Write("toy", std::string("Unload ") + kToyName);
    return hs::kTrue;
  }
};

ToyPlugIn gPlugIn;

}  // namespace

HS_PLUGIN_EXPORT hs::IPlugIn* GetPlugIn() {
  ++gGetPlugInCalls;
  return &gPlugIn;
}
