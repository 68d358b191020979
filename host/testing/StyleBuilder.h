#pragma once
// The fixture builder's formatting steps: styles in groups, attributes and font families.

#include "host/base/HostIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/testing/DocBuilder.h"

#include <string>

namespace hs {

// Adds paragraph and character styles (in groups, with based-on chains and linked styles) and
// font families to a document built by a DocBuilder, outside commands. Text runs get styles and
// overrides through TextBuilder (ApplyStyle, ApplyAttribute).
class StyleBuilder {
public:
  explicit StyleBuilder(DocBuilder& document) : document_(document) {}

  // A group or style under the parent group (kInvalidUID: the top level) of the paragraph or the
  // character hierarchy; a style may be based on another.
  UID AddGroup(bool character, UID parent, const std::string& name);
  UID AddStyle(bool character, UID parent, const std::string& name, UID basedOn = kInvalidUID);
  void LinkStyle(UID style, UID linked);
  void SetDefaultParagraphStyle(UID style);
  // Adds the attribute to the style's own attributes.
  void SetAttribute(UID style, const IPMUnknown* attribute);
  // The UID of the font family of the name in the document's font group list (added).
  UID FontFamily(const std::string& name);

  // A new attribute of the class holding the value under the value interface I; null when its
  // creation fails.
  template <class I>
  static InterfacePtr<IPMUnknown> Attribute(uint32 attributeClass, const typename I::ValueType& value) {
    InterfacePtr<I> made(static_cast<I*>(CreateObject(ClassID(attributeClass), I::kDefaultIID)));
    if (!made) return {};
    made->Set(value);
    return InterfacePtr<IPMUnknown>(made.forget());
  }

private:
  DocBuilder& document_;
};

}  // namespace hs
