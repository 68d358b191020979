/*
 * Edits, compares and stores a list of attributes, with their byte form as the common ground.
 * AttributeBytes writes an attribute's persistent implementations to memory and BytesOf caches the
 * result in the entry; ContainsExact, IsEqual and Write all read entries through BytesOf, so
 * comparison and storage agree. Read passes each stored block to MakeAttribute to rebuild the
 * object and keeps the block beside it, so an entry without an object can still be compared and
 * written back. ApplyAttribute, ApplyAttributes and Read search by class before they append, which
 * keeps classes unique.
 */
#include "host/text/AttributeBossList.h"

#include "host/objects/Boss.h"
#include "host/objects/ClassTable.h"
#include "host/objects/ImplementationTable.h"
#include "host/objects/ObjectModel.h"
#include "host/streams/MemoryXferBytes.h"
#include "host/streams/PMStream.h"
#include "host/text/detail/TextStreams.h"

#include <algorithm>

namespace hs {

namespace {

// The persistent implementations the class binds, in binding order.
std::vector<ImplementationID> PersistentImpls(ClassID attributeClass) {
  std::vector<ImplementationID> impls;
  ClassTable* classes = ClassTable::Running();
  const ClassDefinition* definition = classes ? classes->Find(attributeClass) : nullptr;
  // An unknown class yields an empty list, and so empty attribute bytes.
  if (!definition) return impls;
  for (const ClassDefinition::Binding& binding : definition->bindings) {
    const ImplementationEntry* entry = ImplementationTable::Running()->Find(binding.impl);
    // An implementation found in several bindings is listed once, so AttributeBytes writes its
    // data once.
    if (entry && entry->IsPersistent() && std::find(impls.begin(), impls.end(), binding.impl) == impls.end())
      impls.push_back(binding.impl);
  }
  return impls;
}

}  // namespace

void AttributeBossList::ApplyAttribute(const IPMUnknown* attribute, int32) {
  const ClassID attributeClass = GetClass(attribute);
  if (!attributeClass.IsValid()) return;
  Entry entry{attributeClass, InterfacePtr<IPMUnknown>(attribute, IID_IBOSS), {}, false};
  for (Entry& existing : entries_) {
    if (existing.attributeClass == attributeClass) {
      // Replacing in place keeps the entry's position, which IsEqual compares: applying a new A to
      // the list A, B leaves A, B and not B, A. The old cached bytes go with the old entry.
      existing = std::move(entry);
      return;
    }
  }
  entries_.push_back(std::move(entry));
}

void AttributeBossList::ApplyAttributes(const AttributeBossList* other) {
  if (!other || other == this) return;
  for (const Entry& entry : other->entries_) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.attributeClass == entry.attributeClass; });
    if (it == entries_.end()) {
      // The copy brings along bytes already cached by the other list.
      entries_.push_back(entry);
    } else {
      *it = entry;
    }
  }
}

// The pointer leads into entries_, so it must not be kept across a call that adds or removes
// entries.
const AttributeBossList::Entry* AttributeBossList::Find(ClassID attributeClass) const {
  for (const Entry& entry : entries_) {
    if (entry.attributeClass == attributeClass) return &entry;
  }
  return nullptr;
}

IPMUnknown* AttributeBossList::QueryByClassID(ClassID attributeClass, PMIID iid) const {
  const Entry* entry = Find(attributeClass);
  // An entry read for a class that could not be made has no object: ContainsAttribute answers
  // kTrue for it while this answers null.
  return entry && entry->object ? entry->object->QueryInterface(iid) : nullptr;
}

bool16 AttributeBossList::ContainsAttribute(ClassID attributeClass) const { return Find(attributeClass) ? kTrue : kFalse; }

bool16 AttributeBossList::ContainsExact(IDataBase*, const IPMUnknown* attribute, ClassID attributeClass) const {
  const Entry* entry = Find(attributeClass);
  // The class is compared first, because attributes of two classes could write the same bytes, for
  // example none.
  if (!entry || !attribute || GetClass(attribute) != attributeClass) return kFalse;
  return BytesOf(*entry) == AttributeBytes(attribute) ? kTrue : kFalse;
}

void AttributeBossList::ClearOverride(ClassID attributeClass) {
  std::erase_if(entries_, [&](const Entry& e) { return e.attributeClass == attributeClass; });
}

ClassID AttributeBossList::GetClassN(int32 index) const {
  return index >= 0 && index < CountBosses() ? entries_[static_cast<std::size_t>(index)].attributeClass : kInvalidClass;
}

IPMUnknown* AttributeBossList::QueryBossN(int32 index, PMIID iid) const {
  if (index < 0 || index >= CountBosses()) return nullptr;
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  return entry.object ? entry.object->QueryInterface(iid) : nullptr;
}

