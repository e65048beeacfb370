list(APPEND QEL_CORE_SOURCES
  ${AREA_DIR}/QelAssert.cpp
  ${AREA_DIR}/QelObject.cpp
  ${AREA_DIR}/QelSAchievement.cpp
)
