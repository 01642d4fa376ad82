# cmake -DDIR=build/web -P web/page.cmake: writes DIR/files.json, the page's own files with their
# sizes in bytes, which the loading bar counts against and the service worker keeps.
file(GLOB names RELATIVE "${DIR}" "${DIR}/*")
list(SORT names)
set(entries "")
foreach(name ${names})
  # Pictures other than the icons (a screenshot left there) are no part of the page.
  if(IS_DIRECTORY "${DIR}/${name}" OR name STREQUAL "files.json" OR name MATCHES "\\.log$"
     OR (name MATCHES "\\.png$" AND NOT name MATCHES "^icon-"))
    continue()
  endif()
  file(SIZE "${DIR}/${name}" size)
  list(APPEND entries "  \"${name}\": ${size}")
endforeach()
list(JOIN entries ",\n" body)
file(WRITE "${DIR}/files.json.tmp" "{\n${body}\n}\n")
file(RENAME "${DIR}/files.json.tmp" "${DIR}/files.json")
