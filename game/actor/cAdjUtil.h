#pragma once
// The mixin every hit work carries: it makes the work visible to scripts as
// "cAdjUtil" and groups the 16-pixel cell functions actors align to. The
// cell size is fixed here, whatever the map's tile size.
class QelKVRTypeInfo;

class cAdjUtil {
 public:
  virtual ~cAdjUtil() = default;
  virtual const QelKVRTypeInfo* getAdjUtilTypeInfo() const;

  // The start of the 16-pixel cell holding x: a fraction of a pixel below 0
  // still lies in the cell at 0.
  static float cellStart(float x);
  // The last point of that cell at 1/256-pixel resolution.
  static float cellEnd(float x);
};

// The script type "cAdjUtil", made on first use.
const QelKVRTypeInfo& adjUtilType();
