// Emitters, particles and trails of object-sequence nodes.
#include <cmath>
#include <cstring>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/objseq/QelObjSeqFormat.h"

namespace {

// Marsaglia's xorshift128 with its published start state, one for the process.
struct XorShift {
  // The four words must not all be 0, because xorshift would then return 0 for good.
  uint32_t x = 123456789, y = 362436069, z = 521288629, w = 88675123;
};
// Emitters of all sequences draw from this one state, so the order in which they are stepped
// decides which numbers each gets.
XorShift& randomState() {
  static XorShift s;
  return s;
}

// General 4x4 inverse of a row-vector matrix; the identity when singular.
void invert(const float* m, float* out) {
  // Transposed cofactors of m; dividing them by the determinant gives the inverse.
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // First row of m times first column of inv, so no cofactor is worked out twice.
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Only an exact 0 counts as singular; a tiny determinant still divides and gives very large
  // elements.
  if (det == 0) {
    for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return;
  }
  for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
}

// The node's world matrix in the space of the world root (values, row-vector).
void nodeInRoot(QelObjParams& node, QelObjParams* root, float* out) {
  // With row vectors a product applies its left matrix first, so world times inverse(root) leads
  // from node space through world space into root space. Without a root, world space itself is the
  // result.
  const float* world = node.getWorldMatrix().values();
  if (!root) {
    std::memcpy(out, world, 64);
    return;
  }
  float inverse[16];
  invert(root->getWorldMatrix().values(), inverse);
  QelMatrix::product(out, world, inverse);
}

// Sideways direction at p for the segment from p to q: p's normal crossed with the segment. It is
// not unit length, and it is zero when the points coincide.
QelVec3 sideOf(const QelObjSeq::TrailPoint& p, const QelObjSeq::TrailPoint& q) {
  const QelVec3 n(p.normal[0], p.normal[1], p.normal[2]);
  const QelVec3 d(q.pos[0] - p.pos[0], q.pos[1] - p.pos[1], q.pos[2] - p.pos[2]);
  return n.cross(d);
}

// A zero vector stays zero instead of being divided by 0.
QelVec3 safeNormal(const QelVec3& v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 0 ? QelVec3(v.x / len, v.y / len, v.z / len) : QelVec3(0, 0, 0);
}

}  // namespace

// Uniform from 0 to 1, both ends included: the top 24 bits fit a float exactly, and the largest
// value, 16777215, divides to 1.0.
float qelEmitterRandom() {
  XorShift& s = randomState();
  const uint32_t t = s.x ^ (s.x << 11);
  s.x = s.y;
  s.y = s.z;
  s.z = s.w;
  s.w = s.w ^ (s.w >> 19) ^ t ^ (t >> 8);
  return static_cast<float>(s.w >> 8) / 16777215.0f;
}

// Restarts the number sequence for the whole process, not for one emitter.
void qelResetEmitterRandom() { randomState() = XorShift{}; }

// Spends the time gathered by earlier calls, then adds this step, so a step takes effect at the
// next call.
void QelObjSeq::stepEmitter(QelNode& node, float step) {
  const uint8_t* d = mObjectData->data();
  const uint64_t e = static_cast<uint64_t>(node.mEmitter);
  const float rate = qelosb::f32At(d, e + 12);
  // A rate of 0 or below (or not a number) never emits.
  if (rate > 0) {
    // Steps between two particles: a rate of 40 gives 1.5.
    const float interval = 60.0f / rate;
    if (node.mEmitTimer >= interval) {
      const std::pair<uint32_t, uint32_t> pair{qelosb::u32At(d, e + 4), qelosb::u32At(d, e + 8)};
      if (mEmission && mEmission->mPairs.count(pair)) {
        // This object and track already lie on the path that led here. Clearing the timer keeps
        // time from piling up.
        node.mEmitTimer = 0;
      } else {
        // Runs until the timer is 0 or below. With interval 1.5 and timer 2 it spawns two and
        // leaves -1; that debt delays the next burst, so the average holds. The guard ends the
        // loop when the interval is too small to lower the timer.
        for (int guard = 0; node.mEmitTimer > 0 && guard < 4096; ++guard) {
          spawnParticle(node, static_cast<uint32_t>(e), nullptr);
          node.mEmitTimer -= interval;
        }
      }
    }
  }
  node.mEmitTimer += step;
}

