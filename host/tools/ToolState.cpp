#include "host/tools/ToolState.h"

#include "host/objects/ObjectModel.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

ToolState::~ToolState() { Clear(); }

void ToolState::Register(const ToolDefinition& tool, int owner) {
  tools_.emplace(tool.toolClass, Entry{tool, owner});
  if (!active_.count(tool.toolType)) active_[tool.toolType] = tool.toolClass;
}

void ToolState::RemoveOwner(int owner) {
  for (auto it = tools_.begin(); it != tools_.end();) {
    if (it->second.owner != owner) {
      ++it;
      continue;
    }
    if (it->second.boss) it->second.boss->Release();
    std::erase_if(active_, [&](const auto& item) { return item.second == it->first; });
    it = tools_.erase(it);
  }
}

std::optional<ToolDefinition> ToolState::Find(ClassID toolClass) const {
  auto it = tools_.find(toolClass);
  if (it == tools_.end()) return std::nullopt;
  return it->second.definition;
}

IPMUnknown* ToolState::GetToolBoss(ClassID toolClass) {
  auto it = tools_.find(toolClass);
  if (it == tools_.end()) return nullptr;
  if (!it->second.boss) it->second.boss = CreateObject(toolClass, IID_IBOSS);
  return it->second.boss;
}

void ToolState::SetActive(ClassID toolType, ClassID toolClass) { active_[toolType] = toolClass; }

std::optional<ClassID> ToolState::GetActive(ClassID toolType) const {
  auto it = active_.find(toolType);
  if (it == active_.end()) return std::nullopt;
  return it->second;
}

void ToolState::Clear() {
  for (auto& [toolClass, entry] : tools_) {
    if (entry.boss) entry.boss->Release();
    entry.boss = nullptr;
  }
}

}  // namespace hs
