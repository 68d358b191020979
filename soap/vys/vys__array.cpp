// Hand-written members of the value array: typed access by index, structure and deep copy.

#include <climits>
#include <filesystem>
#include <system_error>

#include "common/VyFileUtils.h"
#include "soap/detail/ProtocolLists.h"

namespace {

/// The item at i when it is of class T (by generated type id), else null.
template <class T>
T* ItemOfKind(const vys__array& array, int i, long typeId)
{
  xsd__anyType* item = array.GetItem(i);
  // The type id must match exactly, which is what makes the static_cast valid. An out-of-range
  // index needs no check here, since GetItem returns null for it.
  if (item == nullptr || item->soap_type() != typeId)
    return nullptr;
  return static_cast<T*>(item);
}

/// The value item of class T at i, made anew (in the array's context, else on the heap) when the
/// slot holds no item of that class; null when i is out of range.
template <class T>
T* WritableItem(vys__array& array, int i, long typeId, T* (*create)(struct soap*, int))
{
  if (i < 0 || i >= array.__sizeitem)
    return nullptr;
  xsd__anyType** slot = array.GetItemSlot(i);
  // An item of the right class is kept and overwritten in place, so pointers to it stay valid.
  if (*slot != nullptr && (*slot)->soap_type() == typeId)
    return static_cast<T*>(*slot);
  // The new item is made before the old one is deleted, so a failed allocation leaves the slot as
  // it was. The -1 asks for a single object rather than an array.
  T* fresh = create(array.soap, -1);
  if (fresh == nullptr)
    return nullptr;
  vys__array::DeleteItem(*slot);
  *slot = fresh;
  return fresh;
}

/// Stores `replacement` in slot i after deleting the item there; the caller checked the range.
void ReplaceSlot(vys__array& array, int i, xsd__anyType* replacement)
{
  xsd__anyType** slot = array.GetItemSlot(i);
  vys__array::DeleteItem(*slot);
  *slot = replacement;
}

/// What follows the last '/' or '\\' (the whole text without one).
std::wstring PlainFileName(const std::wstring& name)
{
  // Either separator counts, whichever comes last: in a/b\c.txt that is the backslash at index 3,
  // so substr(4) gives c.txt. A name that ends in a separator gives an empty text.
  const std::size_t separator = name.find_last_of(L"/\\");
  return separator == std::wstring::npos ? name : name.substr(separator + 1);
}

/// Size of the file on disk: 0 without a file or when nothing exists at its path.
int AttachmentSize(const VyFile* file)
{
  if (file == nullptr)
    return 0;
  const std::filesystem::path path = ToFileSystemPath(file->GetPath());
  if (!PathExists(path))
    return 0;
  const std::uint64_t size = file->GetSize();
  // The attachment's size field is an int, so a file of 3221225472 bytes is refused with an
  // exception instead of being stored as a wrong number.
  if (size > static_cast<std::uint64_t>(INT_MAX))
    throw std::filesystem::filesystem_error("file_size", path,
                                            std::make_error_code(std::errc::file_too_large));
  return static_cast<int>(size);
}

} // namespace

vys__array::vys__array() : __sizeitem(0), item(nullptr) {}

vys__array::vys__array(int n)
  : __sizeitem(n),
    item(static_cast<xsd__anyType**>(protocol_detail::AllocateRaw(nullptr, sizeof(xsd__anyType*) * n)))
{
  // Without a list the count must be 0, or loops over the slots would read through a null pointer.
  if (item == nullptr)
    __sizeitem = 0;
}

vys__array::~vys__array()
{
  // Items and list in a context are freed by that context; deleting them here as well would free
  // them twice.
  if (soap != nullptr)
    return;
  for (int k = 0; k < __sizeitem && item != nullptr; ++k)
    DeleteItem(item[k]);
  protocol_detail::ReleaseRaw(nullptr, item);
}

