/*
 * Holds each module's translation texts and error keys, and finds a text through the module ID
 * written in its key. ModuleOfKey parses that prefix, Lookup searches the one table it names, and
 * Translate does the same on the running instance. An error code takes two steps: FindErrorKey
 * gives a key, which Lookup can turn into text.
 */
#include "host/plugins/StringTables.h"


#include <algorithm>
#include <cctype>

namespace hs {

void StringTables::Add(PluginID module, const std::vector<StringTableEntry>& strings,
                       const std::vector<ErrorStringEntry>& errors) {
  auto& table = strings_[module];
  // emplace keeps an existing entry, so the first text for a duplicate key stays.
  for (const StringTableEntry& entry : strings) table.emplace(entry.key, entry.text);
  auto& errorTable = errors_[module];
  for (const ErrorStringEntry& entry : errors) errorTable.emplace(entry.code, entry.key);
  // A module added twice keeps its first place in the search order.
  if (std::find(order_.begin(), order_.end(), module) == order_.end()) order_.push_back(module);
}

void StringTables::Remove(PluginID module) {
  strings_.erase(module);
  errors_.erase(module);
  std::erase(order_, module);
}

std::optional<PluginID> StringTables::ModuleOfKey(const std::string& key) {
  // The shortest key that passes has four characters, such as "0x1k".
  if (key.size() < 4 || key[0] != '0' || (key[1] != 'x' && key[1] != 'X')) return std::nullopt;
  uint32 value = 0;
  std::size_t i = 2;
  for (; i < key.size() && std::isxdigit(static_cast<unsigned char>(key[i])); ++i) {
    // A ninth digit would overflow the 32-bit value, so such a key has no module, even with
    // leading zeros.
    if (i - 2 >= 8) return std::nullopt;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(key[i])));
    // For "0xc1k", 'c' gives 12, then 12 * 16 + 1 makes 193, which is 0xC1.
    value = value * 16 + static_cast<uint32>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
  }
  // Needs at least one digit and a lower-case 'k' right after the last one.
  if (i == 2 || i >= key.size() || key[i] != 'k') return std::nullopt;
  return PluginID(value);
}

std::string StringTables::Lookup(const std::string& key) const {
  std::optional<PluginID> module = ModuleOfKey(key);
  if (!module) return key;
  auto table = strings_.find(*module);
  if (table == strings_.end()) return key;
  auto entry = table->second.find(key);
  return entry == table->second.end() ? key : entry->second;
}

std::optional<std::string> StringTables::FindErrorKey(PluginID module, int32 code) const {
  auto table = errors_.find(module);
  if (table == errors_.end()) return std::nullopt;
  auto entry = table->second.find(code);
  if (entry == table->second.end()) return std::nullopt;
  return entry->second;
}

std::optional<std::string> StringTables::FindErrorKey(int32 code) const {
  // Walks order_ because the map is sorted by ID; of two modules listing the code, the one added
  // first answers.
  for (PluginID module : order_) {
    if (auto key = FindErrorKey(module, code)) return key;
  }
  return std::nullopt;
}

std::string StringTables::Translate(const std::string& key) {
  const StringTables* running = Running();
  return running ? running->Lookup(key) : key;
}

namespace {
StringTables* gRunningStringTables = nullptr;
}  // namespace

StringTables* StringTables::Running() { return gRunningStringTables; }

void StringTables::SetRunning(StringTables* running) { gRunningStringTables = running; }

}  // namespace hs
