// Attached-file items: names, DIME options, copies and the single owner of each file handle.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "TestTemporaryHome.h"
#include "common/VyFileUtils.h"
#include "common/VyTextUtils.h"
#include "soap/SoapWire.h"

namespace {

using soap_test::WireContext;

/// The option text of a record, checked to be one DIME option of type 0 with a big-endian length.
std::string OptionText(const vys__Data* record)
{
  // The marker has no colon, so it can't be mistaken for the text of a real option, which has the
  // form name:size.
  if (record == nullptr || record->options == nullptr)
    return "<none>";
  // Read as unsigned, because a length byte of 0x80 or more would turn negative where char is
  // signed and spoil the sum below.
  const auto* bytes = reinterpret_cast<const unsigned char*>(record->options);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 0);
  // The high byte comes first: 0x0F and 0xFF give 15 * 256 + 255 = 4095. The text is then taken by
  // this length, not up to a terminator.
  const std::size_t length = (std::size_t{bytes[2]} << 8) | bytes[3];
  return std::string(record->options + 4, length);
}

/// A VyFile that counts its destructions.
class CountedFile : public VyFile {
 public:
  // The counter is held by reference, so it has to be declared before the items that own the file
  // and outlive them.
  CountedFile(const std::wstring& path, int& deletions) : VyFile(path, 0x21, false), deletions_(deletions) {}
  ~CountedFile() override { ++deletions_; }

 private:
  int& deletions_;
};

class AttachedFileTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The file has 1234 bytes, the size that the option texts below end with.
    path_ = folder_.Path() / "data" / "pages" / "p1.indd";
    TestTemporaryHome::WriteFile(path_, std::string(1234, 'x'));
  }

  std::wstring Path() const { return ToWidePath(path_); }

  TestTemporaryHome folder_;
  std::filesystem::path path_;
};

TEST_F(AttachedFileTest, SetAttachedFileNamesTheItemAfterTheFileAndWritesNameAndSizeAsOption)
{
  vys__array array;
  array.Resize(2);
  // Fills the slot first, so that the next call has to replace an existing value and not just fill
  // an empty slot.
  array.SetInt(0, 1);
  array.SetAttachedFile(0, new VyFile(Path(), 0x21, false), "LibraryFile", L"");
  vys__attachedDataFile* item = array.GetAttachedFile(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->mName, L"p1.indd");
  ASSERT_NE(item->file, nullptr);
  EXPECT_EQ(item->file->__size, 1234);
  EXPECT_STREQ(item->file->type, "LibraryFile");
  // The data pointer of the record carries the file handle itself, not the bytes of the file,
  // hence the cast.
  EXPECT_EQ(reinterpret_cast<VyFile*>(item->file->__ptr)->GetPath(), Path());
  // Seven characters of name, the colon and four digits make 12, the value of the last length byte
  // in head.
  const std::string expected = "p1.indd:1234";
  const unsigned char head[] = {0, 0, 0, static_cast<unsigned char>(expected.size())};
  EXPECT_EQ(std::memcmp(item->file->options, head, 4), 0);
  // Unlike OptionText, this reads up to the zero byte, so it also requires the text to be
  // terminated.
  EXPECT_EQ(std::string(item->file->options + 4), expected);
}

