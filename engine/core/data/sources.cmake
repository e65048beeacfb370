list(APPEND QEL_CORE_SOURCES
  ${AREA_DIR}/QelByteReader.cpp
  ${AREA_DIR}/QelJSONValue.cpp
  ${AREA_DIR}/QelJSONDecoder.cpp
  ${AREA_DIR}/QelStringSlots.cpp
)
