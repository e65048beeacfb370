list(APPEND QEL_CORE_TESTS
  ${AREA_DIR}/ByteReaderTest.cpp
  ${AREA_DIR}/JSONDecoderTest.cpp
  ${AREA_DIR}/NamedNodeTest.cpp
  ${AREA_DIR}/PropertyInfoTest.cpp
)