// Builds one particle, itself a sequence, from the emitter record at offset e. The random draws
// run in a fixed order (elevation, azimuth, three box offsets, speed); changing it gives different
// particles for the same start state.
void QelObjSeq::spawnParticle(QelNode& node, uint32_t e, const QelMatrix*) {
  const uint8_t* d = mObjectData->data();
  const uint32_t object = qelosb::u32At(d, e + 4), track = qelosb::u32At(d, e + 8);
  // The particle's stack is the owner's path plus this emitter's pair, and
  // keeps the pair: an emitter reached again through its own particles finds
  // it and spawns nothing, instead of spawning without end.
  QelTSharedPointer<QelGenerateStack> emission(new QelGenerateStack);
  if (mEmission) emission->mPairs = mEmission->mPairs;
  const std::pair<uint32_t, uint32_t> pair{object, track};
  emission->mPairs.insert(pair);
  SPtr particle(new QelObjSeq(mGeneration.get(), emission.get()));
  particle->setContextWord(getContextWord());
  const float cone = qelosb::f32At(d, e + 28);
  // Centred on 0: a cone of 1 radian gives -0.5 to 0.5. Elevation 0 points along the x axis and
  // azimuth turns the direction around that axis.
  const float elevation = qelEmitterRandom() * cone - cone / 2;
  const float azimuth = qelEmitterRandom() * 6.2831855f;
  float box[3];
  for (int i = 0; i < 3; ++i) {
    const float size = qelosb::f32At(d, e + 32 + 4 * i);
    box[i] = qelEmitterRandom() * size - size / 2;
  }
  const float speed = qelEmitterRandom() * qelosb::f32At(d, e + 48) + qelosb::f32At(d, e + 44);
  const float dir[3] = {std::cos(elevation), std::sin(azimuth) * std::sin(elevation),
                        std::cos(azimuth) * std::sin(elevation)};
  const uint8_t flags = d[e + 64];
  // Bit 2 keeps the particle in the node's space: position and velocity stay local, and the node's
  // later movement carries it along.
  if (flags & 2) {
    for (int i = 0; i < 3; ++i) {
      particle->mPosition[i] = box[i];
      particle->mVelocity[i] = dir[i] * speed;
    }
    particle->mParams.mParent = &node.mParams;
  } else {
    // Otherwise the particle lives in the root's space and goes its own way after the spawn. The
    // node's axes turn the velocity, while the box offset is added along the root's axes.
    float m[16];
    nodeInRoot(node.mParams, mWorldRoot, m);
    for (int i = 0; i < 3; ++i) {
      particle->mPosition[i] = m[12 + i] + box[i];
      particle->mVelocity[i] = (m[i] * dir[0] + m[4 + i] * dir[1] + m[8 + i] * dir[2]) * speed;
    }
    if (flags & 1) {
      float local[16];
      std::memcpy(local, m, sizeof local);
      for (int i = 0; i < 3; ++i) local[12 + i] = -particle->mPosition[i];
      particle->mParams.mLocalMatrix.assign(local);
    }
    particle->mParams.mParent = mWorldRoot;
    // The node is not the parent here, so its colours are copied once; later changes to them do
    // not reach the particle.
    std::memcpy(particle->mParams.mLocalColor, node.mParams.getWorldColor(), 16);
    std::memcpy(particle->mParams.mLocalAddColor, node.mParams.getWorldAddColor(), 16);
    const float rootScale = mWorldRoot ? mWorldRoot->getWorldTimeScale() : 1.0f;
    // The root's time scale is divided out because the particle hangs below the root: node 1 under
    // root 0.5 gives 2. A root scale of 0 falls back to 1.
    particle->mParams.mLocalTimeScale = rootScale != 0 ? node.mParams.getWorldTimeScale() / rootScale : 1.0f;
  }
  // Taken as stored, in the space of the particle's parent; the node's axes do not turn it.
  for (int i = 0; i < 3; ++i) particle->mAccel[i] = qelosb::f32At(d, e + 52 + 4 * i);
  particle->mParticleEmitter = e;
  for (int i = 0; i < 3; ++i) particle->mFade[i] = qelosb::f32At(d, e + 16 + 4 * i);
  particle->copyFromOwner(*this);
  particle->mObjectHash = object;
  // The resources are compared only after a successful bind. The owner's texture set is passed on
  // only when the object comes from the owner's own package.
  if (particle->bindObject(object) && particle->mResource == mResource) particle->setPaletteResource(mTextureSet.get());
  particle->playTrack(track, "", true, 0.0f);
  // Node-space particles become children of this sequence, the others of the chosen particle
  // parent or else of this sequence's parent.
  QelTaskNode* parent = (flags & 2) ? this : (mParticleParent ? mParticleParent : getParent());
  if (parent) parent->addChild(particle.get());
}

