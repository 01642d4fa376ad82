# cmake -DDIR=build/web -P web/page.cmake: writes DIR/files.json, the build's manifest: every file
# of the page (any folder depth) with its size in bytes and its SHA-256, and the build's name, a
# digest of that list. The loading bar counts against the sizes; the page and the service worker
# ask for files by their hash, and the worker keeps one whole build under its name.
get_filename_component(DIR "${DIR}" ABSOLUTE)
file(GLOB_RECURSE names RELATIVE "${DIR}" "${DIR}/*")
if(NOT names)
  message(FATAL_ERROR "${DIR} holds no page")
endif()
list(SORT names)
set(entries "")
foreach(name ${names})
  # Pictures other than the icons (a screenshot left there) are no part of the page.
  if(name STREQUAL "files.json" OR name MATCHES "\\.(log|tmp)$"
     OR (name MATCHES "\\.png$" AND NOT name MATCHES "^icon-"))
    continue()
  endif()
  file(SIZE "${DIR}/${name}" size)
  file(SHA256 "${DIR}/${name}" hash)
  list(APPEND entries "    \"${name}\": { \"size\": ${size}, \"sha256\": \"${hash}\" }")
endforeach()
list(JOIN entries ",\n" body)
string(SHA256 build "${body}")
string(SUBSTRING "${build}" 0 16 build)
file(WRITE "${DIR}/files.json.tmp" "{\n  \"build\": \"${build}\",\n  \"files\": {\n${body}\n  }\n}\n")
file(RENAME "${DIR}/files.json.tmp" "${DIR}/files.json")
