#include "picture.h"

#include "backend.h"
#include "crc32.h"
#include "errors.h"
#include "file_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <utility>

namespace components {

namespace {

// The extension without its dot, lower case; empty when the last path element has none.
std::string ExtensionOf(const std::string& fileName)
{
    const auto lastSeparator = fileName.find_last_of("/\\");
    const auto nameStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return {};
    std::string extension = fileName.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::uint32_t BigEndian32(std::span<const unsigned char> bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16
           | std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

// Every chunk up to IEND: length, type, data, CRC. A chunk that claims more than the file holds
// is refused before decoding: a decoder may set aside what it claims (up to 2 GiB for one text
// chunk) before it finds that the file ends.
void CheckChunkLengths(std::span<const unsigned char> data)
{
    for (std::size_t at = 8; at + 8 <= data.size();) {
        const std::uint32_t length = BigEndian32(data.subspan(at, 4));
        const auto typeBytes = data.subspan(at + 4, 4);
        const std::string type(typeBytes.begin(), typeBytes.end());
        if (std::uint64_t{length} + 4 > data.size() - at - 8) {
            // Chunk types are four ASCII letters; anything else is not worth printing.
            const bool named = std::all_of(type.begin(), type.end(),
                                           [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
            throw EInvalidGraphic("the file ends inside its " + (named ? type + " chunk" : std::string("chunk"))
                                  + ", which claims " + std::to_string(length) + " bytes");
        }
        if (type == "IEND")
            return;
        at += 12 + std::size_t{length};
    }
}

struct PictureFormat {
    const char* extension;
    bool (*hasSignature)(std::span<const unsigned char>);
    std::unique_ptr<TGraphic> (*create)();
};

const std::array<PictureFormat, 1> PictureFormats{{
    {"png", &TPortableNetworkGraphic::HasSignature,
     [] { return std::unique_ptr<TGraphic>(new TPortableNetworkGraphic); }},
}};

std::unique_ptr<TGraphic> GraphicForExtension(const std::string& extension)
{
    for (const auto& format : PictureFormats) {
        if (extension == format.extension)
            return format.create();
    }
    throw EInvalidGraphic("Unknown picture extension");
}

std::unique_ptr<TGraphic> GraphicForContent(std::span<const unsigned char> content)
{
    for (const auto& format : PictureFormats) {
        if (format.hasSignature(content))
            return format.create();
    }
    throw EInvalidGraphic("Unknown picture format");
}

} // namespace

bool TPortableNetworkGraphic::HasSignature(std::span<const unsigned char> data)
{
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return data.size() >= signature.size() && std::equal(signature.begin(), signature.end(), data.begin());
}

void TPortableNetworkGraphic::LoadFromBytes(std::span<const unsigned char> data)
{
    // Signature, then the IHDR chunk: length, type, width, height, five one-byte fields, CRC.
    // Anything shorter or different is left to the decoder to refuse.
    constexpr std::size_t sizeEnd = 8 + 4 + 4 + 4 + 4;
    constexpr std::size_t headerEnd = sizeEnd + 5 + 4;
    if (HasSignature(data) && data.size() >= sizeEnd) {
        const std::int64_t width = BigEndian32(data.subspan(16, 4));
        const std::int64_t height = BigEndian32(data.subspan(20, 4));
        if (width > MaxSide || height > MaxSide || width * height > MaxPixels) {
            throw EInvalidGraphic("the image is too large (" + std::to_string(width) + " x "
                                  + std::to_string(height) + " pixels; at most "
                                  + std::to_string(MaxPixels) + " pixels, "
                                  + std::to_string(MaxSide) + " on a side)");
        }
        // The size is trusted only with an intact header; decoders differ in whether they
        // check it themselves.
        if (data.size() >= headerEnd && BigEndian32(data.subspan(8, 4)) == 13
            && Crc32(data.subspan(12, 4 + 13)) != BigEndian32(data.subspan(29, 4)))
            throw EInvalidGraphic("the image header is damaged (its checksum does not match)");
        CheckChunkLengths(data);
    }
    m_bitmap = CurrentBackend().DecodePng(data);
}

void TPicture::LoadFromFile(const std::string& fileName)
{
    const std::string extension = ExtensionOf(fileName);
    const FileContent content = ReadWholeFile(fileName, MaxFileBytes);

    std::unique_ptr<TGraphic> graphic
        = extension.empty() ? GraphicForContent(content.Bytes()) : GraphicForExtension(extension);
    try {
        graphic->LoadFromBytes(content.Bytes());
    } catch (const EInvalidGraphic& error) {
        throw EInvalidGraphic("Cannot load \"" + fileName + "\": " + error.what());
    }
    SetGraphic(std::move(graphic));
}

void TPicture::Clear()
{
    SetGraphic(nullptr);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    // The old graphic lives until the listeners have let go of its pixels.
    const std::unique_ptr<TGraphic> previous = std::exchange(m_graphic, std::move(graphic));
    if (OnChange)
        OnChange();
}

} // namespace components
