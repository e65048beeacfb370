list(APPEND QEL_CORE_TESTS
  ${AREA_DIR}/HashNameTest.cpp
  ${AREA_DIR}/QelStringTest.cpp
  ${AREA_DIR}/UnicodeTest.cpp
)
