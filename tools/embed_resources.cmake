# Turns every file below a folder into a C++ source that holds the files' bytes and a table of
# their names, so the resources travel inside the executable.
#
#   cmake -DRESOURCE_DIR=<folder> -DOUTPUT=<file.cpp> -P embed_resources.cmake
#
# Member names are the paths relative to RESOURCE_DIR with "/" separators. Files with the same
# bytes share one array.
cmake_minimum_required(VERSION 3.25)

if(NOT RESOURCE_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "embed_resources: RESOURCE_DIR and OUTPUT are required")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${RESOURCE_DIR}" "${RESOURCE_DIR}/*")
list(SORT files)

set(arrays "")
set(table "")
set(count 0)
set(hashes "")
# One line of the array: 40 bytes as 80 hexadecimal digits.
string(REPEAT "[0-9a-f]" 80 line)
foreach(name IN LISTS files)
  # Names go into string literals as they are: keep them to plain printable text.
  if(NOT name MATCHES "^[A-Za-z0-9._/ +-]+$")
    message(FATAL_ERROR "embed_resources: unsupported file name '${name}'")
  endif()
  set(path "${RESOURCE_DIR}/${name}")
  file(SIZE "${path}" size)
  file(SHA256 "${path}" hash)
  list(FIND hashes "${hash}" shared)
  if(shared EQUAL -1)
    list(LENGTH hashes index)
    list(APPEND hashes "${hash}")
    file(READ "${path}" hex HEX)
    # 40 bytes per line; every byte becomes a \xHH escape. Each escape is followed by a
    # backslash or a quote, so no escape can swallow the next character.
    string(REGEX REPLACE "(${line})"
           "\\1\"\n    \"" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" hex "${hex}")
    string(APPEND arrays "// ${name}\nalignas(16) const char data${index}[] =\n    \"${hex}\";\n\n")
    set(array "data${index}")
  else()
    set(array "data${shared}")
  endif()
  string(APPEND table "    {\"${name}\", ${array}, ${size}u},\n")
  math(EXPR count "${count} + 1")
endforeach()

set(text "// Generated from the resources folder by tools/embed_resources.cmake; do not edit.
#include <cstddef>
#include <span>

#include \"desktop/engine/ResourceArchive.h\"

namespace kq::desktop::engine {

namespace {

${arrays}// Every member, sorted by name, and one empty entry so the table is never empty.
const ResourceArchive::Entry entries[] = {
${table}    {nullptr, nullptr, 0u},
};

}  // namespace

std::span<const ResourceArchive::Entry> ResourceArchive::packagedEntries() {
    return {entries, ${count}u};
}

}  // namespace kq::desktop::engine
")

file(WRITE "${OUTPUT}" "${text}")
