// A document item deletes its preview file when destroyed, and only a plain name in Preview.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/VyUserRepository.h"
#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "tests/TestTemporaryHome.h"
#include "ui/browser/ZelItem.h"

namespace item_document_test {

namespace fs = std::filesystem;

void MakeAndDropDocument(const std::wstring& fileName)
{
    const auto row = SimServerRow::ServerObject(7, 12).Text(9, fileName).ToArray();
    ZelItem* item = ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(row.get()), false);
    ASSERT_NE(item, nullptr);
    item->Release();
}

TEST(ZelItemDocument, DestroyingDeletesOnlyAPlainlyNamedPreviewFile)
{
    TestTemporaryHome home;
    home.UseAsHome();
    const fs::path preview = UserRepository().GetPreviewPath();
    const fs::path root = preview.parent_path();

    TestTemporaryHome::WriteFile(preview / "doc.pdf", "preview");
    MakeAndDropDocument(L"doc.pdf");
    EXPECT_FALSE(fs::exists(preview / "doc.pdf"));

    // Nothing there: nothing happens, and the folder stays.
    MakeAndDropDocument(L"missing.pdf");
    EXPECT_TRUE(fs::is_directory(preview));

    // Names that leave the folder delete nothing.
    TestTemporaryHome::WriteFile(root / "x", "sentinel");
    TestTemporaryHome::WriteFile(preview / "a" / "b", "nested");
    TestTemporaryHome::WriteFile(home.Path() / "x", "outside");
    for (const std::wstring& name : {std::wstring(L"../x"), (home.Path() / "x").wstring(), std::wstring(L"a/b"), std::wstring(L"a\\b"),
                                    std::wstring(L".."), std::wstring(L"")})
        MakeAndDropDocument(name);
    EXPECT_EQ(TestTemporaryHome::ReadFile(root / "x"), "sentinel");
    EXPECT_EQ(TestTemporaryHome::ReadFile(preview / "a" / "b"), "nested");
    EXPECT_EQ(TestTemporaryHome::ReadFile(home.Path() / "x"), "outside");

    // A folder under the name is not a file to delete.
    fs::create_directories(preview / "folder.pdf");
    MakeAndDropDocument(L"folder.pdf");
    EXPECT_TRUE(fs::is_directory(preview / "folder.pdf"));
}

} // namespace item_document_test
