/*
 * Decodes JSON text by recursive descent into a tree of QelJSONValue nodes, in which strings,
 * numbers and null are all kept as plain text. decode() does this on the calling thread.
 * startDecode() copies the text and runs the same parser on a worker through decodeLoop(), then
 * decodeEnd() publishes the result by setting the idle flag. While a decode runs, the text, result
 * and success members belong to the worker, so callers have to wait for idle before reading them.
 */
#include "engine/core/data/QelJSONDecoder.h"

#include <string>
#include <thread>

#include "engine/core/task/QelQueuedWork.h"

namespace {

void setText(QelJSONValue* node, const std::string& text) {
  static_cast<QelString&>(*node) = QelString(text);
}

// mP points at the next unread byte and stops at the terminating zero: a byte is known to be
// nonzero before the cursor moves past it. The text is not copied and must outlive the parser.
class Parser {
 public:
  Parser(const char* text, bool yieldPerValue) : mP(text), mYield(yieldPerValue) {}

  // `depth` counts the open containers. The root starts at 0 and each array or object passes one
  // more, so kMaxDepth nested containers are accepted and the next one fails.
  bool parseValue(QelJSONValue* node, int depth) {
    skipWhite();
    if (mYield) std::this_thread::yield();
    switch (*mP) {
      case '"': return parseString(node);
      case '[': return parseArray(node, depth + 1);
      case '{': return parseObject(node, depth + 1);
      default: return parseLiteral(node);
    }
  }

 private:
  void skipWhite() {
    while (*mP == ' ' || *mP == '\t' || *mP == '\n' || *mP == '\r') ++mP;
  }

  static void appendUtf8(std::string& out, uint32_t cp) {
    // UTF-8 as first defined, for 31-bit values.
    if (cp <= 0x7f) {
      out.push_back(static_cast<char>(cp));
      return;
    }
    // Number of continuation bytes. For 0x20ac it is 2: the lead byte is 0xe0 | 2 = 0xe2, followed
    // by 0x82 and 0xac.
    int extra = cp <= 0x7ff ? 1 : cp <= 0xffff ? 2 : cp <= 0x1fffff ? 3 : cp <= 0x3ffffff ? 4 : 5;
    static const uint8_t kLead[6] = {0, 0xc0, 0xe0, 0xf0, 0xf8, 0xfc};
    out.push_back(static_cast<char>(kLead[extra] | (cp >> (6 * extra))));
    for (int i = extra - 1; i >= 0; --i) out.push_back(static_cast<char>(0x80 | ((cp >> (6 * i)) & 0x3f)));
  }

  // Four hex digits; a non-digit counts as 0, byte 0 fails.
  bool readHex4(uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      char c = *mP;
      if (c == '\0') return false;
      ++mP;
      uint32_t d = 0;
      if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
      out = out * 16 + d;
    }
    return true;
  }