// Moves the particle and sets its alpha; true means that its three phases are over.
bool QelObjSeq::updateParticle(float step) {
  for (int i = 0; i < 3; ++i) {
    // Position goes first because it needs the velocity from before this step: velocity 2,
    // acceleration 1 and step 1 move it by 2.5, then velocity becomes 3.
    mPosition[i] += mVelocity[i] * step + mAccel[i] * step * step / 2;
    mVelocity[i] += mAccel[i] * step;
  }
  // Only the translation is written, so axes copied at the spawn survive.
  mParams.mLocalMatrix.setElement(12, mPosition[0]);
  mParams.mLocalMatrix.setElement(13, mPosition[1]);
  mParams.mLocalMatrix.setElement(14, mPosition[2]);
  // Fade-in, hold and fade-out; a phase of length 0 passes at once.
  if (mParticlePhase == 0) {
    // The test also guards the division, since a length of 0 never gets past it with a timer at 0.
    if (mFadeTimer < mFade[0]) {
      mParams.mLocalColor[3] = mFadeTimer / mFade[0];
      mFadeTimer += step;
      return false;
    }
    // The excess carries into the next phase: length 3 with steps of 2 reaches 4 and enters the
    // hold at 1, so the total life does not stretch.
    mFadeTimer -= mFade[0];
    mParticlePhase = 1;
  }
  if (mParticlePhase == 1) {
    if (mFadeTimer < mFade[1]) {
      mFadeTimer += step;
      return false;
    }
    mFadeTimer -= mFade[1];
    mParticlePhase = 2;
  }
  if (mFadeTimer < mFade[2]) {
    // Length 4 with step 1 from timer 0 gives 1, 0.75, 0.5, 0.25; the next call returns true.
    mParams.mLocalColor[3] = 1 - mFadeTimer / mFade[2];
    mFadeTimer += step;
    return false;
  }
  return true;
}

void QelObjSeq::stepTrail(QelNode& node) {
  // An owner that writes the points itself cleared the flag: the ribbon
  // follows its points, the node moves none of them.
  if (!(node.mFlags & QelNode::kTrailActive)) {
    qelBuildRibbon(*node.mSprite, node.mTrailWidth, node.mTrail);
    return;
  }
  float m[16];
  nodeInRoot(node.mParams, mWorldRoot, m);
  std::vector<TrailPoint>& points = node.mTrail;
  if (node.mFlags & QelNode::kTrailReset) {
    // Gathering all points at the node keeps the ribbon from stretching across a jump.
    for (TrailPoint& p : points) std::memcpy(p.pos, m + 12, 12);
    node.mFlags &= ~QelNode::kTrailReset;
  } else {
    // From the tail forward, so each point takes its predecessor's old position; the other
    // direction would spread one position over all. Normals and texture coordinates stay with
    // their slots.
    for (size_t i = points.size() - 1; i > 0; --i) std::memcpy(points[i].pos, points[i - 1].pos, 12);
    std::memcpy(points[0].pos, m + 12, 12);
  }
  qelBuildRibbon(*node.mSprite, node.mTrailWidth, points);
}