// Does no range check; callers test i against __sizeitem first. The returned address goes stale
// with the next Resize, which moves the slots to a new list.
xsd__anyType** vys__array::GetItemSlot(int i) const { return item + i; }

// Makes a deep copy: each item clones itself into the target context, so nested arrays are copied
// recursively and null slots stay null.
xsd__anyType* vys__array::Clone(struct soap* context) const
{
  vys__array* copy = nullptr;
  if (context != nullptr) {
    copy = soap_new_vys__array(context);
    if (copy == nullptr)
      return nullptr;
    copy->Resize(__sizeitem);
  } else {
    copy = new vys__array(__sizeitem);
  }
  // The loop runs over the copy's count, not the source's, because a failed list allocation leaves
  // the copy with 0 slots.
  for (int k = 0; k < copy->__sizeitem; ++k) {
    const xsd__anyType* source = *GetItemSlot(k);
    *copy->GetItemSlot(k) = source != nullptr ? source->Clone(context) : nullptr;
  }
  return copy;
}

// Moves the item pointers to a new list without cloning the items. Going from 3 to 5 slots keeps
// items 0 to 2 and sets slots 3 and 4 to null; going from 3 to 1 deletes items 1 and 2. A negative
// size counts as 0.
void vys__array::Resize(int n)
{
  if (n < 0)
    n = 0;
  auto** resized = static_cast<xsd__anyType**>(protocol_detail::AllocateRaw(soap, sizeof(xsd__anyType*) * n));
  // Nothing has changed yet, so on failure the array stays whole. Append and AppendInt notice this
  // by comparing __sizeitem with the size they asked for. For n = 0 a null list is acceptable.
  if (n > 0 && resized == nullptr)
    return;
  if (item != nullptr) {
    for (int k = 0; k < __sizeitem; ++k) {
      if (k < n)
        resized[k] = item[k];
      else
        DeleteItem(item[k]);
    }
    protocol_detail::ReleaseRaw(soap, item);
  }
  const int kept = item != nullptr ? __sizeitem : 0;
  for (int k = kept; k < n; ++k)
    resized[k] = nullptr;
  item = resized;
  __sizeitem = n;
}

// Adds one slot at the end; a null entry gives a null slot.
void vys__array::Append(xsd__anyType* entry)
{
  xsd__anyType* stored = nullptr;
  if (entry != nullptr)
    stored = (soap != nullptr && entry->soap == soap) ? entry : entry->Clone(soap);
  const int old = __sizeitem;
  Resize(old + 1);
  if (__sizeitem == old + 1) {
    *GetItemSlot(old) = stored;
    return;
  }
  // The array did not grow. Only a clone made here is deleted; the caller's own entry must
  // survive.
  if (stored != entry)
    DeleteItem(stored);
}

// Puts a placeholder item into each null slot and leaves filled slots alone.
void vys__array::FillEmpty()
{
  for (int k = 0; k < __sizeitem; ++k) {
    xsd__anyType** slot = GetItemSlot(k);
    if (*slot == nullptr)
      *slot = soap_new_vys__empty(soap);
  }
}

void vys__array::DeleteItem(xsd__anyType* entry)
{
  if (entry == nullptr)
    return;
  // An item must be released the way it was made: through its own context if it has one, else with
  // delete. The item's context decides, not the array's.
  if (entry->soap != nullptr)
    soap_delete(entry->soap, entry);
  else
    delete entry;
}

// Like the other typed getters, gives a default (here 0) when the index is out of range, the slot
// is null or the item is of another class; no conversion is tried, so a stored 0 looks the same.
int vys__array::GetInt(int i) const
{
  const auto* found = ItemOfKind<xsd__int_>(*this, i, SOAP_TYPE_xsd__int_);
  return found != nullptr ? found->__item : 0;
}

bool vys__array::GetBool(int i) const
{
  const auto* found = ItemOfKind<xsd__boolean_>(*this, i, SOAP_TYPE_xsd__boolean_);
  return found != nullptr && found->__item;
}

