/*
 * Turns an image file into two PNG thumbnails with Magick++ and remembers their paths. The source
 * is decoded once and both sizes are scaled from it; DeleteThumbnails later works from the
 * remembered paths.
 */
#include "ui/toolkit/VyThumbCreator.h"

#include "common/VyFileUtils.h"
#include "common/VyLogger.h"
#include "common/VyTextUtils.h"
#include "common/VyUserRepository.h"

#include <Magick++.h>

#include <exception>
#include <filesystem>

namespace
{

// Writes a copy of the image resized to fit the box (proportions kept, enlarged when smaller).
void WriteThumbnail(const Magick::Image& image, unsigned int box, const std::wstring& path)
{
    // Resizing a copy leaves the source image at full detail for the next size.
    Magick::Image thumbnail(image);
    thumbnail.quiet(true);
    // A 1000 x 500 image in a box of 200 becomes 200 x 100.
    thumbnail.resize(Magick::Geometry(box, box));
    thumbnail.write(Utf16ToUtf8(path));
}

} // namespace

VyThumbCreator::VyThumbCreator() = default;

VyThumbCreator::~VyThumbCreator() = default;

bool VyThumbCreator::CreateThumbnails(const std::wstring& sourcePath)
{
    const std::filesystem::path source(sourcePath);
    if (!std::filesystem::exists(source))
        return false;

    const std::filesystem::path folder(UserRepository().GetTempPath());
    // Sources that differ only in folder or extension share these names, so the later one
    // overwrites the earlier thumbnails.
    const std::wstring stem = source.stem().wstring();
    const std::wstring smallPath = (folder / (stem + L"_small.png")).wstring();
    const std::wstring mediumPath = (folder / (stem + L"_medium.png")).wstring();

    try
    {
        Magick::Image image;
        image.resolutionUnits(Magick::PixelsPerInchResolution);
        image.size(Magick::Geometry(300, 300));
        // Magick++ warnings also derive from std::exception; without this inner catch a mere
        // warning would end in the outer handler and fail the call.
        try
        {
            image.read(Utf16ToUtf8(sourcePath));
        }
        catch (const Magick::Warning& warning)
        {
            VyLogger::GetInstance().LogCString(VyLogLevel::kWarn, "{}", warning.what());
        }
        WriteThumbnail(image, 200, smallPath);
        // Recorded before the medium one is tried, so DeleteThumbnails can remove it if that
        // fails.
        smallPath_ = smallPath;
        WriteThumbnail(image, 500, mediumPath);
        mediumPath_ = mediumPath;
        return true;
    }
    catch (const std::exception& error)
    {
        VyLogger::GetInstance().LogCString(VyLogLevel::kError, "{}", error.what());
        return false;
    }
}

void VyThumbCreator::DeleteThumbnails()
{
    for (const std::wstring* path : {&smallPath_, &mediumPath_})
        if (!path->empty())
            DeleteFileIfExists(*path);
}
