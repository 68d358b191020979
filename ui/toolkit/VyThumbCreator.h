#pragma once
// Makes the small and medium PNG previews that go with an image uploaded to the image store.

#include <string>

/**
    Makes two thumbnails of an image file with the image library: "<stem>_small.png" fitting
    200 x 200 and "<stem>_medium.png" fitting 500 x 500 (the stem is the file name without its last
    extension; smaller images are enlarged), in the Temp folder of the logged-in user's local
    repository. The upload attaches them and calls DeleteThumbnails when done. The destructor does
    not delete the files. The image library must have been initialised (InitializeImageLibrary).
    Main thread; one creator per upload; not copyable.
*/
class VyThumbCreator
{
public:
    VyThumbCreator();
    virtual ~VyThumbCreator();

    VyThumbCreator(const VyThumbCreator&) = delete;
    VyThumbCreator& operator=(const VyThumbCreator&) = delete;

    /** True when both thumbnails were written. A missing source gives false and no log line; an
        image the library cannot read or write gives false and one ERROR line, a small thumbnail
        written before the failure staying recorded; warnings while reading are logged (WARN) and
        the image is used. A failure to test the source or to make the Temp folder raises
        std::filesystem::filesystem_error. */
    bool CreateThumbnails(const std::wstring& sourcePath);

    /** The recorded paths; empty until that thumbnail was written. */
    std::wstring GetSmallThumbPath() const { return smallPath_; }
    std::wstring GetMediumThumbPath() const { return mediumPath_; }

    /** Deletes the recorded files that exist; the paths stay recorded. A failed deletion raises
        std::filesystem::filesystem_error. */
    void DeleteThumbnails();

private:
    std::wstring smallPath_;
    std::wstring mediumPath_;
};