std::wstring vys__array::GetString(int i) const
{
  const auto* found = ItemOfKind<xsd__string_>(*this, i, SOAP_TYPE_xsd__string_);
  return found != nullptr ? found->__item : std::wstring();
}

std::string vys__array::GetCString(int i) const
{
  const auto* found = ItemOfKind<xsd__cstring_>(*this, i, SOAP_TYPE_xsd__cstring_);
  return found != nullptr ? found->__item : std::string();
}

std::string vys__array::GetDate(int i) const
{
  const auto* found = ItemOfKind<xsd__date_>(*this, i, SOAP_TYPE_xsd__date_);
  return found != nullptr ? found->__item : std::string();
}

std::string vys__array::GetDateTime(int i) const
{
  const auto* found = ItemOfKind<xsd__dateTime_>(*this, i, SOAP_TYPE_xsd__dateTime_);
  return found != nullptr ? found->__item : std::string();
}

double vys__array::GetDouble(int i) const
{
  const auto* found = ItemOfKind<xsd__double_>(*this, i, SOAP_TYPE_xsd__double_);
  return found != nullptr ? found->__item : 0.0;
}

// Returns the item's own buffer, not a copy, so the caller must not free it or use it after the
// item is changed or deleted. On a miss the result is null and length is 0.
unsigned char* vys__array::GetBase64(int i, int& length) const
{
  length = 0;
  const auto* found = ItemOfKind<xsd__base64Binary_>(*this, i, SOAP_TYPE_xsd__base64Binary_);
  if (found == nullptr)
    return nullptr;
  length = found->GetSize();
  return found->GetData();
}

// The item stays the array's; replacing the slot or shrinking the array deletes it.
vys__attachedDataFile* vys__array::GetAttachedFile(int i) const
{
  return ItemOfKind<vys__attachedDataFile>(*this, i, SOAP_TYPE_vys__attachedDataFile);
}

std::wstring vys__array::GetAttachedFileName(int i) const
{
  const vys__attachedDataFile* found = GetAttachedFile(i);
  return found != nullptr ? found->mName : std::wstring();
}

vys__array* vys__array::GetArray(int i) const
{
  return ItemOfKind<vys__array>(*this, i, SOAP_TYPE_vys__array);
}

xsd__anyType* vys__array::GetItem(int i) const
{
  // This check covers the typed getters too, since they all reach their item through here.
  if (i < 0 || i >= __sizeitem || item == nullptr)
    return nullptr;
  return *GetItemSlot(i);
}

// Like the setters below, ignores an index out of range and replaces an item of another class; the
// array never grows here.
void vys__array::SetInt(int i, int value)
{
  if (auto* target = WritableItem(*this, i, SOAP_TYPE_xsd__int_, soap_new_xsd__int_))
    target->__item = value;
}

void vys__array::SetBool(int i, bool value)
{
  if (auto* target = WritableItem(*this, i, SOAP_TYPE_xsd__boolean_, soap_new_xsd__boolean_))
    target->__item = value;
}

void vys__array::SetString(int i, const std::wstring& value)
{
  auto* target = WritableItem(*this, i, SOAP_TYPE_xsd__string_, soap_new_xsd__string_);
  if (target != nullptr && &target->__item != &value)
    target->__item = value;
}

void vys__array::SetCString(int i, const std::string& value)
{
  auto* target = WritableItem(*this, i, SOAP_TYPE_xsd__cstring_, soap_new_xsd__cstring_);
  if (target != nullptr && &target->__item != &value)
    target->__item = value;
}

void vys__array::SetDate(int i, const std::string& value)
{
  auto* target = WritableItem(*this, i, SOAP_TYPE_xsd__date_, soap_new_xsd__date_);
  if (target != nullptr && &target->__item != &value)
    target->__item = value;
}