TEST_F(AttachedFileTest, NamesAreReducedToTheirLastComponentAndMissingFilesHaveSizeZero)
{
  struct Row {
    std::wstring path;
    std::wstring name;
    const char* option;
  };
  // The name and the size come from different places: in the first row the name is cut from the
  // given text at either kind of slash, while 1234 is the size of the file at the path. An empty
  // name falls back to the path, and a path ending in a slash leaves no name at all.
  const Row rows[] = {
      {Path(), L"a/b\\c.indd", "c.indd:1234"},
      {Path(), L"plain.indd", "plain.indd:1234"},
      {L"C:\\data\\pages\\p1.indd", L"", "p1.indd:0"},
      {ToWidePath(folder_.Path() / "missing.indd"), L"", "missing.indd:0"},
      {ToWidePath(folder_.Path() / "gone") + L"/", L"", ":0"},
  };
  for (const Row& row : rows) {
    vys__array array;
    array.Resize(1);
    array.SetAttachedFile(0, new VyFile(row.path, 0x21, false), "BinariesFile", row.name);
    vys__attachedDataFile* item = array.GetAttachedFile(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(OptionText(item->file), row.option);
    // The expected name is the part of the option before the colon, so ":0" stands for an empty
    // name.
    EXPECT_EQ(Utf16ToUtf8(item->mName), std::string(row.option).substr(0, std::string(row.option).find(':')));
  }
}

TEST_F(AttachedFileTest, AFileWhoseSizeCannotBeReadRaisesAndLeavesTheSlotAsItWas)
{
  int deletions = 0;
  vys__array array;
  array.Resize(1);
  array.SetInt(0, 5);
  // The path is the test folder itself: it exists, but its size can't be read as that of a file. A
  // missing file, by contrast, counts as size 0 and raises nothing.
  EXPECT_THROW(array.SetAttachedFile(0, new CountedFile(ToWidePath(folder_.Path()), deletions), "BinariesFile", L""),
               std::filesystem::filesystem_error);
  EXPECT_EQ(array.GetInt(0), 5);
  EXPECT_EQ(deletions, 1) << "the handle given away is released";
}

TEST_F(AttachedFileTest, OptionTextIsCutAt4095BytesAndWithoutNameIsColonSize)
{
  vys__attachedDataFile item;
  item.SetSize(77);
  EXPECT_EQ(OptionText(item.file), ":77");
  // The name and ":77" would need 5003 bytes, so the text has to be cut.
  item.SetName(std::wstring(5000, L'n'));
  EXPECT_EQ(OptionText(item.file).size(), 4095u);
}

TEST_F(AttachedFileTest, CloneKeepsNameTypeAndSizeWithAHandleOfItsOwn)
{
  // Counts over both passes of the loop, which is why the check at the end expects 1 and then 2.
  int deletions = 0;
  for (bool inContext : {false, true}) {
    WireContext wire;
    struct soap* context = inContext ? wire.get() : nullptr;
    {
      auto* source = soap_new_vys__attachedDataFile(context);
      source->SetType("EIEditorDoc");
      source->SetHandle(new CountedFile(Path(), deletions));
      source->SetSize(1234);
      source->SetName(L"p1.indd");
      // These three fields get values other than their defaults so that the checks below can show
      // that a clone doesn't take them over.
      source->mSrcFilePath = L"/somewhere";
      source->mDeleteOnClose = true;
      source->mFileType = "indd";

      std::unique_ptr<xsd__anyType> firstOwner(source->Clone(nullptr));
      auto* first = static_cast<vys__attachedDataFile*>(firstOwner.get());
      // Cloned from the first copy, so a handle has to survive a copy of a copy, and placed in the
      // context where there is one.
      auto* second = static_cast<vys__attachedDataFile*>(first->Clone(context));
      for (vys__attachedDataFile* copy : {first, second}) {
        EXPECT_EQ(copy->mName, L"p1.indd");
        EXPECT_STREQ(copy->file->type, "EIEditorDoc");
        EXPECT_EQ(copy->file->__size, 1234);
        EXPECT_EQ(OptionText(copy->file), "p1.indd:1234");
        EXPECT_EQ(copy->mSrcFilePath, L"");
        EXPECT_FALSE(copy->mDeleteOnClose);
        EXPECT_EQ(copy->mFileType, "");
        auto* handle = reinterpret_cast<VyFile*>(copy->file->__ptr);
        ASSERT_NE(handle, nullptr);
        EXPECT_NE(handle, reinterpret_cast<VyFile*>(source->file->__ptr));
        EXPECT_EQ(handle, copy->mOwnedFile);
        EXPECT_EQ(handle->GetPath(), Path());
        EXPECT_EQ(handle->GetOpenMode(), 0x21);
        EXPECT_FALSE(handle->IsOpen());
      }
      EXPECT_NE(first->file->__ptr, second->file->__ptr);
      // Without a context the test owns both items and deletes them here. With one, soap_destroy
      // releases them, and a delete here would free them twice.
      if (!inContext) {
        delete second;
        delete source;
      }
    }
    // A context item deletes its handle too when the context releases it.
    soap_destroy(wire.get());
    // The clones' handles aren't CountedFile objects, so the counter sees the source's handle
    // alone.
    EXPECT_EQ(deletions, inContext ? 2 : 1) << "the source's handle is deleted once, with the source";
  }
}

TEST_F(AttachedFileTest, NamesThatAreNoValidTextCopyWithReplacementCharacters)
{
  const std::wstring lone(1, static_cast<wchar_t>(0xD800));
  // One past 0x10FFFF, the last Unicode code point, so it has no valid encoding either.
  const std::wstring beyond(1, static_cast<wchar_t>(0x110000));
  for (const std::wstring& bad : {lone, beyond}) {
    WireContext wire;
    vys__attachedDataFile source;
    source.SetSize(3);
    source.SetName(L"a" + bad + L"b.pdf");
    // The literal is split after \xBD because the b that follows is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(OptionText(source.file), "a\xEF\xBF\xBD" "b.pdf:3");
    for (struct soap* context : {static_cast<struct soap*>(nullptr), wire.get()}) {
      std::unique_ptr<xsd__anyType> owner;
      xsd__anyType* copy = nullptr;
      ASSERT_NO_THROW(copy = source.Clone(context));
      // A copy made in the context is released by soap_destroy, so the smart pointer takes just
      // the one made without it.
      if (context == nullptr)
        owner.reset(copy);
      EXPECT_EQ(OptionText(static_cast<vys__attachedDataFile*>(copy)->file), "a\xEF\xBF\xBD" "b.pdf:3");
    }
    soap_destroy(wire.get());
  }
}

TEST_F(AttachedFileTest, AHandleIsOwnedByOneItemOnlyAndACopyOfAReceivedRecordGetsNone)
{
  int deletions = 0;
  auto* handle = new CountedFile(Path(), deletions);
  vys__attachedDataFile item;
  item.SetHandle(handle);
  // A setter that deleted the old handle before comparing would leave the item with a dangling
  // pointer here.
  item.SetHandle(handle);
  EXPECT_EQ(deletions, 0) << "storing the same handle again keeps it";
  item.SetHandle(new CountedFile(Path(), deletions));
  EXPECT_EQ(deletions, 1) << "a replaced handle is deleted";

  // A record read from the wire still points at the receive side's handle, which is gone: it is
  // never copied into a clone nor deleted with the item.
  WireContext wire;
  auto* received = soap_new_vys__attachedDataFile(wire.get());
  received->file = soap_new_vys__Data(wire.get());
  // Points at an int, not at a file, and bypasses SetHandle, so the item doesn't own it; using or
  // deleting it as a handle would be undefined behaviour.
  received->file->__ptr = reinterpret_cast<unsigned char*>(&deletions);
  received->SetName(L"r.indd");
  std::unique_ptr<xsd__anyType> copy(received->Clone(nullptr));
  EXPECT_EQ(static_cast<vys__attachedDataFile*>(copy.get())->file->__ptr, nullptr);
}

TEST_F(AttachedFileTest, AnUnsentRequestWithAFileParameterReleasesTheFile)
{
  int deletions = 0;
  {
    // The request is built but not sent. Its end has to release the parameter array, the item in
    // slot 1 and the file in turn.
    auto request = std::make_unique<vys__CRequest>();
    request->mParams = new vys__array;
    request->mParams->Resize(2);
    request->mParams->SetAttachedFile(1, new CountedFile(Path(), deletions), "LibraryFile", L"");
    request->SetClientVersion("6.1.16");
  }
  EXPECT_EQ(deletions, 1);

  // The file is owned from the call on, also when the slot is out of range.
  vys__array array;
  // This array was not resized, so slot 3 doesn't exist. The array is still alive at the next
  // check, so the file must have been deleted by the call itself.
  array.SetAttachedFile(3, new CountedFile(Path(), deletions), "LibraryFile", L"");
  EXPECT_EQ(deletions, 2);
}

TEST_F(AttachedFileTest, ContextItemsKeepTheirRecordAndTextsInTheContext)
{
  WireContext wire;
  vys__array* array = soap_new_vys__array(wire.get());
  array->Resize(1);
  array->SetAttachedFile(0, new VyFile(Path(), 0x21, false), "DocumentStyles", L"");
  vys__attachedDataFile* item = array->GetAttachedFile(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->soap, wire.get());
  EXPECT_EQ(item->file->soap, wire.get());
  // Replacing the type must leave the option text alone, which the last check confirms.
  item->SetType("LibraryFile");
  EXPECT_STREQ(item->file->type, "LibraryFile");
  EXPECT_EQ(OptionText(item->file), "p1.indd:1234");
}

} // namespace
