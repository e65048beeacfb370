list(APPEND QEL_CORE_TESTS
  ${AREA_DIR}/KVRIntOpsTest.cpp
  ${AREA_DIR}/KVRScriptTableTest.cpp
  ${AREA_DIR}/KVRTypeInfoTest.cpp
  ${AREA_DIR}/RecordTableTest.cpp
)
qel_record_table(sample_table_src ${AREA_DIR}/sample_table.txt kSampleTable)
list(APPEND QEL_CORE_TESTS ${sample_table_src})
