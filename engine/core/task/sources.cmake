list(APPEND QEL_CORE_SOURCES
  ${AREA_DIR}/QelTaskNode.cpp
  ${AREA_DIR}/QelTask.cpp
  ${AREA_DIR}/QelTaskNodeAtomic.cpp
  ${AREA_DIR}/QelThread.cpp
  ${AREA_DIR}/QelTaskThread.cpp
  ${AREA_DIR}/QelFrameState.cpp
  ${AREA_DIR}/QelQueuedWork.cpp
  ${AREA_DIR}/QelCoTable.cpp
  ${AREA_DIR}/QelStateHash.cpp
  ${AREA_DIR}/QelTaskScript.cpp
  ${AREA_DIR}/QelWorkBase.cpp
  ${AREA_DIR}/QelWorkGroup.cpp
)
