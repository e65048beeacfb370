#pragma once
// Value trees: named nodes that carry a variant (an engine string: text with
// its integer and float forms). The decoder stores every scalar as text;
// readers convert with the string's own conversions.
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/data/QelNamedNode.h"
#include "engine/core/text/QelString.h"

class QelVariant : public QelString {
 public:
  using QelString::QelString;
  using QelString::operator=;
  QelVariant() = default;
  QelVariant(const QelString& s) : QelString(s) {}
};

class QelJSONValue : public QelTNamedNode<QelJSONValue>, public QelVariant {
 public:
  using SPtr = QelTSharedPointer<QelJSONValue>;
  QelJSONValue() = default;
  QelJSONValue(const QelString& name, const QelString& value);

  QelVariant& value() { return *this; }
  // The one node that stands for every absent child: empty name, empty value,
  // no children, alive for the whole run. Chained lookups end on it.
  static QelJSONValue* missingChild();
  // A deep copy of the tree under `root` (names and values).
  static SPtr clone(QelJSONValue* root);
};

class QelXMLValue : public QelTNamedNode<QelXMLValue>, public QelVariant {
 public:
  using SPtr = QelTSharedPointer<QelXMLValue>;
  QelXMLValue() = default;
  // Attribute-name hash -> {name, value}.
  std::map<uint32_t, std::pair<QelString, QelString>> mAttributes;
  // The empty value made at start-up.
  static QelXMLValue* startupValue();
};
