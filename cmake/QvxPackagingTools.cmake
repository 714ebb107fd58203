# The tools the Debian package is made with: librsvg's converter draws the icon's PNG sizes, gzip packs the
# changelog and the manual pages, dpkg and dpkg-shlibdeps give CPack the architecture and the library
# dependencies. Configured with QVX_PACKAGE a missing tool stops the configuration and names its Debian package;
# otherwise (a build for working on the program) the package's parts made with it are left out, with a status
# line. QVX_TOOL_PATH, when set, is the only folder searched (for the test of this check).
# As a script: cmake [-DQVX_PACKAGE=ON] [-DQVX_TOOL_PATH=DIR] -P QvxPackagingTools.cmake

function(qvx_find_packaging_tools)
    set(search)
    if(QVX_TOOL_PATH)
        set(search PATHS ${QVX_TOOL_PATH} NO_DEFAULT_PATH)
    endif()
    find_program(QVX_RSVG_CONVERT rsvg-convert ${search})
    find_program(QVX_GZIP gzip ${search})
    find_program(QVX_DPKG dpkg ${search})
    find_program(QVX_DPKG_SHLIBDEPS dpkg-shlibdeps ${search})
    set(missing)
    if(NOT QVX_RSVG_CONVERT)
        list(APPEND missing "rsvg-convert (librsvg2-bin)")
    endif()
    if(NOT QVX_GZIP)
        list(APPEND missing "gzip (gzip)")
    endif()
    if(NOT QVX_DPKG)
        list(APPEND missing "dpkg (dpkg)")
    endif()
    if(NOT QVX_DPKG_SHLIBDEPS)
        list(APPEND missing "dpkg-shlibdeps (dpkg-dev)")
    endif()
    if(NOT missing)
        return()
    endif()
    list(JOIN missing ", " text)
    if(QVX_PACKAGE)
        message(FATAL_ERROR "The Debian package cannot be made without: ${text}. "
            "scripts/deps installs them (scripts/package runs it first).")
    endif()
    message(STATUS "Not found: ${text}. A package made from this build lacks what they make (the icon's PNG "
        "sizes, the changelog and the manual pages, the library dependencies); configure with -DQVX_PACKAGE=ON to "
        "stop here instead.")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    qvx_find_packaging_tools()
endif()
