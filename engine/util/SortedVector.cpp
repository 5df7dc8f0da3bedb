#include "engine/util/SortedVector.h"

namespace kq::util {

// The sorted list of any objects is compiled once here.
template class SortedVector<core::Object>;

}  // namespace kq::util
