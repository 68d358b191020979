// Hand-written members of the attached-file item: its attachment record and the file handle it owns.

#include <cstdio>
#include <cstring>

#include "common/VyTextUtils.h"
#include "soap/detail/ProtocolLists.h"

namespace {

/// Longest option text, in bytes.
constexpr std::size_t kMaxOptionText = 4095;

} // namespace

vys__attachedDataFile::vys__attachedDataFile()
  : file(nullptr), mName(), mSrcFilePath(), mDeleteOnClose(false), mFileType(), mOwnedFile(nullptr)
{
}

vys__attachedDataFile::~vys__attachedDataFile()
{
  delete mOwnedFile;
  if (soap == nullptr)
    delete file;
}

xsd__anyType* vys__attachedDataFile::Clone(struct soap* context) const
{
  vys__attachedDataFile* copy = soap_new_vys__attachedDataFile(context);
  if (copy == nullptr)
    return nullptr;
  try {
    copy->SetName(mName);
    if (file == nullptr)
      return copy;
    if (file->type != nullptr)
      copy->SetType(file->type);
    if (file->__size != 0)
      copy->file->__size = file->__size;
    // Only a handle this item owns is reproduced; a borrowed or stale one is never copied.
    if (mOwnedFile != nullptr) {
      auto* handle = new VyFile(mOwnedFile->GetPath(), mOwnedFile->GetOpenMode(), false);
      copy->SetHandle(handle);
      handle->SetFileType(mOwnedFile->GetFileType());
      copy->mFileType = handle->GetFileType();
    }
    copy->UpdateOptions();
  } catch (...) {
    // The copy is the context's until unlinked: taken back, it is deleted here and nowhere else.
    if (context != nullptr)
      soap_unlink(context, copy);
    delete copy;
    throw;
  }
  return copy;
}

void vys__attachedDataFile::EnsureData()
{
  if (file == nullptr)
    file = soap_new_vys__Data(soap);
}

void vys__attachedDataFile::SetType(const std::string& type)
{
  EnsureData();
  if (file == nullptr)
    return;
  protocol_detail::ReleaseRaw(file->soap, file->type);
  file->type = static_cast<char*>(protocol_detail::AllocateRaw(file->soap, type.size() + 1));
  if (file->type != nullptr)
    std::memcpy(file->type, type.c_str(), type.size() + 1);
}

void vys__attachedDataFile::SetHandle(VyFile* handle)
{
  EnsureData();
  if (handle != mOwnedFile) {
    delete mOwnedFile;
    mOwnedFile = handle;
  }
  if (file != nullptr)
    file->__ptr = reinterpret_cast<unsigned char*>(handle);
}

void vys__attachedDataFile::SetSize(int size)
{
  EnsureData();
  if (file != nullptr)
    file->__size = size;
  UpdateOptions();
}

void vys__attachedDataFile::SetName(const std::wstring& name)
{
  if (&name != &mName)
    mName = name;
  UpdateOptions();
}

void vys__attachedDataFile::UpdateOptions()
{
  EnsureData();
  if (file == nullptr)
    return;
  protocol_detail::ReleaseRaw(file->soap, file->options);
  file->options = nullptr;
  char text[kMaxOptionText + 1];
  if (mName.empty())
    std::snprintf(text, sizeof text, ":%d", file->__size);
  else
    std::snprintf(text, sizeof text, "%s:%d", Utf16ToUtf8Lossy(mName).c_str(), file->__size);
  // The runtime's encoder allocates with the record's context, and on the C heap without one.
  file->options = soap_dime_option(file->soap, 0, text);
}
