/*
 * Turns a rendered stereo buffer into a compressed file held in memory. Encode picks a format this
 * libsndfile supports, interleaves the two channels and hands them to libsndfile, which calls back
 * into the small functions below to store its output. Those callbacks share one MemoryFile, passed
 * as the user pointer. Its bytes are complete only once the encoder has been closed, so they are
 * taken after that.
 */
#include "tools/songtools/AudioEncoder.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cstring>
#include <sndfile.h>

namespace {

// An in-memory file for libsndfile's virtual I/O.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    // Seek may put this beyond the end of bytes; Read and Write both allow for that.
    sf_count_t position = 0;
};

sf_count_t Length(void *user) { return static_cast<sf_count_t>(static_cast<MemoryFile *>(user)->bytes.size()); }

// A target before the start is refused with -1 and the position stays as it was. A target past the
// end is accepted and does not grow the file.
sf_count_t Seek(sf_count_t offset, int whence, void *user) {
    MemoryFile *m = static_cast<MemoryFile *>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->position : Length(user);
    if (base + offset < 0)
        return -1;
    m->position = base + offset;
    return m->position;
}

sf_count_t Read(void *out, sf_count_t count, void *user) {
    MemoryFile *m = static_cast<MemoryFile *>(user);
    // Clamped to zero because the position may lie past the end, which would otherwise give a
    // negative count.
    const sf_count_t available = std::max<sf_count_t>(0, Length(user) - m->position);
    const sf_count_t n = std::min(count, available);
    if (n > 0)
        std::memcpy(out, m->bytes.data() + m->position, static_cast<size_t>(n));
    m->position += n;
    return n;
}

// Overwrites what is there and grows the file only as needed: with 10 bytes, position 8 and count
// 4, the end is 12, so two bytes are replaced and two added. After a seek past the end, resize
// fills the gap with zeros.
sf_count_t Write(const void *in, sf_count_t count, void *user) {
    MemoryFile *m = static_cast<MemoryFile *>(user);
    const size_t end = static_cast<size_t>(m->position + count);
    if (end > m->bytes.size())
        m->bytes.resize(end);
    std::memcpy(m->bytes.data() + m->position, in, static_cast<size_t>(count));
    m->position += count;
    return count;
}

sf_count_t Tell(void *user) { return static_cast<MemoryFile *>(user)->position; }

} // namespace

hr::Result<AudioEncoder::Encoded> AudioEncoder::Encode(const StereoBuffer &audio) {
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    Encoded out;
    if (!sf_format_check(&info)) {
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        if (!sf_format_check(&info))
            return hr::MakeError("AudioEncoder::Encode: this libsndfile writes neither MP3 nor Ogg Vorbis");
        hr::Log::Warning("AudioEncoder::Encode: this libsndfile cannot write MP3; writing Ogg Vorbis instead "
                         "(the game reads it all the same)");
        out.format = Format::OggVorbis;
    }

    MemoryFile file;
    // The order is fixed by libsndfile's struct: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SNDFILE *sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    // With no handle to ask, a null argument fetches the error of the failed open.
    if (!sf)
        return hr::MakeError("AudioEncoder::Encode: cannot start the encoder: {}", sf_strerror(nullptr));
    std::vector<float> interleaved(audio.Frames() * 2);
    for (size_t i = 0; i < audio.Frames(); ++i) {
        // Left and right alternate, so frame 3 lands at indices 6 and 7.
        interleaved[2 * i] = audio.left[i];
        interleaved[2 * i + 1] = audio.right[i];
    }
    const sf_count_t frames = static_cast<sf_count_t>(audio.Frames());
    const sf_count_t written = sf_writef_float(sf, interleaved.data(), frames);
    // The text is fetched before sf_close, because the handle is gone afterwards.
    std::string error = written == frames ? std::string() : sf_strerror(sf);
    // Closing runs even after a short write, to free the handle, and it also flushes the encoder's
    // last data. The first error is the one kept.
    if (sf_close(sf) != 0 && error.empty())
        error = "closing the encoder failed";
    if (!error.empty())
        return hr::MakeError("AudioEncoder::Encode: {}", error);
    out.bytes = std::move(file.bytes);
    return out;
}
