# What an engine programmer receives: the library, its import library, the headers and the licences of all that is
# linked into it.

install(TARGETS Zendrix)
install(DIRECTORY include/zendrix TYPE INCLUDE)

function(zendrix_install_licence name file)
    install(FILES "${file}" DESTINATION licences RENAME "${name}.txt")
endfunction()

set(sources "${ZDX_THIRD_PARTY}/sources")
if(NOT Ktx_FOUND)
    zendrix_install_licence(libktx "${sources}/libktx/LICENSE.md")
    zendrix_install_licence(libktx-dfdutils "${sources}/libktx/LICENSE.dfdutils.adoc")
    zendrix_install_licence(Apache-2.0 "${sources}/libktx/Apache-2.0.txt")
    zendrix_install_licence(basis-universal "${sources}/basis_universal/LICENSE")
endif()
if(WIN32)
    zendrix_install_licence(openxr-loader "${sources}/openxr-sdk-source/LICENSE")
    zendrix_install_licence(jsoncpp "${sources}/libjsoncpp/LICENSE")
    zendrix_install_licence(zstd "${sources}/libzstd/LICENSE")
    zendrix_install_licence(zlib /usr/share/doc/libz-mingw-w64-dev/copyright)
    zendrix_install_licence(mingw-w64 /usr/share/doc/mingw-w64-common/copyright)
    zendrix_install_licence(gcc-runtime /usr/share/doc/gcc-mingw-w64-base/copyright)
endif()