bool AttributeBossList::IsEqual(const AttributeBossList& other) const {
  if (entries_.size() != other.entries_.size()) return false;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& a = entries_[i];
    const Entry& b = other.entries_[i];
    if (a.attributeClass != b.attributeClass) return false;
    // A shared object equals itself without being serialised. Two entries that both lack an object
    // go on to the byte comparison, since two null pointers say nothing about equality.
    if (a.object.get() == b.object.get() && a.object) continue;
    if (BytesOf(a) != BytesOf(b)) return false;
  }
  return true;
}

// Fills the cache on first use, even through a const list. Entries made by Read arrive with
// rawKnown set, so their stored bytes are used as they are.
const std::vector<uchar>& AttributeBossList::BytesOf(const Entry& entry) const {
  if (!entry.rawKnown) {
    auto& cached = const_cast<Entry&>(entry);
    cached.raw = AttributeBytes(entry.object);
    cached.rawKnown = true;
  }
  return entry.raw;
}

std::vector<uchar> AttributeBossList::AttributeBytes(const IPMUnknown* attribute) {
  Boss* boss = Boss::FromInterface(attribute);
  if (!boss) return {};
  auto* bytes = new MemoryXferBytes();
  auto* stream = new PMStream(bytes, true, PMStream::Direction::kWrite);
  for (ImplementationID impl : PersistentImpls(boss->GetClass())) {
    // An implementation without an instance is left out entirely, its ID included.
    if (!boss->GetInstance(impl)) continue;
    // Each implementation writes to a stream of its own first, because its length must precede its
    // data in the outer stream. One implementation writing 4 bytes gives 12: ID, length, data.
    auto* implBytes = new MemoryXferBytes();
    auto* implStream = new PMStream(implBytes, true, PMStream::Direction::kWrite);
    boss->Transfer(impl, implStream, false);
    // The bytes are taken out before the stream is released; implBytes is not touched after that.
    std::vector<uchar> data = implBytes->TakeBytes();
    implStream->Release();
    uint32 id = impl.Get();
    stream->XferUInt32(id);
    text::WriteBytes(stream, data);
  }
  std::vector<uchar> out = bytes->TakeBytes();
  stream->Release();
  return out;
}

InterfacePtr<IPMUnknown> AttributeBossList::MakeAttribute(ClassID attributeClass, const std::vector<uchar>& bytes) {
  InterfacePtr<IPMUnknown> attribute(CreateObject(attributeClass, IID_IBOSS));
  Boss* boss = Boss::FromInterface(attribute);
  if (!boss) return {};
  auto* stream = new PMStream(new MemoryXferBytes(bytes), true, PMStream::Direction::kRead);
  bool sound = true;
  while (sound) {
    uint32 id = 0;
    stream->XferUInt32(id);
    // Failing to read another ID is the normal end of the bytes. A failure after an ID, in the
    // length or the data, means damage and yields null.
    if (!text::Good(stream)) break;
    std::vector<uchar> data;
    if (!text::ReadBytes(stream, data)) {
      sound = false;
      break;
    }
    const ImplementationID impl(id);
    // The block has already been consumed, so skipping it leaves the stream at the next ID.
    if (!boss->GetInstance(impl)) continue;
    // Reading from a stream that holds just this block keeps an implementation that reads too
    // little or too much from shifting the blocks after it.
    auto* implStream = new PMStream(new MemoryXferBytes(std::move(data)), true, PMStream::Direction::kRead);
    boss->Transfer(impl, implStream, false);
    implStream->Release();
  }
  stream->Release();
  if (!sound) return {};
  return attribute;
}

void AttributeBossList::Write(IPMStream* stream) const {
  uint32 count = static_cast<uint32>(entries_.size());
  stream->XferUInt32(count);
  for (const Entry& entry : entries_) {
    uint32 id = entry.attributeClass.Get();
    stream->XferUInt32(id);
    text::WriteBytes(stream, BytesOf(entry));
  }
}

bool AttributeBossList::Read(IPMStream* stream) {
  // Cleared before the first read, so a failure on the count also leaves the list empty.
  entries_.clear();
  uint32 count = 0;
  stream->XferUInt32(count);
  if (!text::Good(stream)) return false;
  // Each attribute takes at least its class and its length; ReadBytes stops at the stream's end,
  // so a damaged count ends at the first short read.
  for (uint32 i = 0; i < count; ++i) {
    uint32 id = 0;
    stream->XferUInt32(id);
    std::vector<uchar> bytes;
    if (!text::Good(stream) || !text::ReadBytes(stream, bytes)) {
      entries_.clear();
      return false;
    }
    // Braced initialisers run left to right, so MakeAttribute reads the bytes before they are
    // moved into the entry. A null object is accepted here; the kept bytes then represent the
    // attribute.
    Entry entry{ClassID(id), MakeAttribute(ClassID(id), bytes), std::move(bytes), true};
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.attributeClass == entry.attributeClass; });
    // A class stored twice would break the one-per-class rule, so it counts as damage.
    if (it != entries_.end()) {
      entries_.clear();
      return false;
    }
    entries_.push_back(std::move(entry));
  }
  return true;
}

}  // namespace hs
