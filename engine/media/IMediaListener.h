#pragma once

#include <cstdint>
#include <memory>

namespace kq::media {

class Sound;

// Receives a sound's reports. Reports come on the sound system's own threads, so a listener
// does locked bookkeeping there and hands everything else to the main thread.
class IMediaListener {
public:
    // Report kinds. Values at or below START count as START, values above STOP carry no
    // bookkeeping.
    enum Status : int32_t { START = 0, STOP = 1, PAUSE = 2, RESUME = 3 };

    virtual ~IMediaListener() = default;

    virtual void update(const std::shared_ptr<Sound>& sound, int32_t status) = 0;

protected:
    IMediaListener() = default;
    IMediaListener(const IMediaListener&) = default;
    IMediaListener& operator=(const IMediaListener&) = default;
};

}  // namespace kq::media
