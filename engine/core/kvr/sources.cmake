list(APPEND QEL_CORE_SOURCES
  ${AREA_DIR}/QelKVREngineTypes.cpp
  ${AREA_DIR}/QelKVRIntOps.cpp
  ${AREA_DIR}/QelKVRScriptTable.cpp
  ${AREA_DIR}/QelKVRTypeInfo.cpp
  ${AREA_DIR}/QelRecordTable.cpp
)
