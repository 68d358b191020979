#pragma once
// The catalogue of the host's text and table attribute classes.

#include "host/base/HostIDs.h"
#include "host/base/PMString.h"
#include "host/objects/InterfacePtr.h"

#include <span>

namespace hs {

class IDataBase;

// One attribute class: its value interface and the value an attribute of the class has where
// nothing sets it (the number for numeric, switch, UID and class values; the text for texts;
// list and structured values default to empty or zero).
struct AttrCatalogueEntry {
  uint32 attributeClass;
  uint32 valueIID;
  double number;
  const char* text;
};

// Every catalogued class, ordered as generated (text classes first).
std::span<const AttrCatalogueEntry> GetAttrCatalogue();
// The entry of the class; null for a class the catalogue does not know.
const AttrCatalogueEntry* FindAttrCatalogueEntry(ClassID attributeClass);
// The implementation that answers a value interface; kInvalidImpl for an unknown interface.
ImplementationID GetAttrValueImpl(PMIID valueIID);

// A new attribute of the catalogued class holding its default value; null for an unknown class
// or when its creation fails.
InterfacePtr<IPMUnknown> NewDefaultAttribute(ClassID attributeClass);

// The attribute's value as display text: numbers in decimal, texts as they are, lists entry by
// entry, a UID by the name of the object it names in db (empty for no object). Empty when the
// attribute lacks its class's value interface.
PMString DescribeAttributeValue(const IPMUnknown* attribute, ClassID attributeClass, IDataBase* db);

// Compares the values of two attributes of the same class by the kind of their value interface:
// reals within 1e-8; UIDs are equal when the second names an object that exists in the reference
// database (an object with a name, interface 0x14C), since UIDs are local to a database; every
// other kind by value. False when either lacks the class's value interface.
bool16 AttributeValuesMatch(const IPMUnknown* first, const IPMUnknown* second, ClassID attributeClass,
                            IDataBase* referenceDb);

}  // namespace hs
