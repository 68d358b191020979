#pragma once
// The host's registered tools and the active tool of each tool type.

#include "host/base/HostIDs.h"
#include "host/plugins/PlugInResources.h"

#include <map>
#include <optional>
#include <vector>

namespace hs {

class IPMUnknown;

// Tools come from the resource tables (the host's own default tool among them). Each registered
// tool has one boss, made on first use and kept until the session closes. A fresh host has the
// default tool (class 0x1D010) active for tool type 0x1D010.
class ToolState {
public:
  // The running host's tools, or null while no host runs; the host sets it for its lifetime.
  static ToolState* Running();
  static void SetRunning(ToolState* running);

  ~ToolState();

  void Register(const ToolDefinition& tool, int owner);
  void RemoveOwner(int owner);
  std::optional<ToolDefinition> Find(ClassID toolClass) const;
  // The registered tools' classes, in class order.
  std::vector<ClassID> GetToolClasses() const;

  // The tool's boss (no reference added), or null when the class is not registered.
  IPMUnknown* GetToolBoss(ClassID toolClass);
  void SetActive(ClassID toolType, ClassID toolClass);
  std::optional<ClassID> GetActive(ClassID toolType) const;
  // Releases the tool bosses.
  void Clear();

private:
  struct Entry {
    ToolDefinition definition;
    int owner;
    IPMUnknown* boss = nullptr;
  };
  std::map<ClassID, Entry> tools_;
  std::map<ClassID, ClassID> active_;
};

}  // namespace hs