// Builds a fresh one-cell buffer from the points and hands it to the sprite. Fewer than two points
// make no segment, so the cell is cleared.
void qelBuildRibbon(QelSOSprite& sprite, float width, const std::vector<QelObjSeq::TrailPoint>& p) {
  const size_t n = p.size();
  if (n < 2) {
    sprite.setCell(nullptr, 0);
    return;
  }
  const uint32_t quads = static_cast<uint32_t>(n - 1);
  // Each quad has four vertices of five floats and six 16-bit indices. Three points make 2 quads:
  // 160 vertex bytes, 24 index bytes, 212 in all.
  const uint32_t vertexOffset = 24, vertexBytes = quads * 4 * 20, indexBytes = quads * 6 * 2;
  QelSharedBuffer::SPtr cells(new QelSharedBuffer(static_cast<int32_t>(4 + 24 + vertexBytes + indexBytes)));
  uint8_t* b = cells->data();
  // The offsets count from byte 4, not from the buffer's start; the writes below add that 4 back.
  const uint32_t head[7] = {1, 24, 0, vertexOffset, vertexOffset + vertexBytes, quads * 4, quads * 6};
  std::memcpy(b, head, sizeof head);
  std::vector<QelVec3> side(n);
  side[0] = safeNormal(sideOf(p[0], p[1]));
  for (size_t i = 0; i + 1 < n; ++i) {
    // The segment is taken backwards from point i + 1 to use that point's normal, and the -1 turns
    // the result forward again.
    QelVec3 s = safeNormal(sideOf(p[i + 1], p[i]) * -1.0f);
    // Inner points blend the sides of both neighbouring segments, so adjoining quads share an
    // edge; the last point has only the incoming one.
    if (i + 2 < n) {
      const QelVec3 next = sideOf(p[i + 1], p[i + 2]);
      s = QelVec3((s.x + next.x) / 2, (s.y + next.y) / 2, (s.z + next.z) / 2);
    }
    side[i + 1] = safeNormal(s);
  }
  float* v = reinterpret_cast<float*>(b + 4 + vertexOffset);
  uint16_t* idx = reinterpret_cast<uint16_t*>(b + 4 + vertexOffset + vertexBytes);
  const float h = width / 2;
  // Writes one vertex half a width from the point and moves v on, so the call order below is the
  // vertex order.
  auto put = [&](const QelObjSeq::TrailPoint& pt, const QelVec3& s, float sign, const float* uv) {
    *v++ = pt.pos[0] + sign * s.x * h;
    *v++ = pt.pos[1] + sign * s.y * h;
    *v++ = pt.pos[2] + sign * s.z * h;
    *v++ = uv[0];
    *v++ = uv[1];
  };
  for (uint32_t i = 0; i < quads; ++i) {
    put(p[i], side[i], -1, p[i].uv0);
    put(p[i + 1], side[i + 1], -1, p[i + 1].uv0);
    put(p[i + 1], side[i + 1], 1, p[i + 1].uv1);
    put(p[i], side[i], 1, p[i].uv1);
    const uint16_t q = static_cast<uint16_t>(4 * i);
    // Corners run along the minus edge and back along the plus edge, so 0-1-2 and 0-2-3 cover the
    // quad; the second quad starts at 4.
    const uint16_t tri[6] = {q, static_cast<uint16_t>(q + 1), static_cast<uint16_t>(q + 2), q,
                             static_cast<uint16_t>(q + 2), static_cast<uint16_t>(q + 3)};
    std::memcpy(idx + 6 * i, tri, sizeof tri);
  }
  sprite.setCell(cells.get(), 0);
}
