#include "engine/util/Vector.h"

namespace kq::util {

namespace detail {

void throwIndexOutOfRange(const char* what, int32_t index, std::size_t size) {
    throw core::IndexOutOfBoundsException(std::string(what) + ": index " + std::to_string(index) + ", size " +
                                          std::to_string(size));
}

}  // namespace detail

// The list of any objects is compiled once here.
template class Vector<core::Object>;

}  // namespace kq::util
