# Fails when the program needs at its start a library that only what it does later calls: the Anki decks'
# (a module), the learning record's, the password hash's, the JPEG codec's and the encoding probe's (loaded
# with their first use).
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf cannot read ${PROGRAM}")
endif()
foreach(library IN LISTS LATER)
    if(dynamic MATCHES "NEEDED[^\n]*\\[${library}")
        message(FATAL_ERROR "${PROGRAM} loads ${library} at its start")
    endif()
endforeach()
