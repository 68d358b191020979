#pragma once
// A list of text attributes: at most one attribute object per attribute class.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/objects/InterfacePtr.h"

#include <vector>

namespace hs {

class IDataBase;
class IPMStream;

// Text attributes are objects without UID (CreateObject of the attribute class; the value is set
// through the class's value interface). A list holds a reference to each of its attributes and
// keeps them in the order they were first applied. Lists are shared between runs (held as
// std::shared_ptr<const AttributeBossList>): an applied attribute is not changed afterwards.
//
// Two attributes are equal when their class is the same and the bytes their persistent
// implementations write are the same (the host's one serialisation path), whatever their own
// equality tests say. An attribute of a class no loaded module defines is kept as the bytes it
// was read from and written back unchanged.
class AttributeBossList {
public:
  AttributeBossList() = default;

  // Adds the attribute, or replaces the list's attribute of its class. The second argument is
  // accepted as the host takes it. A null attribute or one that is not an object is ignored.
  void ApplyAttribute(const IPMUnknown* attribute, int32 unused = 0);
  // Applies every attribute of the other list (merge: the other list's values win).
  void ApplyAttributes(const AttributeBossList* other);
  // The list's attribute of the class queried for iid, with a reference for the caller; null
  // when absent or lacking iid.
  IPMUnknown* QueryByClassID(ClassID attributeClass, PMIID iid) const;
  bool16 ContainsAttribute(ClassID attributeClass) const;
  // True when the list holds an attribute of the class equal to the given one (see above). The
  // database argument is accepted as the host takes it.
  bool16 ContainsExact(IDataBase* db, const IPMUnknown* attribute, ClassID attributeClass) const;
  void ClearOverride(ClassID attributeClass);
  // Removes every attribute whose class is not kept.
  template <class Keep>
  void RemoveIf(Keep keep) {
    std::erase_if(entries_, [&](const Entry& e) { return !keep(e.attributeClass); });
  }
  int32 CountBosses() const { return static_cast<int32>(entries_.size()); }
  // The class of the attribute at the index (kInvalidClass outside the list).
  ClassID GetClassN(int32 index) const;
  // The attribute at the index queried for iid, with a reference for the caller.
  IPMUnknown* QueryBossN(int32 index, PMIID iid) const;
  bool IsEmpty() const { return entries_.empty(); }

  // Same classes in the same order with equal attributes.
  bool IsEqual(const AttributeBossList& other) const;

  // The stored form: uint32 count, then per attribute its class, uint32 length and the bytes of
  // AttributeBytes. Reading checks every length against the bytes the stream still gives and
  // answers false (the list then empty) on damage.
  void Write(IPMStream* stream) const;
  bool Read(IPMStream* stream);

  // The bytes of an attribute: per persistent implementation its class binds (in binding order),
  // the implementation ID, uint32 length and the bytes its ReadWrite writes.
  static std::vector<uchar> AttributeBytes(const IPMUnknown* attribute);
  // A new attribute of the class set from such bytes; null when the class is unknown or its
  // creation fails.
  static InterfacePtr<IPMUnknown> MakeAttribute(ClassID attributeClass, const std::vector<uchar>& bytes);

private:
  struct Entry {
    ClassID attributeClass;
    InterfacePtr<IPMUnknown> object;
    // The stored bytes: for an attribute whose class could not be made, and as a cache of the
    // bytes of an applied attribute (which is not changed afterwards).
    std::vector<uchar> raw;
    bool rawKnown = false;
  };

  const std::vector<uchar>& BytesOf(const Entry& entry) const;
  const Entry* Find(ClassID attributeClass) const;

  std::vector<Entry> entries_;
};

}  // namespace hs
