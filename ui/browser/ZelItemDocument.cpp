/*
 * Fills a kind 7 item from its server row and ties a preview file on disk to the item's life: the
 * file name that Fill last stored is the one the destructor uses to delete that file.
 */
#include "ui/browser/ZelItemDocument.h"

#include <filesystem>
#include <system_error>

#include "common/VyFileUtils.h"
#include "common/VyUserRepository.h"
#include "session/KelRepositorioLocal.h"
#include "soapH.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemDocument::ZelItemDocument(const SOBase& object) : ZelItem(7)
{
    UpdateFromServerObject(object);
}

ZelItemDocument::~ZelItemDocument()
{
    // Joining an absolute name with operator/ would discard the preview folder, and ".." would
    // climb out of it, so a name that is not plain deletes nothing.
    if (!IsPlainFileName(data_.fileName))
        return;
    try {
        const KelRepositorioLocal repository = UserRepository();
        const std::filesystem::path preview =
            std::filesystem::path(repository.GetPreviewPath()) / data_.fileName;
        std::error_code error;
        if (std::filesystem::is_regular_file(preview, error))
            std::filesystem::remove(preview, error);
    } catch (...) {
        // Destroying an item never fails: a preview file that cannot be checked or deleted stays.
    }
}

void ZelItemDocument::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.version = row.GetInt(6);
    data_.checkedOut = row.GetBool(7);
    data_.fileName = row.GetString(9);
    name_ = row.GetString(5);
    SetAuxData(row.GetArray(8));
}
