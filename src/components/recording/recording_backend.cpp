/*
 * Plays the part of a GUI toolkit in memory, and its methods count themselves as they are called.
 * CreateBackend publishes the backend it makes through TheRecorder, so Recorder() may be called
 * only after it. New peers belong to the caller, while the backend and the form keep raw pointers
 * to them for inspection. FakePng builds input for DecodePng, and the two agree on the header
 * offsets and on BrokenMarker.
 */
#include "recording_backend.h"

#include "components/crc32.h"
#include "components/errors.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace testing_support {

namespace {
// Does not own the backend: the pointer is good only while the caller of CreateBackend keeps its
// result, and a later CreateBackend replaces it.
RecordingBackend* TheRecorder = nullptr;

const std::string BrokenMarker = "BROKEN";
} // namespace

RecordingBackend& Recorder()
{
    return *TheRecorder;
}

std::unique_ptr<FormPeer> RecordingBackend::CreateForm(EventSink& sink)
{
    CountCall();
    auto peer = std::make_unique<RecordingFormPeer>(sink);
    // Points at the newest form only, and only while the caller keeps that peer alive.
    lastForm = peer.get();
    return peer;
}

DialogAnswer RecordingBackend::ShowErrorDialog(const std::string& caption, const std::string& text)
{
    CountCall();
    // Recorded before duringDialog runs, so that the hook already finds this dialog in the list.
    dialogs.push_back({caption, text});
    // The hook is emptied before it is called, so it runs once, and a dialog opened from inside it
    // does not run it again.
    if (duringDialog)
        std::exchange(duringDialog, nullptr)();
    if (answers.empty())
        return DialogAnswer::Ok;
    const DialogAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

Bitmap RecordingBackend::DecodePng(std::span<const unsigned char> data)
{
    CountCall();
    ++decodeCalls;
    // Width and height end at byte 23, so the size test must come before readBigEndian indexes the
    // data.
    if (data.size() < 24 || std::search(data.begin(), data.end(), BrokenMarker.begin(), BrokenMarker.end()) != data.end())
        throw EInvalidGraphic("recorded decoder rejects the data");
    auto readBigEndian = [&](std::size_t at) {
        return static_cast<int>(data[at] << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3]);
    };
    Bitmap bitmap;
    bitmap.width = readBigEndian(16);
    bitmap.height = readBigEndian(20);
    auto pixels = std::make_shared<std::vector<std::uint32_t>>(static_cast<std::size_t>(bitmap.width) * bitmap.height,
                                                               0xFF336699);
    bitmap.stride = bitmap.width;
    // The pixels lie inside the vector that storage shares, so they last as long as storage is
    // held.
    bitmap.pixels = pixels->data();
    bitmap.storage = pixels;
    return bitmap;
}

std::unique_ptr<MemoPeer> RecordingFormPeer::CreateMemo()
{
    CountCall();
    auto peer = std::make_unique<RecordingMemoPeer>();
    memo = peer.get();
    return peer;
}

std::unique_ptr<LabelPeer> RecordingFormPeer::CreateLabel()
{
    CountCall();
    auto peer = std::make_unique<RecordingLabelPeer>();
    // Labels gather in creation order, whereas memo and image remember just the latest one.
    labels.push_back(peer.get());
    return peer;
}

std::unique_ptr<ImagePeer> RecordingFormPeer::CreateImage()
{
    CountCall();
    auto peer = std::make_unique<RecordingImagePeer>();
    image = peer.get();
    return peer;
}

std::vector<unsigned char> FakePng(int width, int height, bool valid)
{
    // Eight signature bytes, the chunk length 13 and the chunk type put the width at offset 16 and
    // the height at 20, where DecodePng reads them.
    std::vector<unsigned char> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    auto put32 = [&bytes](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(value >> shift & 0xFF));
    };
    put32(static_cast<std::uint32_t>(width));
    put32(static_cast<std::uint32_t>(height));
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, not interlaced
    // The checksum covers the chunk's type and its 13 data bytes, not its length, and is computed
    // before put32 makes the vector grow.
    put32(components::Crc32(std::span(bytes).subspan(12, 4 + 13)));
    if (!valid)
        bytes.insert(bytes.end(), BrokenMarker.begin(), BrokenMarker.end());
    return bytes;
}

} // namespace testing_support

namespace components {

std::unique_ptr<Backend> CreateBackend(int&, char**)
{
    auto backend = std::make_unique<testing_support::RecordingBackend>();
    testing_support::TheRecorder = backend.get();
    return backend;
}

} // namespace components
