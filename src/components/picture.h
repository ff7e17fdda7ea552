// Pictures: a TGraphic holds one decoded image of a known format, a TPicture holds the current
// graphic of a control and loads new ones from files.
#pragma once

#include "backend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace components {

class TGraphic {
public:
    virtual ~TGraphic() = default;
    int Width() const { return m_bitmap.width; }
    int Height() const { return m_bitmap.height; }
    // The decoded picture as the backend keeps it, for its image peers.
    const Bitmap& Decoded() const { return m_bitmap; }

    // Decodes a whole file's content. Throws EInvalidGraphic, leaving this graphic unchanged.
    virtual void LoadFromBytes(std::span<const unsigned char> data) = 0;

protected:
    Bitmap m_bitmap;
};

class TPortableNetworkGraphic : public TGraphic {
public:
    // Checked against the header before anything is decoded, so that a small file that
    // claims a huge image is refused without a large allocation.
    static constexpr std::int64_t MaxSide = 16384;
    static constexpr std::int64_t MaxPixels = 32 * 1024 * 1024;

    static bool HasSignature(std::span<const unsigned char> data);
    void LoadFromBytes(std::span<const unsigned char> data) override;
};

class TPicture {
public:
    // No picture file is anywhere near this; larger files are refused before they are read.
    static constexpr std::int64_t MaxFileBytes = 64 * 1024 * 1024;

    // Replaces the graphic with one decoded from the file, whose name is resolved against
    // the current directory. On any failure the old graphic stays and the error is thrown:
    // EFOpenError when the file cannot be opened, EInvalidGraphic for an unknown format or
    // undecodable content. The file is closed on every path.
    void LoadFromFile(const std::string& fileName);
    // Drops the graphic; the picture is then empty.
    void Clear();

    const TGraphic* Graphic() const { return m_graphic.get(); }
    bool IsEmpty() const { return !m_graphic; }
    int Width() const { return m_graphic ? m_graphic->Width() : 0; }
    int Height() const { return m_graphic ? m_graphic->Height() : 0; }

    // Called after every change of the graphic.
    std::function<void()> OnChange;

private:
    void SetGraphic(std::unique_ptr<TGraphic> graphic);

    std::unique_ptr<TGraphic> m_graphic;
};

} // namespace components
