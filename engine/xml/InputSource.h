#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

namespace kq::xml {

// One opened data file as the XML reader takes it: the bytes, their count when known, and
// the path it was found under (for log lines). The reader owns the stream and closes it
// when the file is read; an opened resource of a resource scope converts to this.
struct InputSource {
    std::unique_ptr<std::istream> stream;
    int64_t size = -1;  // bytes; 0 or less when unknown
    std::string path;
};

}  // namespace kq::xml
