# Copies the data set's files whose names end in one of ENDINGS (separated by commas) from
# DATA_DIR into CORPUS, each named by its path in the data folder ("data_music_rival.ogg").
# Fails when no file matches, so that a corpus never goes unseeded unnoticed.
string(REPLACE "," ";" endings "${ENDINGS}")
file(MAKE_DIRECTORY "${CORPUS}")
set(copied 0)
foreach(ending IN LISTS endings)
  file(GLOB_RECURSE files RELATIVE "${DATA_DIR}" "${DATA_DIR}/*${ending}")
  foreach(f IN LISTS files)
    string(REPLACE "/" "_" name "data_${f}")
    file(COPY_FILE "${DATA_DIR}/${f}" "${CORPUS}/${name}" ONLY_IF_DIFFERENT)
    math(EXPR copied "${copied} + 1")
  endforeach()
endforeach()
if(copied EQUAL 0)
  message(FATAL_ERROR "no file of the data set in ${DATA_DIR} ends in ${ENDINGS}")
endif()
