# The web build (emscripten): the libraries come from the wasm prefix that `tools/web prefix`
# builds, as imported targets of the same names the native build finds, so the modules, globs and
# links above stay one list for both.
if(NOT SORTIE_WEB_PREFIX)
  if(DEFINED ENV{SORTIE_WEB_PREFIX})
    set(SORTIE_WEB_PREFIX $ENV{SORTIE_WEB_PREFIX})
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(SORTIE_WEB_PREFIX $ENV{XDG_CACHE_HOME}/sortie/web-prefix)
  else()
    set(SORTIE_WEB_PREFIX $ENV{HOME}/.cache/sortie/web-prefix)
  endif()
endif()
set(SORTIE_WEB_PREFIX ${SORTIE_WEB_PREFIX} CACHE PATH "the wasm library prefix (tools/web prefix)")
if(NOT EXISTS ${SORTIE_WEB_PREFIX}/stamp)
  message(FATAL_ERROR "no wasm library prefix at ${SORTIE_WEB_PREFIX}: run tools/web prefix first")
endif()

# Emscripten's JavaScript passes need Debian's node modules (acorn), which a node that is not
# Debian's own does not find by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=/usr/share/nodejs:$ENV{NODE_PATH}")

# Exceptions are caught (data errors, a corrupt settings file); no threads anywhere.
option(SORTIE_WEB_EXCEPTIONS "catch C++ exceptions in the web build" ON)
if(SORTIE_WEB_EXCEPTIONS)
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
# The coroutines come from libc++ 13's std::experimental through compat/coroutine, which clang 14
# marks as going away; that is what this toolchain has.
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(sortie_web_lib name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGV2}"
    INTERFACE_LINK_LIBRARIES "${ARGV1}")
endfunction()
set(p ${SORTIE_WEB_PREFIX})
sortie_web_lib(Threads::Threads "" "")
sortie_web_lib(yaml-cpp "${p}/lib/libyaml-cpp.a" "${p}/include")
sortie_web_lib(nlohmann_json::nlohmann_json "" "${p}/include")
sortie_web_lib(SQLite::SQLite3 "${p}/lib/libsqlite3.a" "${p}/include")
sortie_web_lib(PkgConfig::SDL2
  "${p}/lib/libSDL2_ttf.a;${p}/lib/libfreetype.a;${p}/lib/libSDL2_mixer.a;${p}/lib/libSDL2_image.a;${p}/lib/libSDL2.a"
  "${p}/include/SDL2;${p}/include")

# fontconfig is not in the browser: the page ships its one font (see src/platform/web).
set(SORTIE_EXCLUDE_SOURCES "src/platform/sdl/FontFinder\\.cpp$")

# The site in ${CMAKE_BINARY_DIR}/site: the page and its offline files (src/platform/web/site), the
# game as sortie.js + sortie.wasm, and sortie.data, the data package (data/ at /data, the Korean
# font subset and its licence at /fonts). The font is cut to the characters that the data and the
# sources use (tools/web-font), so a new text brings its glyphs with the next build.
function(sortie_web_site target)
  set(site ${CMAKE_BINARY_DIR}/site)
  set(font ${CMAKE_BINARY_DIR}/fonts)
  file(GLOB_RECURSE text_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*.yaml
    ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  file(GLOB_RECURSE site_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/site/*)
  add_custom_command(OUTPUT ${font}/NanumGothic.ttf
    COMMAND ${CMAKE_SOURCE_DIR}/tools/web-font ${font} ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/src
    DEPENDS ${text_files} ${CMAKE_SOURCE_DIR}/tools/web-font
    COMMENT "Cutting the Korean font to the game's characters")
  add_custom_target(sortie_web_font DEPENDS ${font}/NanumGothic.ttf)
  add_dependencies(${target} sortie_web_font)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX ".js"
    LINK_DEPENDS "${data_files};${font}/NanumGothic.ttf;${CMAKE_SOURCE_DIR}/src/platform/web/WebRuntime.js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -lidbfs.js
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/WebRuntime.js"
    # SDL's audio calls these from its JavaScript: without them opening audio throws.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_FUNCTION_LIST_DIR}/library-funcs.json
    "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${font}@/fonts")
  add_custom_command(OUTPUT ${site}/sw.js
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/src/platform/web/site ${site}
    COMMAND ${CMAKE_COMMAND} -E copy ${font}/LICENSE-NanumGothic.txt ${site}/
    COMMAND ${CMAKE_SOURCE_DIR}/tools/web-stamp ${site}
    DEPENDS ${target} ${site_files} ${CMAKE_SOURCE_DIR}/tools/web-stamp
    COMMENT "Copying the page")
  add_custom_target(sortie_web_page ALL DEPENDS ${site}/sw.js)
endfunction()

# The stress battle's frame as wasm under node, built on demand (tools/web budgets): the files it
# reads are the real ones (NODERAWFS), as the native twin reads them.
function(sortie_web_stress_frame)
  add_executable(stress_frame EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/web/stress_frame.cpp)
  target_include_directories(stress_frame PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(stress_frame PRIVATE sortie_app)
  set_target_properties(stress_frame PROPERTIES SUFFIX ".js")
  target_link_options(stress_frame PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=256MB -sEXIT_RUNTIME=1)
endfunction()
