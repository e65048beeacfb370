#pragma once
// Set data made in a test: the written sets as the area's set-data file,
// as the scene or set state holds it.
#include <cstring>
#include <vector>

#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/storage/QelSharedBuffer.h"
#include "tools/setdata/QelSetDataWriter.h"

// The sets and markers written into a set-data file "area.stb".
inline QelResSetData::SPtr areaSetData(const std::vector<qelsetdata::Set>& sets,
                                       const std::vector<qelsetdata::Marker>& markers = {}) {
  const std::vector<uint8_t> bytes = qelsetdata::writeSetData(sets, markers);
  QelSharedBuffer::SPtr buf(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
  std::memcpy(buf->data(), bytes.data(), bytes.size());
  QelResSetData::SPtr area(new QelResSetData("area.stb"));
  area->setData(buf);
  return area;
}
