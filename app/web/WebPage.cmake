# The page: homefix.js + homefix.wasm, the content package (homefix.data, loaded by
# homefix-data.js) and our own index.html and glue, all in <build>/app/web/.
# Ours, not the stand-in emscripten's sysroot carries (which asks for its SDL port).
find_package(SDL2 REQUIRED CONFIG PATHS ${HOMEFIX_WEB_PREFIX}/lib/cmake/SDL2 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(SDL2_ttf REQUIRED CONFIG PATHS ${HOMEFIX_WEB_PREFIX}/lib/cmake/SDL2_ttf NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
find_package(Freetype REQUIRED)
# SDL2_ttf's own file names freetype only by path; the order matters to wasm-ld.
target_link_libraries(homefix PRIVATE SDL2_ttf::SDL2_ttf-static Freetype::Freetype SDL2::SDL2-static)

set(HOMEFIX_WEB_OUT ${CMAKE_BINARY_DIR}/app/web)
set_target_properties(homefix PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${HOMEFIX_WEB_OUT})
target_link_options(homefix PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sINITIAL_MEMORY=268435456
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency
  --js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/library.js)
set_property(TARGET homefix APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/library.js)

# The page and its glue are copied as they are.
foreach(f index.html homefix-page.js)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/${f} ${HOMEFIX_WEB_OUT}/${f} COPYONLY)
endforeach()

# The content package: content/ and the fonts, bold included (cut down to the characters used).
set(HOMEFIX_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
file(GLOB_RECURSE HOMEFIX_CONTENT_FILES CONFIGURE_DEPENDS ${HOMEFIX_CONTENT_DIR}/*)
# fontTools lives in Debian's own python, whatever python3 comes first on the path.
find_program(HOMEFIX_PACKAGE_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT HOMEFIX_PACKAGE_PYTHON)
  find_program(HOMEFIX_PACKAGE_PYTHON python3 REQUIRED)
endif()
add_custom_command(
  OUTPUT ${HOMEFIX_WEB_OUT}/homefix.data ${HOMEFIX_WEB_OUT}/homefix-data.js
  COMMAND ${HOMEFIX_PACKAGE_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/web/package.py ${HOMEFIX_CONTENT_DIR}
          ${HOMEFIX_WEB_OUT} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${HOMEFIX_WEB_FONTS}
  DEPENDS ${HOMEFIX_CONTENT_FILES} ${HOMEFIX_WEB_FONTS} ${CMAKE_CURRENT_SOURCE_DIR}/web/package.py
  COMMENT "Packing the content for the browser"
  VERBATIM)
add_custom_target(homefix_content ALL DEPENDS ${HOMEFIX_WEB_OUT}/homefix.data)
add_dependencies(homefix homefix_content)
