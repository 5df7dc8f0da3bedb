/*
 * Builds descriptions of audio formats and turns them into readable text. toString assembles its
 * line from encodingName and the numeric fields, writing "unknown ..." for negative ones, and the
 * line classes put that text into their error messages.
 */
#include "desktop/media/AudioFormat.h"

#include "engine/util/Numbers.h"

namespace kq::desktop::media {

AudioFormat AudioFormat::signedPCM(float rate, int32_t bits, int32_t channels) {
    AudioFormat f;
    f.encoding = Encoding::PCM_SIGNED;
    f.sampleRate = rate;
    f.sampleSizeInBits = bits;
    f.channels = channels;
    // The sample size is rounded up to whole bytes: 24-bit stereo gives 2 * (31 / 8) = 6 bytes per
    // frame. Without a positive size and channel count it stays -1.
    f.frameSize = bits > 0 && channels > 0 ? channels * ((bits + 7) / 8) : -1;
    f.frameRate = rate;
    f.bigEndian = false;
    return f;
}

std::string AudioFormat::encodingName(Encoding encoding) {
    switch (encoding) {
        case Encoding::PCM_SIGNED: return "PCM_SIGNED";
        case Encoding::PCM_UNSIGNED: return "PCM_UNSIGNED";
        case Encoding::PCM_FLOAT: return "PCM_FLOAT";
        case Encoding::VORBIS: return "VORBISENC";
    }
    return "unknown";
}

std::string AudioFormat::toString() const {
    std::string text = encodingName(encoding) + " ";
    text += sampleRate < 0 ? std::string("unknown sample rate") : util::Numbers::floatToText(sampleRate) + " Hz";
    text += ", ";
    text += sampleSizeInBits < 0 ? std::string("unknown bits per sample") : std::to_string(sampleSizeInBits) + " bit";
    text += ", ";
    if (channels == 1) {
        text += "mono";
    } else if (channels == 2) {
        text += "stereo";
    } else {
        text += channels < 0 ? std::string("unknown number of channels") : std::to_string(channels) + " channels";
    }
    text += ", ";
    text += frameSize < 0 ? std::string("unknown frame size") : std::to_string(frameSize) + " bytes/frame";
    // A one-byte sample has no byte order, so the order is named only for larger or unknown sizes.
    if (sampleSizeInBits > 8 || sampleSizeInBits < 0) text += bigEndian ? ", big-endian" : ", little-endian";
    return text;
}

}  // namespace kq::desktop::media