  bool readString(std::string& out) {
    ++mP;  // the opening quote
    for (;;) {
      char c = *mP;
      if (c == '\0') return false;
      ++mP;
      if (c == '"') return true;
      // Other bytes are copied as they are, control characters included. Bytes of a multi-byte
      // UTF-8 character are 0x80 or higher, so none is mistaken for a quote or backslash.
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      char e = *mP;
      if (e == '\0') return false;
      ++mP;
      switch (e) {
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          uint32_t cp;
          if (!readHex4(cp)) return false;
          if (cp >= 0xd800 && cp <= 0xdbff) {
            if (mP[0] != '\\') return false;
            if (mP[1] != 'u') return false;
            mP += 2;
            uint32_t low;
            if (!readHex4(low)) return false;
            // The low half is taken without a range test.
            cp = (cp - 0xd800) * 1024 + (low - 0xdc00) + 0x10000;
          }
          appendUtf8(out, cp);
          break;
        }
        // Quote, slash and backslash stand for themselves, and so does an unknown escaped
        // character.
        default: out.push_back(e); break;
      }
    }
  }

  bool parseString(QelJSONValue* node) {
    std::string text;
    bool ok = readString(text);
    // The value holds what was read, also when the string did not close.
    setText(node, text);
    return ok;
  }

  bool parseLiteral(QelJSONValue* node) {
    // The && chain stops at the first mismatch, so a text that ends early is not read past its
    // zero byte.
    if (mP[0] == 'n' && mP[1] == 'u' && mP[2] == 'l' && mP[3] == 'l') {
      mP += 4;
      setText(node, "null");
      return true;
    }
    const char* start = mP;
    while ((*mP >= '0' && *mP <= '9') || *mP == '+' || *mP == '-' || *mP == '.') ++mP;
    // Takes the run of number characters without checking its grammar, so "-12.50" keeps its exact
    // spelling. An exponent letter ends the run.
    setText(node, std::string(start, mP));
    return true;
  }

  bool parseArray(QelJSONValue* node, int depth) {
    if (depth > QelJSONDecoder::kMaxDepth) return false;
    ++mP;
    skipWhite();
    if (*mP == ']') {
      ++mP;
      return true;
    }
    for (uint32_t index = 0;; ++index) {
      QelJSONValue::SPtr element(new QelJSONValue(QelString(index), QelString()));
      // An element is attached only after it has parsed completely, so a failure drops the
      // unfinished branch and keeps the siblings before it.
      if (!parseValue(element.get(), depth)) return false;
      node->appendChild(element);
      skipWhite();
      if (*mP == ']') {
        ++mP;
        return true;
      }
      if (*mP != ',') return false;
      ++mP;
      // Stops here because parseLiteral() accepts an empty run and would add an empty element at
      // the end of the text.
      if (*mP == '\0') return false;
    }
  }

  bool parseObject(QelJSONValue* node, int depth) {
    if (depth > QelJSONDecoder::kMaxDepth) return false;
    ++mP;
    skipWhite();
    if (*mP == '}') {
      ++mP;
      return true;
    }
    for (;;) {
      skipWhite();
      if (*mP != '"') return false;
      std::string key;
      if (!readString(key)) return false;
      skipWhite();
      if (*mP != ':') return false;
      ++mP;
      // Members are appended in text order, with no check here for a repeated key.
      QelJSONValue::SPtr member(new QelJSONValue(QelString(key), QelString()));
      if (!parseValue(member.get(), depth)) return false;
      node->appendChild(member);
      skipWhite();
      if (*mP == '}') {
        ++mP;
        return true;
      }
      if (*mP != ',') return false;
      ++mP;
      if (*mP == '\0') return false;
    }
  }

  const char* mP;
  bool mYield;
};

}  // namespace

bool QelJSONDecoder::decode(const char* text, QelJSONValue::SPtr& root, bool yieldPerValue) {
  if (text == nullptr) text = "";
  if (static_cast<unsigned char>(text[0]) == 0xef && static_cast<unsigned char>(text[1]) == 0xbb &&
      static_cast<unsigned char>(text[2]) == 0xbf) {
    text += 3;
  }
  // The root is replaced before parsing, so after a failure the caller holds the partial new tree
  // and not an earlier result.
  root = QelJSONValue::SPtr(new QelJSONValue(QelString(), QelString()));
  Parser parser(text, yieldPerValue);
  // Only the first value is parsed; text behind it is not looked at.
  return parser.parseValue(root.get(), 0);
}

QelJSONDecoder::~QelJSONDecoder() = default;

bool QelJSONDecoder::decodeLoop(void* user) {
  auto* self = static_cast<QelJSONDecoder*>(user);
  // The outcome travels in mSuccess; the return value is true for a failed parse too.
  self->mSuccess = decode(self->mText.c_str(), self->mResult, true);
  return true;
}

// The hold is taken out before idle is set: from then on the caller may start
// the next decode, which takes a hold of its own. The last handle may go here.
void QelJSONDecoder::decodeEnd(void* user) {
  auto* self = static_cast<QelJSONDecoder*>(user);
  // Moving the hold into a local keeps the object alive through the stores below, even when the
  // caller has dropped its handles.
  SPtr hold = std::move(self->mWorkerHold);
  self->mEndEpoch.store(qelQueuedWorkEpoch());
  // The release store makes the result, success flag and epoch visible to a thread that sees idle
  // through an acquire load. `self` is not used after it.
  self->mIdle.store(true, std::memory_order_release);
  qelQueuedWorkEnd();
  QelSharedLockScope lock;
  hold = nullptr;
}

void QelJSONDecoder::startDecode(const QelString& text) {
  // A call during a running decode is ignored and its text dropped.
  if (!isIdle()) return;
  mIdle.store(false, std::memory_order_relaxed);
  qelQueuedWorkBegin();
  mText = text;
  QelThread::SPtr thread(new QelThread(&decodeLoop, &decodeEnd, this, 7));
  {
    QelSharedLockScope lock;
    // Set before the thread starts, because decodeEnd() takes this hold and may run at once.
    mWorkerHold = this;
    mThread = thread;
  }
  if (!thread->start()) {
    mSuccess = false;
    // No worker will finish this decode, so the end step runs here to release the hold, set idle
    // again and balance qelQueuedWorkBegin().
    decodeEnd(this);
  }
  QelSharedLockScope lock;
  thread = nullptr;
}
