# cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<src> -DTS_FILE=<quorvex_uk.ts> -DWORK_DIR=<dir> -P check_translations.cmake:
# every message of our own in src/ has its Ukrainian translation in the committed .ts. lupdate reads the sources into
# a copy of the file; the check fails naming each message that is new (not in the file), unfinished or translated
# by an empty text, and when the file holds messages the code no longer has.
file(MAKE_DIRECTORY "${WORK_DIR}")
set(copy "${WORK_DIR}/quorvex_uk.ts")
file(COPY_FILE "${TS_FILE}" "${copy}")
execute_process(
    COMMAND "${LUPDATE}" -no-obsolete -locations none -source-language ru_RU -target-language uk_UA "${SOURCE_DIR}"
            -ts "${copy}"
    OUTPUT_VARIABLE said
    ERROR_VARIABLE complained
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${result}):\n${said}${complained}")
endif()

set(faults "")
file(READ "${copy}" ts)
# A ";" would split CMake's lists: it stands as __SEMICOLON__ until the messages are shown.
string(REPLACE ";" "__SEMICOLON__" ts "${ts}")
# A message's source: text with <byte value="xd"/> for the control characters lupdate cannot write as XML text.
set(text "([^<]|<byte [^>]*>)*")
string(REGEX MATCHALL "<source>${text}</source>[ \t\r\n]*(<comment>[^<]*</comment>[ \t\r\n]*)?<translation( type=\"unfinished\"[^>]*>|></translation>|/>)"
       untranslated "${ts}")
foreach(message IN LISTS untranslated)
    string(REGEX REPLACE "^<source>(${text})</source>.*" "\\1" source "${message}")
    string(REGEX REPLACE "<byte value=\"x([0-9a-fA-F]+)\"/>" "\\\\x\\1" source "${source}")
    foreach(entity IN ITEMS "quot__SEMICOLON__|\"" "apos__SEMICOLON__|'" "lt__SEMICOLON__|<" "gt__SEMICOLON__|>" "amp__SEMICOLON__|&")
        string(REPLACE "|" ";" entity "${entity}")
        list(GET entity 0 name)
        list(GET entity 1 character)
        string(REPLACE "&${name}" "${character}" source "${source}")
    endforeach()
    list(APPEND faults "no Ukrainian translation: \"${source}\"")
endforeach()
if(said MATCHES "Removed ([0-9]+) obsolete")
    list(APPEND faults "${CMAKE_MATCH_1} message(s) of the .ts are no longer in the code")
endif()

if(faults)
    list(JOIN faults "\n  " shown)
    string(REPLACE "__SEMICOLON__" ";" shown "${shown}")
    message(FATAL_ERROR "translations/quorvex_uk.ts is not in step with src/:\n  ${shown}\n"
            "Update it with: lupdate -no-obsolete -locations none -source-language ru_RU -target-language uk_UA src "
            "-ts translations/quorvex_uk.ts, then give every new message its Ukrainian text.")
endif()
