/*
 * Encodes a test tone wholly in memory: libvorbis turns float samples into packets, libogg packs
 * those into pages, and the bytes of each page are appended to one vector. The three header
 * packets go in first, then the sound in pieces of up to 1024 frames, then an empty write that
 * ends the stream. Settings the encoder refuses abort the program.
 */
#pragma once
// Ogg Vorbis files made in code (libvorbisenc), for the tests of the Ogg reader.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Slurp::Test {

// `seconds` of a 440 Hz sine at amplitude 0.5 on every one of `channels`, `rate` Hz, as an
// Ogg Vorbis stream of quality 0.4.
inline std::vector<uint8_t> OggBytes(float seconds, int channels = 1, int rate = 22050) {
    std::vector<uint8_t> out;
    // A page only points into the stream's own buffers, so its bytes are copied before the next
    // libogg call can reuse them.
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    // Flushing after the third header closes the page, because Vorbis requires audio to begin on a
    // fresh one.
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) append(page);

    const int frames = static_cast<int>(std::lround(seconds * static_cast<float>(rate)));
    // `<=` grants one more round with n = 0: 2205 frames go in as 1024, 1024, 157 and 0.
    for (int at = 0; at <= frames;) {
        const int n = std::min(1024, frames - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(at + i) / static_cast<float>(rate));
        }
        vorbis_analysis_wrote(&dsp, n);  // 0: the end of the stream
        // A write may complete no block or several, so all that are ready are drained before more
        // samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) append(page);
            }
        }
        if (n <= 0) break;
        at += n;
    }
    while (ogg_stream_flush(&stream, &page)) append(page);
    // Cleared in the reverse order of setup, since the block and the dsp state refer to what was
    // set up before them.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace Slurp::Test
