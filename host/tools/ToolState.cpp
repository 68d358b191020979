/*
 * Holds the registered tools by class and the active class of each tool type. Register and
 * RemoveOwner change both maps. GetToolBoss makes a tool's boss on first request, initialises it
 * and keeps the reference in its entry. Clear releases the bosses but keeps the definitions and
 * active choices, so a later GetToolBoss makes new ones.
 */
#include "host/tools/ToolState.h"

#include "host/journal/Journal.h"
#include "host/objects/IPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/journal/PlugInCall.h"
#include "host/tools/ITool.h"

#include <cctype>

namespace hs {

namespace {

// "'none'" for a code of four printable characters, else its hex digits.
std::string CodeText(uint32 code) {
  // The high byte comes first: 0x6E6F6E65 gives 6E, 6F, 6E, 65 and so 'none'. A code of 0 gives
  // four NUL characters and is written in hex.
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((code >> shift) & 0xFF);
  for (char c : text) {
    // The cast is needed because isprint is undefined for negative values, which a plain char of
    // 0x80 or above may have.
    if (!std::isprint(static_cast<unsigned char>(c))) return ToHex(code);
  }
  return "'" + text + "'";
}

// Asks the new tool to initialise itself and records what it gave the toolbox.
void InitTool(IPMUnknown* boss) {
  InterfacePtr<ITool> tool(boss, IID_ITOOL);
  if (!tool) return;
  CallPlugIn("ITool::Init", [&] { tool->Init(); });
  std::string types;
  for (int32 type : {ITool::kSelectionToolType, ITool::kCreationToolType}) {
    if (tool->IsToolOfType(type)) types += (types.empty() ? "" : "|") + std::to_string(type);
  }
  Journal::Write("toolbox", "tool " + ToHex(tool->GetToolClass()) + " \"" + tool->GetName().GetUTF8String() +
                                "\" widget " + ToHex(tool->GetToolboxWidget()) + " types " +
                                (types.empty() ? "0" : types) + " code " + CodeText(tool->GetToolCode()));
}

}  // namespace

ToolState::~ToolState() { Clear(); }

void ToolState::Register(const ToolDefinition& tool, int owner) {
  // A class that is already registered keeps its first definition, owner and boss, since emplace
  // does not overwrite.
  tools_.emplace(tool.toolClass, Entry{tool, owner});
  // The first tool of a type becomes its active one; later registrations leave the choice alone.
  if (!active_.count(tool.toolType)) active_[tool.toolType] = tool.toolClass;
}

void ToolState::RemoveOwner(int owner) {
  for (auto it = tools_.begin(); it != tools_.end();) {
    if (it->second.owner != owner) {
      ++it;
      continue;
    }
    if (it->second.boss) it->second.boss->Release();
    // Must come before the erase, as the lambda reads the key through the iterator. A type whose
    // active tool goes is left without one until Register or SetActive names another.
    std::erase_if(active_, [&](const auto& item) { return item.second == it->first; });
    it = tools_.erase(it);
  }
}

std::vector<ClassID> ToolState::GetToolClasses() const {
  std::vector<ClassID> classes;
  for (const auto& [toolClass, entry] : tools_) classes.push_back(toolClass);
  return classes;
}

std::optional<ToolDefinition> ToolState::Find(ClassID toolClass) const {
  auto it = tools_.find(toolClass);
  if (it == tools_.end()) return std::nullopt;
  return it->second.definition;
}

IPMUnknown* ToolState::GetToolBoss(ClassID toolClass) {
  auto it = tools_.find(toolClass);
  if (it == tools_.end()) return nullptr;
  if (!it->second.boss) {
    // Stored before InitTool runs, so a request for the same class from within Init gets this boss
    // instead of making a second. If creation fails the entry stays null and the next call tries
    // again.
    it->second.boss = CreateObject(toolClass, IID_IBOSS);
    if (it->second.boss) InitTool(it->second.boss);
  }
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
    // Nulled so that the destructor's Clear after an explicit one does not release the boss twice.
    entry.boss = nullptr;
  }
}

namespace {
// Not owned: it has to be set back to null before the object it points to is destroyed.
ToolState* gRunningToolState = nullptr;
}  // namespace

ToolState* ToolState::Running() { return gRunningToolState; }

void ToolState::SetRunning(ToolState* running) { gRunningToolState = running; }

}  // namespace hs
