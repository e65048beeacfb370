list(APPEND QEL_CORE_TESTS
  ${AREA_DIR}/AssertTest.cpp
  ${AREA_DIR}/SharedHandleTest.cpp
  ${AREA_DIR}/TypeRegistryTest.cpp
  ${AREA_DIR}/SingletonTest.cpp
)
