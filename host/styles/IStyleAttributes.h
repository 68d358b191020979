#pragma once
// The text attributes a style sets itself.

#include "host/objects/IPMUnknown.h"
#include "host/styles/StyleIDs.h"

#include <cstdint>
#include <memory>

namespace hs {

class AttributeBossList;

// On a style object (interface 0x21B): its own attribute list, one value per attribute class.
// The values along the based-on chain are merged by the composed styles, not here.
class IStyleAttributes : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ISTYLEATTRIBUTES;

  // A new attribute object of the class, queried for iid, with a reference for the caller; null
  // when the style does not set the attribute or its object lacks iid. The integer attributes
  // answer IID_ITEXTATTRINT with an IIntData.
  virtual IPMUnknown* QueryByClassID(ClassID attribute, PMIID iid) const = 0;
  // Sets (or replaces) the style's value of an integer attribute; for fixtures.
  virtual void SetIntAttribute(ClassID attribute, int32 value) = 0;
  // The style's own attributes (never null).
  virtual std::shared_ptr<const AttributeBossList> GetAttributes() const = 0;
  // Adds the attribute, or replaces the style's attribute of its class.
  virtual void ApplyAttribute(const IPMUnknown* attribute) = 0;
  virtual void SetAttributes(const AttributeBossList& attributes) = 0;

  // Grows whenever any style's attributes change in this process, so that composed styles made
  // earlier can be told stale.
  static uint64_t GetGeneration();
  static void BumpGeneration();
};

}  // namespace hs
