list(APPEND QEL_CORE_SOURCES
  ${AREA_DIR}/QelString.cpp
  ${AREA_DIR}/QelUnicode.cpp
)
