list(APPEND QEL_CORE_TESTS
  ${AREA_DIR}/SharedHandleTest.cpp
  ${AREA_DIR}/TypeRegistryTest.cpp
  ${AREA_DIR}/SingletonTest.cpp
)
