list(APPEND QEL_CORE_SOURCES
  ${AREA_DIR}/QelMatrix.cpp
  ${AREA_DIR}/QelObjParams.cpp
  ${AREA_DIR}/QelObjController.cpp
)
