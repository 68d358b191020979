#pragma once
// Test doubles of the annotation tests: a recording drawing back end, a recording layer owner and
// a builder of little-endian golden bytes.

#include "InDesignModel/Interfaces/IVyAnnotDataPersist.h"
#include "commonZi/Annotations/VyDrawContextImplement.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace annot_test {

using Bytes = std::vector<std::uint8_t>;

/** Golden bytes written value by value, little-endian, without the serialiser. */
class ByteBuilder
{
public:
    ByteBuilder& I32(std::int32_t value) { return Raw(&value, 4); }
    ByteBuilder& U32(std::uint32_t value) { return Raw(&value, 4); }
    ByteBuilder& I64(std::int64_t value) { return Raw(&value, 8); }
    ByteBuilder& F64(double value) { return Raw(&value, 8); }
    /** A uint32 byte count, then UTF-16LE units (the texts here stay in the basic plane). */
    ByteBuilder& WStr(const std::wstring& text)
    {
        U32(static_cast<std::uint32_t>(text.size() * 2));
        for (wchar_t c : text) {
            bytes_.push_back(static_cast<std::uint8_t>(c & 0xFF));
            bytes_.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
        }
        return *this;
    }
    ByteBuilder& Append(const Bytes& more)
    {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    const Bytes& Get() const { return bytes_; }

private:
    ByteBuilder& Raw(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
        return *this;
    }

    Bytes bytes_;
};

/** The calls a back end receives, one text each ("FillRect 0 0 10 10"). MeasureText answers a
    fixed width per character and a fixed line height and is not recorded. */
class RecordingBackEnd : public VyDrawContextImplement
{
public:
    explicit RecordingBackEnd(std::vector<std::string>* calls, double charWidth = 6,
                              double lineHeight = 10)
        : calls_(calls), charWidth_(charWidth), lineHeight_(lineHeight)
    {
    }

    void StrokeRect(double l, double t, double r, double b) override { Add("StrokeRect", {l, t, r, b}); }
    void SetColour(double r, double g, double b, double a) override { Add("SetColour", {r, g, b, a}); }
    void SetRGBColour(double r, double g, double b) override { Add("SetRGBColour", {r, g, b}); }
    void SetLineWidth(double width) override { Add("SetLineWidth", {width}); }
    void FillRect(double x, double y, double w, double h) override { Add("FillRect", {x, y, w, h}); }
    void NewPath(int count) override { Add("NewPath", {static_cast<double>(count)}); }
    void MoveTo(double x, double y) override { Add("MoveTo", {x, y}); }
    void CurveTo1(double cx, double cy, double x, double y) override { Add("CurveTo1", {cx, cy, x, y}); }
    void CurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override
    {
        Add("CurveTo", {c1x, c1y, c2x, c2y, x, y});
    }
    void Stroke() override { Add("Stroke", {}); }
    void SetOrigin(double x, double y) override { Add("SetOrigin", {x, y}); }
    void MeasureText(double, const wchar_t* text, double& width, double& height) override
    {
        width = static_cast<double>(std::wcslen(text)) * charWidth_;
        height = lineHeight_;
    }
    void DrawText(double size, const wchar_t* text, double x, double y) override
    {
        std::string narrow;
        for (const wchar_t* c = text; *c != 0; ++c)
            narrow += static_cast<char>(*c);
        Add("DrawText '" + narrow + "'", {size, x, y});
    }

private:
    void Add(const std::string& name, std::initializer_list<double> values)
    {
        std::string line = name;
        char number[32];
        for (double value : values) {
            std::snprintf(number, sizeof number, " %g", value);
            line += number;
        }
        calls_->push_back(line);
    }

    std::vector<std::string>* calls_;
    double charWidth_;
    double lineHeight_;
};

/** A layer owner that counts MarkDirty. */
class RecordingOwner : public IVyAnnotDataPersist
{
public:
    hs::IPMUnknown* QueryInterface(hs::PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    VyAnnotLayer* GetAnnotLayer() override { return nullptr; }
    void MarkDirty() override { ++dirtyCount; }
    void ReadWrite(hs::IPMStream*, hs::ImplementationID) override {}

    int dirtyCount = 0;
};

} // namespace annot_test
