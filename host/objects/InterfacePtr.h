#pragma once
// The holder of one counted interface reference.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"

#include <utility>

namespace hs {

// Asks for T's own default interface ID (T::kDefaultIID).
struct UseDefaultIID {};

// The instance of iid on the UID object, with one reference added; null when the reference is
// null, the UID is unknown or the object lacks the interface.
IPMUnknown* InstantiateInterface(const UIDRef& ref, PMIID iid);

// Holds one reference to a T and releases it when it goes. Constructed from a T* it adopts a
// reference the caller already owns (the result of a Query... or Create... call); constructed
// from an object and an IID it queries. Copies add a reference.
template <class T>
class InterfacePtr {
public:
  InterfacePtr() = default;
  explicit InterfacePtr(T* adopted) : p_(adopted) {}
  InterfacePtr(const IPMUnknown* object, PMIID iid) : p_(Cast(object ? object->QueryInterface(iid) : nullptr)) {}
  InterfacePtr(const IPMUnknown* object, UseDefaultIID) : InterfacePtr(object, T::kDefaultIID) {}
  InterfacePtr(const UIDRef& ref, PMIID iid) : p_(Cast(InstantiateInterface(ref, iid))) {}
  InterfacePtr(const UIDRef& ref, UseDefaultIID) : InterfacePtr(ref, T::kDefaultIID) {}
  InterfacePtr(IDataBase* db, UID uid, PMIID iid) : InterfacePtr(UIDRef(db, uid), iid) {}

  InterfacePtr(const InterfacePtr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  InterfacePtr(InterfacePtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  InterfacePtr& operator=(InterfacePtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~InterfacePtr() {
    if (p_) p_->Release();
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  operator T*() const { return p_; }  // NOLINT: the host's holders convert implicitly
  explicit operator bool() const { return p_ != nullptr; }
  // Releases the reference held and adopts the given one.
  void reset(T* adopted = nullptr) { InterfacePtr(adopted).swap(*this); }
  // Gives up the reference without releasing it.
  T* forget() { return std::exchange(p_, nullptr); }
  void swap(InterfacePtr& other) noexcept { std::swap(p_, other.p_); }

private:
  static T* Cast(IPMUnknown* unknown) { return static_cast<T*>(unknown); }

  T* p_ = nullptr;
};

}  // namespace hs
