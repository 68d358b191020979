#pragma once
// The string and error-string tables of the loaded modules.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/plugins/PlugInResources.h"

#include <map>
#include <optional>
#include <string>

namespace hs {

// Translation keys belong to the module whose ID their prefix names: "0x186200kFoo" to module
// 0x186200, "0xc1a00kBar" to module 0xC1A00 (hex digits in either case). A key is looked up only
// in its module's table; a key without such prefix, or not in the table, translates to itself.
class StringTables {
public:
  // The running host's string tables, or null while no host runs; the host sets it for its lifetime.
  static StringTables* Running();
  static void SetRunning(StringTables* running);

  void Add(PluginID module, const std::vector<StringTableEntry>& strings, const std::vector<ErrorStringEntry>& errors);
  void Remove(PluginID module);

  std::string Lookup(const std::string& key) const;
  // The error-string key of a module's error code, if its table lists one.
  std::optional<std::string> FindErrorKey(PluginID module, int32 code) const;
  // The module whose error table lists the code, searching in load order.
  std::optional<std::string> FindErrorKey(int32 code) const;

  // Lookup in the running host's tables; the key itself when no host runs.
  static std::string Translate(const std::string& key);
  // The module ID a key's prefix names, if it has one.
  static std::optional<PluginID> ModuleOfKey(const std::string& key);

private:
  std::map<PluginID, std::map<std::string, std::string>> strings_;
  std::map<PluginID, std::map<int32, std::string>> errors_;
  std::vector<PluginID> order_;
};

}  // namespace hs
