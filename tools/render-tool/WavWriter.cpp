/*
 * Writes a WAV file as a packed 58-byte header followed by raw interleaved 32-bit floats, with
 * every size fixed at open from the announced frame count. open checks the sizes, opens the
 * io::OutputFile and writes the header; write appends frames and refuses any beyond the announced
 * count; finish refuses a short file and commits it. Every failure goes through fail, which keeps
 * the text and discards the output file, so no partial file is kept.
 */
#include "WavWriter.h"

#include <limits>

// The header's integers are written as raw memory, so they come out little-endian only on such a
// machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "WAV data is written in the machine's byte order");

namespace tambrix::render
{
namespace
{
// The header of a float WAV file with a fact chunk: RIFF, fmt (18 bytes), fact and
// the data chunk's header, in the machine's (little-endian) byte order.
struct [[gnu::packed]] WavHeader
{
    char riff[4] = {'R', 'I', 'F', 'F'};
    std::uint32_t riffBytes = 0;
    char waveFmt[8] = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    std::uint32_t fmtBytes = 18;
    std::uint16_t format = 3; // IEEE float
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t frameBytes = 0;
    std::uint16_t bitsPerSample = 32;
    std::uint16_t extensionBytes = 0;
    char fact[4] = {'f', 'a', 'c', 't'};
    std::uint32_t factBytes = 4;
    std::uint32_t frames = 0;
    char data[4] = {'d', 'a', 't', 'a'};
    std::uint32_t dataBytes = 0;
};
// 12 bytes of RIFF and WAVE, 26 of fmt (8 plus 18), 12 of fact and 8 of the data chunk's header:
// 58.
constexpr std::uint32_t headerBytes = sizeof(WavHeader);
static_assert(headerBytes == 58);
} // namespace

std::int64_t WavWriter::maxFrames(int channels)
{
    if (channels < 1)
        return 0;
    // Keeps dataBytes and riffBytes (dataBytes + 50) within 32 bits. For 2 channels: (4294967295 -
    // 58) / 8 = 536870904 frames.
    const std::int64_t maxData = std::numeric_limits<std::uint32_t>::max() - headerBytes;
    return maxData / (4 * static_cast<std::int64_t>(channels));
}

bool WavWriter::fail(const std::string& text)
{
    errorText = text;
    // Discarding on every failure means no partial file outlives a failed write or finish.
    file.discard();
    return false;
}

bool WavWriter::open(const std::string& path, const std::vector<io::Input>& inputs, int channels,
                     int sampleRate, std::int64_t totalFrames)
{
    // Drops any file of an earlier open, so a writer can be opened again.
    file.discard();
    errorText.clear();
    if (channels < 1 || channels > 65535 || sampleRate < 1 || totalFrames < 0 ||
        totalFrames > maxFrames(channels))
        return fail("the WAV format cannot hold " + std::to_string(totalFrames) + " frames of " +
                    std::to_string(channels) + " channels");

    if (!file.open(path, inputs))
        return fail(file.error());

    numChannels = channels;
    framesExpected = totalFrames;
    framesWritten = 0;

    WavHeader h;
    h.channels = static_cast<std::uint16_t>(channels);
    h.frameBytes = static_cast<std::uint16_t>(4 * channels);
    h.sampleRate = static_cast<std::uint32_t>(sampleRate);
    h.byteRate = h.sampleRate * h.frameBytes;
    h.frames = static_cast<std::uint32_t>(totalFrames);
    h.dataBytes = h.frames * h.frameBytes;
    h.riffBytes = headerBytes - 8 + h.dataBytes;
    // An I/O error while writing the header discards the file through fail.
    return file.write(&h, sizeof h) || fail(file.error());
}

bool WavWriter::write(const float* interleaved, std::int64_t numFrames)
{
    // Checked before writing, so nothing past the announced length reaches the file and the
    // header's sizes stay true.
    if (numFrames < 0 || framesWritten + numFrames > framesExpected)
        return fail("more frames than announced");

    static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);
    const auto count = static_cast<std::size_t>(numFrames) * static_cast<std::size_t>(numChannels);
    // Little-endian 32-bit floats: the machine's own layout on every platform we build for.
    if (!file.write(interleaved, count * sizeof(float)))
        return fail(file.error());
    framesWritten += numFrames;
    return true;
}

bool WavWriter::finish()
{
    // A short file would have a header announcing more frames than it holds, so it is refused and
    // discarded.
    if (framesWritten != framesExpected)
        return fail("only " + std::to_string(framesWritten) + " of " + std::to_string(framesExpected) +
                    " frames were written");
    return file.commit() || fail(file.error());
}

} // namespace tambrix::render
