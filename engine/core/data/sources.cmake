list(APPEND QEL_CORE_SOURCES
  ${AREA_DIR}/QelJSONValue.cpp
  ${AREA_DIR}/QelJSONDecoder.cpp
)
