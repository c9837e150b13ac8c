// Writes a short stereo Ogg Vorbis tone (0.3 s, 440 Hz, 44.1 kHz) for the audio tests:
//   g++ -O2 make_test_tone.cpp -o make_test_tone -lvorbisenc -lvorbis -logg
//   ./make_test_tone ../../../assets/sounds/test_tone.ogg
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Writes the three Vorbis header packets, then feeds the sine in blocks of up to 1024 frames until
// the page marked as the last has been written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output.ogg\n", argv[0]);
        return 1;
    }
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;

    const int rate = 44100;
    // Multiplying first keeps the integer result exact: 132300 / 10 is 13230 frames.
    const int frames = rate * 3 / 10;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, rate, 0.1f) != 0) return 1;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number keeps it the same from run to run.
    ogg_stream_init(&os, 20261216);

    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page og;
    // Flushing forces the headers out, so that the audio starts on a new page as Vorbis requires.
    while (ogg_stream_flush(&os, &og) != 0) {
        std::fwrite(og.header, 1, og.header_len, out);
        std::fwrite(og.body, 1, og.body_len, out);
    }

    const int block = 1024;
    int written = 0;
    bool eos = false;
    while (!eos) {
        // Twelve full blocks cover 12288 frames and the thirteenth takes the remaining 942; after
        // that n is 0.
        const int n = written < frames ? std::min(block, frames - written) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) {
                // The phase counts from the start of the tone, so there is no click between
                // blocks.
                const float v = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * float(written + i) / rate);
                buffer[0][i] = v;
                buffer[1][i] = v;
            }
            written += n;
        }
        // A count of 0 tells the encoder that the input has ended; without it no last page would
        // come and the loop would not finish.
        vorbis_analysis_wrote(&vd, n);
        ogg_packet op;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    std::fwrite(og.header, 1, og.header_len, out);
                    std::fwrite(og.body, 1, og.body_len, out);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }

    // The vorbis_info goes last, because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::fclose(out);
    return 0;
}
