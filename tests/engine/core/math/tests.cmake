list(APPEND QEL_CORE_TESTS
  ${AREA_DIR}/MatrixTest.cpp
  ${AREA_DIR}/ObjParamsTest.cpp
  ${AREA_DIR}/ObjControllerTest.cpp
)