void vys__array::SetDouble(int i, double value)
{
  if (auto* target = WritableItem(*this, i, SOAP_TYPE_xsd__double_, soap_new_xsd__double_))
    target->__item = value;
}

void vys__array::SetFloat(int i, float value)
{
  if (auto* target = WritableItem(*this, i, SOAP_TYPE_xsd__float_, soap_new_xsd__float_))
    target->__item = value;
}

void vys__array::SetBase64(int i, const unsigned char* data, int length)
{
  auto* target = WritableItem(*this, i, SOAP_TYPE_xsd__base64Binary_, soap_new_xsd__base64Binary_);
  // Passing the item's own buffer changes nothing, not even the length; SetData would release that
  // buffer before copying from it.
  if (target != nullptr && target->GetData() != data)
    target->SetData(data, length);
}

void vys__array::SetArray(int i, vys__array* array)
{
  // Setting the array already in the slot must stop here, as ReplaceSlot would delete it before
  // storing it again.
  if (i < 0 || i >= __sizeitem || array == *GetItemSlot(i))
    return;
  xsd__anyType* stored = nullptr;
  // Follows the same rule as Append: an array of this context is taken over, any other is cloned
  // and stays the caller's.
  if (array != nullptr)
    stored = (soap != nullptr && array->soap == soap) ? array : array->Clone(soap);
  ReplaceSlot(*this, i, stored);
}

void vys__array::SetItem(int i, const xsd__anyType* value)
{
  if (i < 0 || i >= __sizeitem || value == *GetItemSlot(i))
    return;
  ReplaceSlot(*this, i, value != nullptr ? value->Clone(nullptr) : nullptr);
}

// Any item of another class in the slot is deleted and replaced by a new empty array; null means a
// bad index or a failed allocation.
vys__array* vys__array::GetOrCreateArray(int i)
{
  if (i < 0 || i >= __sizeitem)
    return nullptr;
  if (vys__array* nested = GetArray(i))
    return nested;
  vys__array* fresh = soap_new_vys__array(soap);
  if (fresh != nullptr)
    ReplaceSlot(*this, i, fresh);
  return fresh;
}

// Appends to the array nested in slot i, creating it when needed. With 2 items nested there, last
// is 2, the nested array grows to 3 slots and the value lands in slot 2.
void vys__array::AppendInt(int i, int value)
{
  vys__array* nested = GetOrCreateArray(i);
  if (nested == nullptr)
    return;
  const int last = nested->__sizeitem;
  nested->Resize(last + 1);
  if (nested->__sizeitem != last + 1)
    return;
  // If this item cannot be made, the nested array keeps its new slot as null.
  xsd__int_* entry = soap_new_xsd__int_(nested->soap);
  if (entry != nullptr)
    entry->__item = value;
  *nested->GetItemSlot(last) = entry;
}

// Takes ownership of file in every outcome it handles: the handle ends up owned by the stored item
// or is deleted with the unused one.
void vys__array::SetAttachedFile(int i, VyFile* file, const std::string& type, const std::wstring& name)
{
  vys__attachedDataFile* attached = soap_new_vys__attachedDataFile(soap);
  if (attached == nullptr) {
    delete file;
    return;
  }
  attached->SetHandle(file);
  try {
    attached->SetType(type);
    // The given name wins; the file's path is used only when the name is empty and there is a
    // file. Either is cut down to its last part.
    attached->SetName(PlainFileName(!name.empty() || file == nullptr ? name : file->GetPath()));
    attached->SetSize(AttachmentSize(file));
    if (file != nullptr)
      attached->mFileType = file->GetFileType();
  } catch (...) {
    // The item already owns the handle, so deleting the item also deletes the file object; a
    // separate delete would free it twice.
    DeleteItem(attached);
    throw;
  }
  if (i < 0 || i >= __sizeitem) {
    DeleteItem(attached);
    return;
  }
  ReplaceSlot(*this, i, attached);
}
