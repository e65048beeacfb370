list(APPEND QEL_CORE_TESTS
  ${AREA_DIR}/TaskTreeTest.cpp
  ${AREA_DIR}/CoroutineTest.cpp
  ${AREA_DIR}/CoroutineHelpersTest.cpp
  ${AREA_DIR}/TaskThreadTest.cpp
  ${AREA_DIR}/WorkBaseTest.cpp
)
