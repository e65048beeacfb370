list(APPEND QEL_CORE_TESTS
  ${AREA_DIR}/KVRTypeInfoTest.cpp
)
