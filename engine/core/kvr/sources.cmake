list(APPEND QEL_CORE_SOURCES
  ${AREA_DIR}/QelKVREngineTypes.cpp
  ${AREA_DIR}/QelKVRTypeInfo.cpp
)
