#pragma once
// Pictures that come from outside (thumbnails, previews) decoded off the message thread.

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

/**
    The picture in the bytes as an ARGB image, decoded by VyPictureDecoder under `maxPixels`; a null
    image, with `error` saying why, when they cannot be decoded or hold a larger picture (then
    `tooLarge`, when given, is set). With `fitSide` above 0 a JPEG is decoded at the smallest of
    its scales that still covers that side (VyPictureDecoder::ScaleToFit); the decode stops when
    `cancelled` (when given) is set. Any thread.
*/
juce::Image DecodeOutsidePicture(const std::uint8_t* data, std::size_t size, std::uint64_t maxPixels,
                                 std::string& error, bool* tooLarge = nullptr, int fitSide = 0,
                                 const std::atomic<bool>* cancelled = nullptr);

/**
    The picture in the file, decoded as DecodeOutsidePicture does under the client's
    [SETTINGS] MaxPicturePixels; with `maxSide` above 0 a picture larger than that on either side
    is scaled down to fit (its proportions kept; a JPEG decoded at the scale nearest above that
    first). A null image, with `error` saying why, when the file cannot be read, is larger than
    kMaxPictureFileBytes, holds no picture that can be decoded, or `cancelled` was set. Any thread.
*/
juce::Image ReadOutsidePicture(const std::wstring& path, int maxSide, std::string& error,
                               const std::atomic<bool>* cancelled = nullptr);

/** The largest picture file read. */
constexpr std::size_t kMaxPictureFileBytes = std::size_t{256} << 20;

/**
    One picture file being read and decoded (ReadOutsidePicture) by the process-wide picture worker,
    a thread of its own, so that a large or damaged file never holds the message thread. Files are
    taken in the order they were asked for, one at a time. When the picture is ready, `done` runs
    on the message thread with it; when it cannot be had, one WARN line names the file and why and
    `done` gets a null image (the caller shows its placeholder). Nothing runs once the handle has
    been destroyed or cancelled: a file whose handle went before the worker reached it is not read
    at all, and one whose handle goes while it is decoded stops being decoded.

    Handles are made, moved, cancelled and destroyed on the message thread. StopWorker (at the
    plug-in's unload, before the toolkit stops) ends the worker after its current file and drops
    the others; a later load starts it again. Not copyable.
*/
class VyPictureLoad
{
public:
    using Done = std::function<void(const juce::Image& picture)>;

    VyPictureLoad() = default;
    VyPictureLoad(const std::wstring& path, int maxSide, Done done);
    ~VyPictureLoad();

    VyPictureLoad(VyPictureLoad&& other) noexcept;
    VyPictureLoad& operator=(VyPictureLoad&& other) noexcept;
    VyPictureLoad(const VyPictureLoad&) = delete;
    VyPictureLoad& operator=(const VyPictureLoad&) = delete;

    /// Nothing more happens for this file.
    void Cancel();
    /// Whether the file was asked for and `done` has not run yet.
    bool IsPending() const;

    static void StopWorker();

    struct Job;

private:
    std::shared_ptr<Job> job_;
};
