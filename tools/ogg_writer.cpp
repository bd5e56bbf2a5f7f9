/*
 * Encodes a mono Sound with libvorbis into an Ogg stream in memory and writes that stream to a
 * file. encodeOgg sets up the encoder and puts the three header packets on pages of their own. It
 * then feeds the samples in blocks of 1024, drains every finished packet into pages, and ends with
 * the end-of-stream mark and a final flush. writeOgg writes the file only when encoding succeeded.
 */
#include "tools/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "tools/file_output.h"

namespace {

constexpr int kSerial = 0x51564E31;   // fixed: a random serial would change the bytes every build

void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}   // namespace

bool encodeOgg(const Sound& sound, double quality, std::string& bytes) {
    bytes.clear();
    vorbis_info vi;
    vorbis_info_init(&vi);
    // A setting the VBR encoder rejects ends the call here; only the info needs freeing, since
    // nothing else is set up yet, and bytes stays empty.
    if (vorbis_encode_init_vbr(&vi, 1, sound.rate, static_cast<float>(quality)) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", "Quorvane");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, kSerial);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) appendPage(bytes, page);

    const size_t block = 1024;
    size_t pos = 0;
    bool done = false;
    while (!done) {
        // pos never passes the sample count, so the subtraction cannot wrap; an empty sound
        // reaches n == 0 on the first pass and sends end of stream at once.
        size_t n = std::min(block, sound.samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);   // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            // Only channel 0 is filled, matching the single channel given to the encoder.
            for (size_t i = 0; i < n; ++i) buffer[0][i] = sound.samples[pos + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // Drains every block the analyser has ready and then every packet the bitrate manager
        // releases, so nothing is left waiting before more samples arrive.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) == 1) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    appendPage(bytes, page);
                    // The end-of-stream page stops the outer loop.
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
        // Once end of stream has been sent and drained, the loop stops even without an eos page;
        // the flush below writes any pages still held.
        if (n == 0) done = true;
    }
    while (ogg_stream_flush(&os, &page) != 0) appendPage(bytes, page);

    // Freed in the reverse order of set-up.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return true;
}

bool writeOgg(const std::string& path, const Sound& sound, double quality) {
    std::string bytes;
    // && skips the file write when encoding fails, so no file is written then.
    return encodeOgg(sound, quality, bytes) && writeFileBytes(path, bytes);
}
