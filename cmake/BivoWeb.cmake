# The browser build (emcmake cmake ... -DBIVO_WEB_DEPS=build/web-deps/prefixes.cmake), made by
# `bash scripts/web`. The C libraries come from build/web-deps (compiled there from Debian's source
# packages); the header-only ones (fmt, nlohmann-json, CLI11) are Debian's own headers. This file
# gives them the same target names the desktop build finds, so the source folders do not know
# which build they are in.

if(NOT BIVO_WEB_DEPS OR NOT EXISTS "${BIVO_WEB_DEPS}")
  message(FATAL_ERROR "The web build needs -DBIVO_WEB_DEPS=<build/web-deps/prefixes.cmake>: run bash scripts/web")
endif()
include("${BIVO_WEB_DEPS}")

set(BIVO_WEB_OUTPUT_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is put together")

# Debian's header-only libraries, seen through a folder of their own: the rest of /usr/include is
# the desktop's C library and must stay out of sight of the browser build.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir fmt nlohmann CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run bash scripts/install-deps")
  endif()
  if(NOT EXISTS "${host_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(bivo_web_find_library var name)
  # Looked up anew each time: a library rebuilt at a new version lives in a new folder.
  unset(${var} CACHE)
  find_library(${var} ${name} PATHS ${BIVO_WEB_DEP_PREFIXES} PATH_SUFFIXES lib NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endfunction()

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${host_headers}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${host_headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${host_headers}")
# The page has one thread; HTTP is the browser's fetch (src/platform/web).
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(CURL::libcurl INTERFACE IMPORTED)

# Each library's include folder and its SDL2 folder: SDL2_image's header asks for "SDL.h", which
# must be found here before the compiler's own old SDL headers.
set(dep_includes "")
foreach(prefix ${BIVO_WEB_DEP_PREFIXES})
  list(APPEND dep_includes "${prefix}/include")
  if(EXISTS "${prefix}/include/SDL2")
    list(APPEND dep_includes "${prefix}/include/SDL2")
  endif()
endforeach()

bivo_web_find_library(BIVO_WEB_SQLITE sqlite3)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE ${dep_includes})
target_link_libraries(SQLite::SQLite3 INTERFACE "${BIVO_WEB_SQLITE}")

bivo_web_find_library(BIVO_WEB_SDL2 SDL2)
bivo_web_find_library(BIVO_WEB_SDL2_IMAGE SDL2_image)
bivo_web_find_library(BIVO_WEB_SDL2_TTF SDL2_ttf)
bivo_web_find_library(BIVO_WEB_SDL2_MIXER SDL2_mixer)
bivo_web_find_library(BIVO_WEB_FREETYPE freetype)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${dep_includes})
target_link_libraries(PkgConfig::SDL2 INTERFACE "${BIVO_WEB_SDL2_IMAGE}" "${BIVO_WEB_SDL2_TTF}"
  "${BIVO_WEB_FREETYPE}" "${BIVO_WEB_SDL2_MIXER}" "${BIVO_WEB_SDL2}")

# The game throws and catches exceptions (damaged saves, bad board lines): keep them working.
add_compile_options(-fexceptions)
# Its libc++ has coroutines only as <experimental/coroutine> (src/platform/core/coroutine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/web/web_libc_compat.h")
# Timed sequences hand over from one coroutine to the next with tail calls (every current browser
# has them).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# EM_ASM blocks name their arguments $0, $1, ...
add_compile_options(-Wno-dollar-in-identifier-extension)

# The sources only the desktop has; src/platform/web gives the browser's own.
set(BIVO_DESKTOP_ONLY_SOURCES
  "${CMAKE_SOURCE_DIR}/src/platform/net/http_get.cpp"
  "${CMAKE_SOURCE_DIR}/src/platform/sdl/sdl_backend_create.cpp"
  "${CMAKE_SOURCE_DIR}/src/platform/core/background_runner_thread.cpp")

# bivo_web_page(): after the game's targets exist, turns bivo-tents into the page's module and
# gathers the page in BIVO_WEB_OUTPUT_DIR (target bivo-web).
function(bivo_web_page)
  set(fonts /usr/share/fonts/truetype/dejavu)
  # Linked inside the build folder and copied to the page: the linker writes the data file's name
  # as it was given into bivo-tents.js, and a name relative to the build folder is the same on
  # every machine.
  set(module_dir "${CMAKE_BINARY_DIR}/page")
  set_target_properties(bivo-tents PROPERTIES
    OUTPUT_NAME bivo-tents SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${module_dir}")
  target_link_libraries(bivo-tents PRIVATE bivo_platform_web)
  target_link_options(bivo-tents PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ENV,addRunDependency,removeRunDependency,callMain]
    -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
    -sMODULARIZE=0 -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    # SDL's own JavaScript calls these two helpers of the runtime.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/platform/web/web_runtime_helpers.json"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/web_pre.js")
  set_property(TARGET bivo-tents APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/platform/web/web_pre.js")
  # The worker module beside the page: the background jobs (making boards) run in it, on a thread
  # of the browser's own, so the page keeps drawing. A plain web worker needs no cross-origin
  # isolation, unlike a threaded build, so the page stays servable from any static host.
  add_executable(bivo-worker "${CMAKE_SOURCE_DIR}/src/platform/web/worker/web_job_worker.cpp"
    "${CMAKE_SOURCE_DIR}/src/app/web/board_worker_jobs.cpp")
  target_link_libraries(bivo-worker PRIVATE bivo_solver)
  set_target_properties(bivo-worker PROPERTIES
    OUTPUT_NAME bivo-worker SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${BIVO_WEB_OUTPUT_DIR}")
  target_link_options(bivo-worker PRIVATE
    -sBUILD_AS_WORKER=1 -sEXPORTED_FUNCTIONS=[_bivo_run_background_job,_malloc,_free]
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=worker)
  # The browser tests' probe of the game's board maker, in a folder of its own beside the page
  # (build/web-probe, with a copy of the worker module): no part of the page.
  set(probe_dir "${BIVO_WEB_OUTPUT_DIR}-probe")
  add_executable(bivo-maker-probe "${CMAKE_SOURCE_DIR}/tests/web/probe/board_maker_probe.cpp")
  target_link_libraries(bivo-maker-probe PRIVATE bivo_solver bivo_platform_web)
  set_target_properties(bivo-maker-probe PROPERTIES
    OUTPUT_NAME bivo-maker-probe SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${probe_dir}")
  target_link_options(bivo-maker-probe PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXIT_RUNTIME=0 -sEXPORTED_FUNCTIONS=[_main,_malloc,_free])
  add_custom_command(TARGET bivo-maker-probe POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/tests/web/probe/probe.html"
      "${BIVO_WEB_OUTPUT_DIR}/bivo-worker.js" "${BIVO_WEB_OUTPUT_DIR}/bivo-worker.wasm" "${probe_dir}/"
    VERBATIM)
  add_dependencies(bivo-maker-probe bivo-worker)
  file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
  # Not the server, the page-list script or the web libraries' recorded configure answers.
  list(FILTER page_files EXCLUDE REGEX "(serve\\.mjs|page\\.cmake|configure-checks)$")
  file(GLOB_RECURSE resource_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/*")
  # The installed app's icons: the game's icon as PNGs, made by bivo-svgpng built for this
  # machine (scripts/web builds it and names it here), plain and maskable (the picture inside the
  # part every home-screen shape keeps, on the icon's own green).
  if(NOT BIVO_SVGPNG OR NOT EXISTS "${BIVO_SVGPNG}")
    message(FATAL_ERROR "The web build needs -DBIVO_SVGPNG=<a bivo-svgpng for this machine>: run bash scripts/web")
  endif()
  set(icon_svg "${CMAKE_SOURCE_DIR}/resources/icons/bivo-tents.svg")
  set(icon_background "#228749")
  set(icon_pngs "")
  foreach(size 192 512)
    set(plain "${BIVO_WEB_OUTPUT_DIR}/icon-${size}.png")
    set(maskable "${BIVO_WEB_OUTPUT_DIR}/icon-maskable-${size}.png")
    add_custom_command(OUTPUT "${plain}" "${maskable}"
      COMMAND "${BIVO_SVGPNG}" "${icon_svg}" "${plain}" ${size}
      COMMAND "${BIVO_SVGPNG}" "${icon_svg}" "${maskable}" ${size} --maskable "${icon_background}"
      DEPENDS "${icon_svg}" "${BIVO_SVGPNG}"
      COMMENT "Web icons ${size} x ${size}" VERBATIM)
    list(APPEND icon_pngs "${plain}" "${maskable}")
  endforeach()
  set(stamp "${CMAKE_BINARY_DIR}/web-page.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${BIVO_WEB_OUTPUT_DIR}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} "${BIVO_WEB_OUTPUT_DIR}/"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
      "${module_dir}/bivo-tents.wasm" "${module_dir}/bivo-tents.data" "${BIVO_WEB_OUTPUT_DIR}/"
    COMMAND ${CMAKE_COMMAND} -DIN=${module_dir}/bivo-tents.js -DDATA=${module_dir}/bivo-tents.data
      -DOUT=${BIVO_WEB_OUTPUT_DIR}/bivo-tents.js -P "${CMAKE_SOURCE_DIR}/cmake/BivoWebLoader.cmake"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
      "${icon_svg}" "${BIVO_WEB_OUTPUT_DIR}/icon.svg"
    # The notices of everything the page bundles, with their licences (LICENSE, packaging/).
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
      "${CMAKE_SOURCE_DIR}/packaging/copyright" "${BIVO_WEB_OUTPUT_DIR}/notices.txt"
    COMMAND ${CMAKE_COMMAND} -DDIR=${BIVO_WEB_OUTPUT_DIR} -P "${CMAKE_SOURCE_DIR}/web/page.cmake"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${page_files} bivo-tents bivo-worker ${resource_files} ${icon_pngs}
      "${CMAKE_SOURCE_DIR}/packaging/copyright" "${CMAKE_SOURCE_DIR}/cmake/BivoWebLoader.cmake"
    COMMENT "Putting the page together in ${BIVO_WEB_OUTPUT_DIR}")
  add_custom_target(bivo-web ALL DEPENDS "${stamp}")
  add_dependencies(bivo-web bivo-maker-probe)
endfunction()
