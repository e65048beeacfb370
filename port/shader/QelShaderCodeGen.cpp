// Type checking and code generation of the shader subset: one pass over the
// entry point's statements that emits shader-model-2 instructions.
//
// Every value is either a compile-time constant (folded, and placed in def
// registers only when an instruction reads it) or a register with a swizzle.
// Each intermediate result gets a fresh temporary that is released as soon as
// its consumer has been emitted; locals hold one temporary for their scope.
// Outputs are locals too: the return (or the end of main) moves them to the
// output registers, so output registers are only ever written, never read.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "port/shader/QelShaderAst.h"
#include "port/shader/QelShaderCompiler.h"
#include "port/gpu/QelShaderTokens.h"

using namespace QelShaderTokens;

namespace {

// Ends compilation by throwing; qelCompileShader catches the error and turns it into the message.
// Since this does not return, callers need no value after it, and a failed run leaves its
// half-built tables to be dropped with the generator.
[[noreturn]] void fail(QelShaderLoc loc, const char* code, std::string text) {
  throw QelShaderError{loc, code, std::move(text)};
}

// Spells a type for error texts, matrices as rows by columns: four rows and three columns read
// float4x3. The struct index is checked, so a type without one still gets a name.
std::string typeName(const QelShaderType& t, const QelShaderProgram& p) {
  switch (t.kind) {
    case QelShaderType::kVoid:
      return "void";
    case QelShaderType::kScalar:
      return "float";
    case QelShaderType::kVector:
      return "float" + std::to_string(t.cols);
    case QelShaderType::kMatrix:
      return "float" + std::to_string(t.rows) + "x" + std::to_string(t.cols);
    case QelShaderType::kStruct:
      return t.structIndex >= 0 && t.structIndex < static_cast<int>(p.structs.size())
                 ? "struct " + p.structs[t.structIndex].name
                 : "struct";
    case QelShaderType::kSampler:
      return "sampler";
    case QelShaderType::kTexture:
      return "texture";
  }
  return "?";
}

// How an instruction reads a register. Lane k of the value is component swz[k] of the register, so
// taking a swizzle, broadcasting or truncating changes this record and emits no code.
struct Operand {
  std::uint32_t regType = kRegTemp;
  std::uint32_t number = 0;
  std::uint8_t swz[4] = {0, 1, 2, 3};  // component read for lanes 0..n-1
  bool neg = false;
};

struct Variable;

// The result of an expression. It has no destructor: copies share ownedTemp, and exactly one of
// them may be released or hand the register on. Values read from variables keep ownedTemp at -1,
// so consuming them does not free the variable's register.
struct Value {
  enum Kind { kVoid, kConst, kReg, kMatrix, kStruct, kSampler };
  Kind kind = kVoid;
  QelShaderType type;
  float c[4] = {0, 0, 0, 0};  // kConst
  Operand op;                 // kReg; kMatrix: op.number is the first register
  int ownedTemp = -1;         // a temporary this value frees when consumed
  Variable* var = nullptr;    // kStruct
  std::uint32_t sampler = 0;  // kSampler
  // Zero for matrices, structs, samplers and void, so lane arithmetic needs requireVector first.
  int comps() const { return type.components(); }
};

// An output register a local is moved to when main returns.
struct OutputBinding {
  bool present = false;
  std::uint32_t regType = 0;
  std::uint32_t number = 0;
  // Components the output takes. This may differ from the size of the declared type: fog and point
  // size take one, pixel colours take four.
  std::uint32_t mask = 0xF;
  QelShaderLoc loc;
  std::string name;
};

// A named thing of the shader. The storage decides which fields count; a struct has no register
// itself and reaches its registers through its members, each a Variable of its own.
struct Variable {
  enum Storage { kUniform, kConstant, kInput, kLocal, kSampler, kTexture, kStruct };
  Storage storage = kLocal;
  std::string name;
  QelShaderType type;
  std::uint32_t regType = kRegTemp;
  std::uint32_t number = 0;
  Value constant;               // kConstant
  std::uint32_t writtenMask = 0;  // kLocal: components assigned so far
  bool inputReadable = true;    // kInput: false for semantics a profile cannot read
  std::string inputProblem;
  std::uint32_t dclUsage = 0;   // kInput in vertex shaders
  std::uint32_t dclIndex = 0;
  OutputBinding output;         // kLocal backing an output
  std::vector<Variable*> members;  // kStruct, in declaration order
};

// One constant register being filled with literals. The first used entries of v are taken; the
// rest stay 0 and are still written out.
struct DefRegister {
  float v[4] = {0, 0, 0, 0};
  int used = 0;
};

// Compares bit patterns, so 0.0 and -0.0 get separate slots and a NaN can share a slot with an
// identical NaN.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Holds the state of one compilation. Declarations assign registers, statements append to mCode,
// and assemble puts the definitions and declarations that turned out to be needed in front.
// Registers and semantics accumulate in the members, so one object serves one run.
class CodeGen {
 public:
  CodeGen(const QelShaderProgram& program, bool pixel) : mProgram(program), mPixel(pixel) {
    mTempLimit = pixel ? kPs20Temps : kVs20Temps;
    mConstLimit = pixel ? kPs20Consts : kVs20Consts;
  }

  // Uniforms need their registers before the body is generated, because instruction tokens carry
  // final register numbers and are not patched later, apart from the destination that retarget
  // changes. Generation stops at the first statement that returns, so what follows it is neither
  // checked nor emitted.
  std::vector<std::uint32_t> run(const QelShaderFunction& entry) {
    mScopes.emplace_back();
    declareGlobals(entry);
    mScopes.emplace_back();  // parameters shadow globals
    declareParams(entry);
    mScopes.emplace_back();  // the body's locals shadow parameters
    bool returned = false;
    for (const QelShaderStmtPtr& s : entry.body) {
      if (statement(*s, entry)) {
        returned = true;
        break;
      }
    }
    // Falling off the end is fine for a void entry, whose results are all out parameters; they are
    // moved here because no return statement did it.
    if (!returned) {
      if (entry.returnType.kind != QelShaderType::kVoid)
        fail(entry.loc, "X3507", "'" + entry.name + "': not all control paths return a value");
      finishOutputs(entry);
    }
    checkSlots(entry.loc);
    return assemble();
  }

  // The profiles bound the instruction slots a shader may use: vs_2_0 256,
  // ps_2_0 64 arithmetic and 32 texture slots. Matrix macros take one slot
  // per row they produce.
  void checkSlots(QelShaderLoc loc) const {
    unsigned arithmetic = 0;
    unsigned texture = 0;
    // Steps over whole instructions: the length in the token counts its parameters, and 1 is added
    // for the token itself. Definitions and declarations are not in mCode and so take no slots
    // here.
    for (size_t i = 0; i < mCode.size(); i += 1 + instructionLength(mCode[i])) {
      const std::uint32_t op = instructionOpcode(mCode[i]);
      if (op == kOpTex || op == kOpTexKill) {
        ++texture;
      } else if (op == kOpM4x4 || op == kOpM3x4) {
        arithmetic += 4;
      } else if (op == kOpM4x3 || op == kOpM3x3) {
        arithmetic += 3;
      } else if (op == kOpM3x2) {
        arithmetic += 2;
      } else {
        ++arithmetic;
      }
    }
    const unsigned arithmeticLimit = mPixel ? 64 : 256;
    if (arithmetic > arithmeticLimit)
      fail(loc, "X5608", "the code uses " + std::to_string(arithmetic) + " arithmetic instruction slots; " +
                             (mPixel ? "ps_2_0" : "vs_2_0") + " allows " + std::to_string(arithmeticLimit));
    if (mPixel && texture > 32)
      fail(loc, "X5609", "the code uses " + std::to_string(texture) + " texture instruction slots; ps_2_0 allows 32");
  }

 private:
  // ---------------------------------------------------------------- setup

  Variable* newVar() {
    // Pointers to variables are kept in scopes, structs and lists. A deque leaves them valid when
    // it grows at the end; a vector would not.
    mVars.emplace_back();
    return &mVars.back();
  }

  // Looks at the innermost scope alone, so a name may hide one further out but not repeat inside
  // its own scope.
  void bind(Variable* v, QelShaderLoc loc) {
    auto& scope = mScopes.back();
    if (scope.count(v->name)) fail(loc, "X3003", "redefinition of '" + v->name + "'");
    scope[v->name] = v;
  }

  // Searches from the innermost scope outwards, which is what makes shadowing work. Null means
  // undeclared; the callers report it.
  Variable* lookup(const std::string& name) {
    for (auto it = mScopes.rbegin(); it != mScopes.rend(); ++it) {
      auto f = it->find(name);
      if (f != it->end()) return f->second;
    }
    return nullptr;
  }

  // A matrix lies in constants by column, one register for each: float4x3 takes 3 registers and
  // float3x4 takes 4. mul relies on this layout.
  int registerCount(const QelShaderType& t) const { return t.kind == QelShaderType::kMatrix ? t.cols : 1; }

  void declareGlobals(const QelShaderFunction& entry) {
    struct Pending {
      Variable* var;
      QelShaderLoc loc;
    };
    // Uniforms without a register wait here until every explicit binding is known. Placed at once,
    // an early one could take a register that a later declaration names.
    std::vector<Pending> autoConst;
    std::vector<Pending> autoSampler;
    std::vector<bool> constUsed(mConstLimit, false);
    std::vector<bool> samplerUsed(kPs20Samplers, false);
    auto addUniform = [&](const std::string& name, const QelShaderType& type, char cls, int index, QelShaderLoc loc) {
      Variable* v = newVar();
      v->name = name;
      v->type = type;
      // Textures get a name and no register. Reading one is an error later on; sampling goes
      // through the sampler.
      if (type.kind == QelShaderType::kTexture) {
        v->storage = Variable::kTexture;
        if (cls != 0 && cls != 't' && cls != 's') fail(loc, "X3000", "textures bind to t or s registers");
      } else if (type.kind == QelShaderType::kSampler) {
        v->storage = Variable::kSampler;
        v->regType = kRegSampler;
        if (cls != 0 && cls != 's') fail(loc, "X3000", "samplers bind to s registers");
        if (cls == 's') {
          if (index >= static_cast<int>(kPs20Samplers)) fail(loc, "X4509", "sampler register out of range");
          if (samplerUsed[index]) fail(loc, "X4500", "overlapping register bindings for s" + std::to_string(index));
          samplerUsed[index] = true;
          v->number = static_cast<std::uint32_t>(index);
        } else {
          autoSampler.push_back({v, loc});
        }
      } else if (type.isNumeric()) {
        v->storage = Variable::kUniform;
        v->regType = kRegConst;
        if (cls != 0 && cls != 'c') fail(loc, "X3000", "numeric uniforms bind to c registers");
        if (cls == 'c') {
          // A matrix must fit as a whole: float4x4 at c5 claims c5 to c8, and any overlap with
          // another explicit binding is reported with the register it hits.
          const int n = registerCount(type);
          if (index + n > static_cast<int>(mConstLimit)) fail(loc, "X4509", "constant register out of range");
          for (int k = 0; k < n; ++k) {
            if (constUsed[index + k])
              fail(loc, "X4500", "overlapping register bindings for c" + std::to_string(index + k));
            constUsed[index + k] = true;
          }
          v->number = static_cast<std::uint32_t>(index);
        } else {
          autoConst.push_back({v, loc});
        }
      } else {
        fail(loc, "X3000", "unsupported uniform type");
      }
      bind(v, loc);
    };
    for (const QelShaderGlobal& g : mProgram.globals) {
      if (g.isStaticConst) {
        if (!g.type.isVectorLike()) fail(g.loc, "X3000", "static constants must be scalars or vectors");
        // The initialiser sees the globals declared so far. Earlier static constants fold, while a
        // uniform yields a register value and is refused below.
        Value init = expr(*g.init);
        if (init.kind != Value::kConst) fail(g.init->loc, "X3000", "initializer of '" + g.name + "' is not constant");
        Variable* v = newVar();
        v->storage = Variable::kConstant;
        v->name = g.name;
        v->type = g.type;
        // Converted once at the declaration, so every later read can hand out the stored value as
        // it is: a float3 initialised with 1 is kept as (1, 1, 1).
        v->constant = convert(std::move(init), g.type, g.init->loc);
        bind(v, g.loc);
        continue;
      }
      addUniform(g.name, g.type, g.registerClass, g.registerIndex, g.loc);
    }
    for (const QelShaderParam& p : entry.params) {
      // Uniform parameters join the globals' scope and pools, so one named like a global counts as
      // a redefinition.
      if (p.direction == QelShaderParam::kUniform) addUniform(p.name, p.type, 0, -1, p.loc);
    }
    for (const Pending& p : autoConst) {
      const int n = registerCount(p.var->type);
      int start = -1;
      // First fit over a run of n free registers. With c2 bound explicitly, a float4x4 starts at
      // c3, and a float declared after it still gets c0.
      for (int r = 0; r + n <= static_cast<int>(mConstLimit) && start < 0; ++r) {
        bool free = true;
        for (int k = 0; k < n; ++k) free = free && !constUsed[r + k];
        if (free) start = r;
      }
      if (start < 0) fail(p.loc, "X4509", "out of constant registers for '" + p.var->name + "'");
      for (int k = 0; k < n; ++k) constUsed[start + k] = true;
      p.var->number = static_cast<std::uint32_t>(start);
    }
    for (const Pending& p : autoSampler) {
      int s = -1;
      // The same first fit for samplers, which take one register apiece.
      for (int r = 0; r < static_cast<int>(kPs20Samplers) && s < 0; ++r) {
        if (!samplerUsed[r]) s = r;
      }
      if (s < 0) fail(p.loc, "X4509", "out of sampler registers for '" + p.var->name + "'");
      samplerUsed[s] = true;
      p.var->number = static_cast<std::uint32_t>(s);
    }
    // Constants of the shader itself go above every uniform register.
    mFirstDef = 0;
    // Ends one past the highest uniform register, gaps included: uniforms in c0 and c7 put the
    // first literal in c8. This has to be settled before the body is generated, since constOperand
    // builds register numbers from it.
    for (std::uint32_t r = 0; r < mConstLimit; ++r) {
      if (constUsed[r]) mFirstDef = r + 1;
    }
  }

  // Maps a semantic to the input register of this profile.
  void bindInput(Variable* v, const QelShaderSemantic& sem, QelShaderLoc loc) {
    if (!sem.present) fail(loc, "X4502", "input '" + v->name + "' is missing a semantic");
    if (!v->type.isVectorLike()) fail(loc, "X4502", "input '" + v->name + "' must be a scalar or vector");
    v->storage = Variable::kInput;
    // The index is part of the key and defaults to 0, so TEXCOORD and TEXCOORD0 are the same
    // semantic and clash when both are used.
    const std::string key = sem.name + std::to_string(sem.index);
    if (mInputSemantics.count(key)) fail(sem.loc, "X4502", "duplicate input semantic '" + key + "'");
    mInputSemantics[key] = true;
    if (!mPixel) {
      static const struct {
        const char* name;
        std::uint32_t usage;
      } kUsages[] = {{"POSITION", kUsagePosition}, {"BLENDWEIGHT", kUsageBlendWeight},
                     {"BLENDINDICES", kUsageBlendIndices}, {"NORMAL", kUsageNormal},
                     {"PSIZE", kUsagePSize}, {"TEXCOORD", kUsageTexCoord},
                     {"TANGENT", kUsageTangent}, {"BINORMAL", kUsageBinormal},
                     {"COLOR", kUsageColor}};
      bool found = false;
      for (const auto& u : kUsages) {
        if (sem.name == u.name) {
          v->dclUsage = u.usage;
          found = true;
        }
      }
      // The vertex profile ties a semantic to a usage and an index, whereas the register number
      // below is merely the order of declaration.
      if (!found || sem.index > 15) fail(sem.loc, "X4502", "invalid vs_2_0 input semantic '" + key + "'");
      if (mNextInput >= kVs20Inputs) fail(sem.loc, "X4502", "too many vertex shader inputs");
      v->dclIndex = static_cast<std::uint32_t>(sem.index);
      v->regType = kRegInput;
      // Inputs are numbered whether or not they are read. An unread one leaves a gap in the
      // declarations and does not renumber the others.
      v->number = mNextInput++;
      return;
    }
    // In a pixel shader the semantic itself fixes the register: TEXCOORD3 is t3 and COLOR1 is v1,
    // independent of the order of declaration.
    if (sem.name == "TEXCOORD" && sem.index < static_cast<int>(kPs20TexCoordInputs)) {
      v->regType = kRegTexture;
      v->number = static_cast<std::uint32_t>(sem.index);
    } else if (sem.name == "COLOR" && sem.index < static_cast<int>(kPs20ColorInputs)) {
      v->regType = kRegInput;
      v->number = static_cast<std::uint32_t>(sem.index);
    } else if (sem.name == "POSITION") {
      // Shared vertex-output structs carry the position; ps_2_0 cannot read it.
      v->inputReadable = false;
      v->inputProblem = "'" + key + "' cannot be read by a ps_2_0 shader";
    } else {
      fail(sem.loc, "X4502", "invalid ps_2_0 input semantic '" + key + "'");
    }
  }

  // Maps a semantic to an output register. Out parameters and the return value share
  // mOutputSemantics, so the same output cannot be claimed by both.
  OutputBinding outputFor(const QelShaderSemantic& sem, const QelShaderType& type, const std::string& name,
                          QelShaderLoc loc) {
    if (!sem.present) fail(loc, "X4503", "output '" + name + "' is missing a semantic");
    if (!type.isVectorLike()) fail(loc, "X4503", "output '" + name + "' must be a scalar or vector");
    OutputBinding b;
    b.present = true;
    b.loc = loc;
    b.name = name;
    // One bit for each component from x upwards: a float3 gives 0x7. Some outputs below replace it
    // with their own width.
    b.mask = (1u << type.components()) - 1u;
    const std::string key = sem.name + std::to_string(sem.index);
    if (mOutputSemantics.count(key)) fail(sem.loc, "X4503", "duplicate output semantic '" + key + "'");
    mOutputSemantics[key] = true;
    if (!mPixel) {
      if (sem.name == "POSITION" && sem.index == 0) {
        b.regType = kRegRastOut;
        b.number = kRastOutPosition;
        // Set when the output is declared, not when it is written. That is enough, because
        // finishOutParam demands that out parameters are filled and a return value is written in
        // full.
        mWritesPosition = true;
      } else if (sem.name == "PSIZE" && sem.index == 0) {
        b.regType = kRegRastOut;
        b.number = kRastOutPointSize;
        b.mask = 1;
      } else if (sem.name == "FOG" && sem.index == 0) {
        b.regType = kRegRastOut;
        b.number = kRastOutFog;
        b.mask = 1;
      } else if (sem.name == "COLOR" && sem.index < static_cast<int>(kVs20ColorOuts)) {
        b.regType = kRegAttrOut;
        b.number = static_cast<std::uint32_t>(sem.index);
      } else if (sem.name == "TEXCOORD" && sem.index < static_cast<int>(kVs20TexCoordOuts)) {
        b.regType = kRegTexCrdOut;
        b.number = static_cast<std::uint32_t>(sem.index);
      } else {
        fail(sem.loc, "X4503", "invalid vs_2_0 output semantic '" + key + "'");
      }
    } else {
      if (sem.name == "COLOR" && sem.index < static_cast<int>(kPs20ColorOuts)) {
        b.regType = kRegColorOut;
        b.number = static_cast<std::uint32_t>(sem.index);
        // Colour outputs are written whole.
        b.mask = 0xF;
        if (sem.index == 0) mWritesColor = true;
      } else if (sem.name == "DEPTH" && sem.index == 0) {
        b.regType = kRegDepthOut;
        b.number = 0;
        b.mask = 1;
      } else {
        fail(sem.loc, "X4503", "invalid ps_2_0 output semantic '" + key + "'");
      }
    }
    return b;
  }

  // Creates a variable with a temporary of its own; a struct gets one for each member, even for a
  // scalar. Nothing is marked as written yet, so reading it before an assignment is an error.
  Variable* newLocal(const std::string& name, const QelShaderType& type, QelShaderLoc loc) {
    Variable* v = newVar();
    v->name = name;
    v->type = type;
    if (type.kind == QelShaderType::kStruct) {
      v->storage = Variable::kStruct;
      for (const QelShaderMember& m : mProgram.structs[type.structIndex].members) {
        if (!m.type.isVectorLike()) fail(m.loc, "X3000", "struct members of locals must be scalars or vectors");
        v->members.push_back(newLocal(m.name, m.type, loc));
      }
      return v;
    }
    if (!type.isVectorLike()) fail(loc, "X3000", "local variables must be scalars, vectors or structs");
    v->storage = Variable::kLocal;
    v->regType = kRegTemp;
    v->number = static_cast<std::uint32_t>(allocTemp(loc));
    // Hands the register to the current block, which frees it at its closing brace.
    mScopeTemps.back().push_back(static_cast<int>(v->number));
    return v;
  }

  // Opens the list of temporaries that the body's outermost locals also use. Input parameters get
  // input registers, out parameters get temporaries, and uniform parameters were already dealt
  // with in declareGlobals.
  void declareParams(const QelShaderFunction& entry) {
    mScopeTemps.emplace_back();
    for (const QelShaderParam& p : entry.params) {
      if (p.direction == QelShaderParam::kUniform) continue;
      if (p.direction == QelShaderParam::kInOut) fail(p.loc, "X3000", "inout parameters are not supported");
      if (p.type.kind == QelShaderType::kSampler || p.type.kind == QelShaderType::kTexture)
        fail(p.loc, "X3000", "samplers must be globals");
      if (p.direction == QelShaderParam::kIn) {
        Variable* v = newVar();
        v->name = p.name;
        v->type = p.type;
        if (p.type.kind == QelShaderType::kStruct) {
          v->storage = Variable::kStruct;
          for (const QelShaderMember& m : mProgram.structs[p.type.structIndex].members) {
            Variable* mv = newVar();
            mv->name = m.name;
            mv->type = m.type;
            // Struct members carry their own semantics and become separate inputs; the parameter
            // itself takes no register.
            bindInput(mv, m.semantic, m.loc);
            v->members.push_back(mv);
          }
        } else {
          bindInput(v, p.semantic, p.loc);
        }
        bind(v, p.loc);
        continue;
      }
      Variable* v = newLocal(p.name, p.type, p.loc);
      if (v->storage == Variable::kStruct) {
        const auto& members = mProgram.structs[p.type.structIndex].members;
        // Members of the variable stand in the order of the struct, so the same index finds the
        // semantic that belongs to each.
        for (size_t k = 0; k < members.size(); ++k)
          v->members[k]->output = outputFor(members[k].semantic, members[k].type, members[k].name, members[k].loc);
      } else {
        v->output = outputFor(p.semantic, p.type, p.name, p.loc);
      }
      // The order kept here is the order in which finishOutputs later emits the moves.
      mOutParams.push_back(v);
      bind(v, p.loc);
    }
    // Return outputs are listed in member order too; the return statement pairs them with the
    // members of the returned struct by index.
    const QelShaderType& rt = entry.returnType;
    if (rt.kind == QelShaderType::kStruct) {
      for (const QelShaderMember& m : mProgram.structs[rt.structIndex].members)
        mReturnOutputs.push_back(outputFor(m.semantic, m.type, m.name, m.loc));
    } else if (rt.kind != QelShaderType::kVoid) {
      mReturnOutputs.push_back(outputFor(entry.semantic, rt, entry.name, entry.loc));
    } else if (entry.semantic.present) {
      fail(entry.semantic.loc, "X3000", "a void function cannot have a semantic");
    }
  }

  // ------------------------------------------------------------ registers

  int allocTemp(QelShaderLoc loc) {
    // Takes the lowest free register. The used set is one 32-bit word, so the limit may not exceed
    // 32.
    for (unsigned r = 0; r < mTempLimit; ++r) {
      if (!(mTempUsed & (1u << r))) {
        mTempUsed |= 1u << r;
        return static_cast<int>(r);
      }
    }
    fail(loc, "X5000", "the shader needs more than " + std::to_string(mTempLimit) + " temporary registers");
  }
  void freeTemp(int r) {
    // -1 stands for a value that owns nothing, so callers can release without asking first.
    if (r >= 0) mTempUsed &= ~(1u << r);
  }
  // Clearing the owner makes a second release of the same object harmless. Another copy of the
  // value would still name the register, which may have been given out again by then.
  void release(Value& v) {
    freeTemp(v.ownedTemp);
    v.ownedTemp = -1;
  }

  // Wraps a temporary just written as a value that owns it, reading lanes in plain order.
  Value tempValue(int temp, int comps) {
    Value v;
    v.kind = Value::kReg;
    v.type = QelShaderType::vec(comps);
    v.op.regType = kRegTemp;
    v.op.number = static_cast<std::uint32_t>(temp);
    v.ownedTemp = temp;
    return v;
  }

  // Places a constant's components in def registers and returns an operand
  // reading them.
  Operand constOperand(const Value& v, QelShaderLoc loc) {
    const int n = v.comps();
    // Tries the existing registers in turn and appends a new one when none can take every
    // component. One instruction source reads one register, so a constant cannot be split over
    // two.
    for (size_t r = 0; r <= mDefs.size(); ++r) {
      if (r == mDefs.size()) {
        if (mFirstDef + mDefs.size() >= mConstLimit) fail(loc, "X4509", "out of constant registers for literals");
        mDefs.emplace_back();
      }
      // Works on a copy, so a register that turns out too full is left as it was. Slots already
      // filled do not move, which keeps operands in emitted code valid.
      DefRegister trial = mDefs[r];
      Operand op;
      op.regType = kRegConst;
      op.number = mFirstDef + static_cast<std::uint32_t>(r);
      bool fits = true;
      for (int k = 0; k < n && fits; ++k) {
        int slot = -1;
        for (int s = 0; s < trial.used; ++s) {
          // Shares equal components: after 0.5 has taken slot 0, the constant (0.5, 1) adds 1 in
          // slot 1 and reads the same register as .xy, while (1, 1) then needs no new slot and
          // reads .yy.
          if (sameBits(trial.v[s], v.c[k])) slot = s;
        }
        if (slot < 0) {
          if (trial.used == 4) {
            fits = false;
          } else {
            slot = trial.used++;
            trial.v[slot] = v.c[k];
          }
        }
        if (fits) op.swz[k] = static_cast<std::uint8_t>(slot);
      }
      if (fits) {
        mDefs[r] = trial;
        return op;
      }
    }
    fail(loc, "X4509", "out of constant registers for literals");
  }

  // Turns a value into something an instruction can read. For a constant this claims space in a
  // def register, so it is called when code is really emitted and not while folding.
  Operand operand(const Value& v, QelShaderLoc loc) {
    if (v.kind == Value::kConst) return constOperand(v, loc);
    if (v.kind != Value::kReg) fail(loc, "X3017", "a " + typeName(v.type, mProgram) + " cannot be used here");
    return v.op;
  }

  // Source swizzle for lanes 0..n-1, the rest repeating the last lane.
  static std::uint32_t swizzleBits(const Operand& op, int n) {
    if (n < 1) n = 1;
    if (n > 4) n = 4;
    bool identity = true;
    // If the lanes that count are in order, the plain swizzle is used and the others are left
    // alone; .xyz of a register is encoded as .xyzw. Lanes .zx of a pair become .zxxx.
    for (int k = 0; k < n; ++k) identity = identity && op.swz[k] == k;
    if (identity) return kSwizzleIdentity;
    unsigned s[4];
    for (int k = 0; k < 4; ++k) s[k] = op.swz[k < n ? k : n - 1];
    return swizzle(s[0], s[1], s[2], s[3]);
  }
  static std::uint32_t srcToken(const Operand& op, std::uint32_t swz8) {
    return sourceToken(op.regType, op.number, swz8, op.neg ? kSrcModNeg : kSrcModNone);
  }

  void emit(std::uint32_t opcode, std::initializer_list<std::uint32_t> params, std::uint32_t controls = 0) {
    // Remembers where the newest instruction starts, for retarget. Each place that appends to
    // mCode has to keep this up to date.
    mLastInstruction = mCode.size();
    mCode.push_back(instructionToken(opcode, static_cast<std::uint32_t>(params.size()), controls));
    mCode.insert(mCode.end(), params.begin(), params.end());
  }

  // A component-wise instruction writing lanes 0..n-1 of the result to the
  // destination components `lanes[0..n-1]`; sources are remapped so that
  // lane k of each source lands on component lanes[k].
  void emitWise(std::uint32_t opcode, std::uint32_t dstType, std::uint32_t dstNumber, const int* lanes, int n,
                const std::vector<Operand>& srcs, bool saturate = false) {
    std::uint32_t mask = 0;
    for (int k = 0; k < n; ++k) mask |= 1u << lanes[k];
    std::vector<std::uint32_t> params;
    params.push_back(destToken(dstType, dstNumber, mask, saturate ? kResultSaturate : 0));
    for (const Operand& s : srcs) {
      // Example: lanes {2, 3} with source .xy. Component z takes x and w takes y, the unwritten y
      // component copies its neighbour, and the result is dst.zw, src.xxxy.
      unsigned pos[4] = {s.swz[0], s.swz[0], s.swz[0], s.swz[0]};
      for (int k = 0; k < n; ++k) pos[lanes[k]] = s.swz[k];
      // Components outside the mask repeat their neighbour so that common
      // swizzles read back in their short form.
      for (int c = 1; c < 4; ++c) {
        if (!(mask & (1u << c))) pos[c] = pos[c - 1];
      }
      bool identity = true;
      // Components outside the mask do not affect the result, so they are ignored when deciding
      // whether the plain swizzle will do.
      for (int c = 0; c < 4; ++c) identity = identity && (!(mask & (1u << c)) || pos[c] == static_cast<unsigned>(c));
      const std::uint32_t swz8 = identity ? kSwizzleIdentity : swizzle(pos[0], pos[1], pos[2], pos[3]);
      params.push_back(srcToken(s, swz8));
    }
    mLastInstruction = mCode.size();
    mCode.push_back(instructionToken(opcode, static_cast<std::uint32_t>(params.size())));
    mCode.insert(mCode.end(), params.begin(), params.end());
  }

  // When `v` is the temporary the last instruction has just written, in
  // full and in order, that instruction writes `type`/`number` instead and
  // the move is saved. Matrix macros may not write a register they read,
  // and pixel colour outputs and texture loads keep their own rules, so
  // those are left alone.
  bool retarget(Value& v, std::uint32_t type, std::uint32_t number) {
    // Without an owned temporary the value belongs to a variable or input, and redirecting the
    // instruction would leave that variable unwritten. A negated value needs its move, because the
    // sign is applied when it is read.
    if (v.kind != Value::kReg || v.ownedTemp < 0 || v.op.neg || mLastInstruction + 1 >= mCode.size()) return false;
    const int n = v.comps();
    for (int k = 0; k < n; ++k) {
      // Rejects reordered and broadcast values: a dot product widened to float3 reads .xxx, and
      // the instruction wrote x alone.
      if (v.op.swz[k] != k) return false;
    }
    const std::uint32_t inst = mCode[mLastInstruction];
    const std::uint32_t opcode = instructionOpcode(inst);
    if (opcode == kOpTex || opcode == kOpTexKill) return false;
    if (opcode >= kOpM4x4 && opcode <= kOpM3x2) {
      const std::uint32_t len = instructionLength(inst);
      // The parameters after the destination are the sources; index 1 is the destination itself.
      for (std::uint32_t k = 2; k <= len && mLastInstruction + k < mCode.size(); ++k) {
        const std::uint32_t src = mCode[mLastInstruction + k];
        if (paramRegisterType(src) == type && paramRegisterNumber(src) == number) return false;
      }
    }
    if (type == kRegColorOut || type == kRegDepthOut) return false;
    std::uint32_t& dst = mCode[mLastInstruction + 1];
    // The mask must match exactly. A constructor's last move fills some lanes only and a truncated
    // value was written wider than needed, so both keep the extra move.
    if (paramRegisterType(dst) != kRegTemp || paramRegisterNumber(dst) != v.op.number ||
        destWriteMask(dst) != (1u << n) - 1u)
      return false;
    // Carries the saturate modifier over to the new destination. The old temporary is free
    // afterwards, as nothing written there is needed any more.
    dst = destToken(type, number, destWriteMask(dst), dst & kResultModMask);
    release(v);
    return true;
  }

  static const int* identityLanes() {
    static const int kLanes[4] = {0, 1, 2, 3};
    return kLanes;
  }

  // Broadcasts a scalar operand to n lanes.
  static Operand widen(Operand op, int from, int n) {
    // Leaves vectors alone. For a scalar held in .z and n = 3, the lanes become .zzz.
    if (from == 1) {
      for (int k = 1; k < n; ++k) op.swz[k] = op.swz[0];
    }
    return op;
  }

  // ---------------------------------------------------------- conversions

  Value convert(Value v, const QelShaderType& to, QelShaderLoc loc) {
    // Matrices, structs and samplers pass when the type is exactly the same; nothing is converted
    // for them.
    if (v.kind == Value::kStruct || v.kind == Value::kSampler || v.kind == Value::kMatrix || v.kind == Value::kVoid ||
        !to.isVectorLike()) {
      if (v.type == to && v.kind != Value::kVoid) return v;
      fail(loc, "X3017", "cannot implicitly convert from '" + typeName(v.type, mProgram) + "' to '" +
                             typeName(to, mProgram) + "'");
    }
    const int n = v.comps();
    const int m = to.components();
    if (n == m) return v;
    // Broadcasting fills the constant components and the swizzle together, so the same lines serve
    // constants and registers without emitting code. Ownership of the temporary travels along with
    // the value.
    if (n == 1) {
      for (int k = 1; k < m; ++k) {
        v.c[k] = v.c[0];
        v.op.swz[k] = v.op.swz[0];
      }
      v.type = to;
      return v;
    }
    if (n > m) {  // truncation keeps the leading components
      v.type = to;
      return v;
    }
    fail(loc, "X3017", "cannot implicitly convert from '" + typeName(v.type, mProgram) + "' to '" +
                           typeName(to, mProgram) + "'");
  }

  void requireVector(const Value& v, QelShaderLoc loc) {
    if (v.kind != Value::kConst && v.kind != Value::kReg)
      fail(loc, "X3020", "'" + typeName(v.type, mProgram) + "' is not a scalar or vector here");
  }

  // Size of a component-wise result: scalars broadcast, longer vectors are
  // cut to the shorter one.
  static int commonSize(std::initializer_list<const Value*> vs) {
    // 0 stands for no vector seen yet. A scalar with a float3 gives 3, float4 with float2 gives 2,
    // and scalars alone give 1.
    int n = 0;
    for (const Value* v : vs) {
      const int c = v->comps();
      if (c == 1) continue;
      n = n == 0 ? c : std::min(n, c);
    }
    return n == 0 ? 1 : n;
  }

  // ---------------------------------------------------------- expressions

  Value expr(const QelShaderExpr& e) {
    switch (e.kind) {
      case QelShaderExpr::kLiteral: {
        Value v;
        v.kind = Value::kConst;
        v.type = QelShaderType::vec(1);
        v.c[0] = e.value;
        return v;
      }
      case QelShaderExpr::kIdent:
        return identifier(e);
      case QelShaderExpr::kUnary: {
        Value v = expr(*e.args[0]);
        requireVector(v, e.loc);
        if (e.op == '-') {
          // Constants are negated in place. For a register the sign becomes a source modifier, so
          // it costs no instruction, and two minus signs cancel.
          if (v.kind == Value::kConst) {
            for (float& c : v.c) c = -c;
          } else {
            v.op.neg = !v.op.neg;
          }
        }
        return v;
      }
      case QelShaderExpr::kBinary: {
        // Operands are generated left to right.
        Value a = expr(*e.args[0]);
        Value b = expr(*e.args[1]);
        return binary(e.op, std::move(a), std::move(b), e.loc);
      }
      case QelShaderExpr::kConstructor:
        return constructor(e);
      case QelShaderExpr::kMember:
        return member(e);
      case QelShaderExpr::kCall:
        return call(e);
    }
    fail(e.loc, "X3000", "unsupported expression");
  }

  Value identifier(const QelShaderExpr& e) {
    Variable* var = lookup(e.name);
    if (!var) fail(e.loc, "X3004", "undeclared identifier '" + e.name + "'");
    return readVariable(var, e.loc);
  }

  Value readVariable(Variable* var, QelShaderLoc loc) {
    Value v;
    v.type = var->type;
    switch (var->storage) {
      case Variable::kConstant:
        return var->constant;
      case Variable::kStruct:
        v.kind = Value::kStruct;
        v.var = var;
        return v;
      case Variable::kSampler:
        v.kind = Value::kSampler;
        v.sampler = var->number;
        return v;
      case Variable::kTexture:
        fail(loc, "X3000", "textures are sampled through their sampler; '" + var->name + "' cannot be read");
      case Variable::kUniform:
        v.kind = var->type.kind == QelShaderType::kMatrix ? Value::kMatrix : Value::kReg;
        v.op.regType = kRegConst;
        v.op.number = var->number;
        return v;
      case Variable::kInput:
        if (!var->inputReadable) fail(loc, "X4502", var->inputProblem);
        // Inputs are declared when first read, so a semantic that the body ignores adds no
        // declaration.
        markInputRead(var);
        v.kind = Value::kReg;
        v.op.regType = var->regType;
        v.op.number = var->number;
        return v;
      case Variable::kLocal: {
        // Asks for the whole variable, even if a swizzle will take one component: after v.x = 1 on
        // a float2, reading v.x still fails until y is written. Struct members are checked one by
        // one, since each is a variable.
        const std::uint32_t need = (1u << var->type.components()) - 1u;
        if ((var->writtenMask & need) != need)
          fail(loc, "X4000", "use of potentially uninitialized variable '" + var->name + "'");
        v.kind = Value::kReg;
        v.op.regType = kRegTemp;
        v.op.number = var->number;
        return v;
      }
    }
    fail(loc, "X3000", "unsupported variable");
  }

  void markInputRead(Variable* var) {
    for (const Variable* d : mDeclaredInputs) {
      if (d == var) return;
    }
    mDeclaredInputs.push_back(var);
  }

  Value binary(char op, Value a, Value b, QelShaderLoc loc) {
    if (a.kind == Value::kMatrix || b.kind == Value::kMatrix)
      fail(loc, "X3020", "matrix arithmetic other than mul() is not supported");
    requireVector(a, loc);
    requireVector(b, loc);
    const int n = commonSize({&a, &b});
    // Taken before the operands are widened, to know how many different divisors there are. A
    // float3 divided by a float counts 1, though both sides become float3 below.
    const int divisorComps = std::min(b.comps(), n);
    a = convert(std::move(a), QelShaderType::vec(n), loc);
    b = convert(std::move(b), QelShaderType::vec(n), loc);
    // Two constants fold right here and reserve neither a temporary nor a def register.
    if (a.kind == Value::kConst && b.kind == Value::kConst) {
      Value r = a;
      for (int k = 0; k < n; ++k) {
        switch (op) {
          case '+': r.c[k] = a.c[k] + b.c[k]; break;
          case '-': r.c[k] = a.c[k] - b.c[k]; break;
          case '*': r.c[k] = a.c[k] * b.c[k]; break;
          default: r.c[k] = a.c[k] / b.c[k]; break;
        }
      }
      return r;
    }
    if (op == '/') {
      if (b.kind == Value::kConst) {
        // A constant divisor is inverted at compile time: x / 4 becomes x * 0.25, with no rcp.
        for (int k = 0; k < n; ++k) b.c[k] = 1.0f / b.c[k];
        return binary('*', std::move(a), std::move(b), loc);
      }
      // rcp is scalar: one instruction per component of the divisor.
      const Operand bo = operand(b, loc);
      const int t = allocTemp(loc);
      // A float3 over a float takes one rcp and a multiplication that broadcasts it; a float3 over
      // a float3 takes three rcp, each writing its own component of the same temporary.
      for (int k = 0; k < divisorComps; ++k) {
        emit(kOpRcp, {destToken(kRegTemp, static_cast<std::uint32_t>(t), 1u << k),
                      srcToken(bo, swizzleReplicate(bo.swz[k]))});
      }
      release(b);
      return binary('*', std::move(a), tempValue(t, divisorComps), loc);
    }
    const std::uint32_t opcode = op == '+' ? kOpAdd : op == '-' ? kOpSub : kOpMul;
    return wise(opcode, {&a, &b}, n, loc);
  }

  // Emits a component-wise instruction into a fresh temporary.
  Value wise(std::uint32_t opcode, std::initializer_list<Value*> args, int n, QelShaderLoc loc, bool sat = false) {
    std::vector<Operand> ops;
    for (Value* v : args) ops.push_back(widen(operand(*v, loc), v->comps(), n));
    // Allocated while the arguments still hold their registers, so the destination differs from
    // all sources. The arguments are released once the instruction is out, which lets the next one
    // reuse them.
    const int t = allocTemp(loc);
    emitWise(opcode, kRegTemp, static_cast<std::uint32_t>(t), identityLanes(), n, ops, sat);
    for (Value* v : args) release(*v);
    return tempValue(t, n);
  }

  Value constructor(const QelShaderExpr& e) {
    if (!e.type.isVectorLike()) fail(e.loc, "X3000", "matrix constructors are not supported");
    const int n = e.type.components();
    std::vector<Value> parts;
    int total = 0;
    bool allConst = true;
    for (const QelShaderExprPtr& a : e.args) {
      Value v = expr(*a);
      requireVector(v, a->loc);
      total += v.comps();
      allConst = allConst && v.kind == Value::kConst;
      parts.push_back(std::move(v));
    }
    // A lone scalar fills the whole vector: float4(x) is x in all lanes. Otherwise the component
    // counts have to add up exactly.
    if (parts.size() == 1 && parts[0].comps() == 1) return convert(std::move(parts[0]), e.type, e.loc);
    if (total != n)
      fail(e.loc, "X3014", "incorrect number of arguments to numeric-type constructor");
    if (allConst) {
      Value r;
      r.kind = Value::kConst;
      r.type = e.type;
      int k = 0;
      for (const Value& p : parts) {
        for (int c = 0; c < p.comps(); ++c) r.c[k++] = p.c[c];
      }
      return r;
    }
    // One part of the right size is the result already and needs no move.
    if (parts.size() == 1) return std::move(parts[0]);
    const int t = allocTemp(e.loc);
    int k = 0;
    for (Value& p : parts) {
      const int m = p.comps();
      int lanes[4];
      // Each part fills the next free lanes with one move: float4(v.xy, 0, 1) writes xy, then z,
      // then w. The target was allocated with all parts alive, so no move overwrites a part still
      // to be read.
      for (int c = 0; c < m; ++c) lanes[c] = k + c;
      emitWise(kOpMov, kRegTemp, static_cast<std::uint32_t>(t), lanes, m, {operand(p, e.args[0]->loc)});
      release(p);
      k += m;
    }
    return tempValue(t, n);
  }

  // Parses a swizzle; false when `name` is not one.
  static bool parseSwizzle(const std::string& name, int comps, int out[4], int& count) {
    if (name.empty() || name.size() > 4) return false;
    static const char kXyzw[] = "xyzw";
    static const char kRgba[] = "rgba";
    // Tries one letter set at a time, so .xg fails. Letters past the size of the value fail as
    // well, but a scalar can be repeated: .xxx is valid on a float.
    for (const char* set : {kXyzw, kRgba}) {
      bool ok = true;
      for (size_t k = 0; k < name.size() && ok; ++k) {
        const char* p = std::strchr(set, name[k]);
        ok = p != nullptr && name[k] != 0 && (p - set) < comps;
        if (ok) out[k] = static_cast<int>(p - set);
      }
      if (ok) {
        count = static_cast<int>(name.size());
        return true;
      }
    }
    return false;
  }

  Value member(const QelShaderExpr& e) {
    Value base = expr(*e.args[0]);
    if (base.kind == Value::kStruct) {
      for (Variable* m : base.var->members) {
        // Reads just the member asked for, so other members may still be unassigned.
        if (m->name == e.name) return readVariable(m, e.loc);
      }
      fail(e.loc, "X3018", "invalid subscript '" + e.name + "'");
    }
    if (base.kind != Value::kConst && base.kind != Value::kReg)
      fail(e.loc, "X3018", "invalid subscript '" + e.name + "'");
    int idx[4];
    int count = 0;
    if (!parseSwizzle(e.name, std::max(base.comps(), 1), idx, count))
      fail(e.loc, "X3018", "invalid subscript '" + e.name + "'");
    Value r = base;
    r.type = QelShaderType::vec(count);
    // Reads from base and writes to the copy; in place, .yx would lose a component. Applied to a
    // value already swizzled .zw, .y picks w. No code is emitted, and the result takes over the
    // temporary.
    for (int k = 0; k < count; ++k) {
      r.c[k] = base.c[idx[k]];
      r.op.swz[k] = base.op.swz[idx[k]];
    }
    return r;
  }

  void argCount(const QelShaderExpr& e, size_t n) {
    if (e.args.size() != n)
      fail(e.loc, "X3013", "'" + e.name + "': no matching " + std::to_string(e.args.size()) + " parameter function");
  }

  Value call(const QelShaderExpr& e) {
    const std::string& f = e.name;
    if (f == "mul") {
      argCount(e, 2);
      Value a = expr(*e.args[0]);
      Value b = expr(*e.args[1]);
      return mul(std::move(a), std::move(b), e.loc);
    }
    if (f == "dot") {
      argCount(e, 2);
      Value a = expr(*e.args[0]);
      Value b = expr(*e.args[1]);
      return dot(std::move(a), std::move(b), e.loc);
    }
    if (f == "saturate") {
      argCount(e, 1);
      Value a = expr(*e.args[0]);
      requireVector(a, e.loc);
      if (a.kind == Value::kConst) {
        // The inner fmax turns a NaN into 0, since it prefers the operand that is a number.
        // Register values use a move with the saturate modifier instead.
        for (float& c : a.c) c = std::fmin(std::fmax(c, 0.0f), 1.0f);
        return a;
      }
      return wise(kOpMov, {&a}, a.comps(), e.loc, true);
    }
    if (f == "min" || f == "max") {
      argCount(e, 2);
      Value a = expr(*e.args[0]);
      Value b = expr(*e.args[1]);
      requireVector(a, e.loc);
      requireVector(b, e.loc);
      const int n = commonSize({&a, &b});
      a = convert(std::move(a), QelShaderType::vec(n), e.loc);
      b = convert(std::move(b), QelShaderType::vec(n), e.loc);
      if (a.kind == Value::kConst && b.kind == Value::kConst) {
        for (int k = 0; k < n; ++k) a.c[k] = f == "min" ? std::fmin(a.c[k], b.c[k]) : std::fmax(a.c[k], b.c[k]);
        return a;
      }
      return wise(f == "min" ? kOpMin : kOpMax, {&a, &b}, n, e.loc);
    }
    if (f == "lerp") {
      argCount(e, 3);
      Value a = expr(*e.args[0]);
      Value b = expr(*e.args[1]);
      Value t = expr(*e.args[2]);
      requireVector(a, e.loc);
      requireVector(b, e.loc);
      requireVector(t, e.loc);
      const int n = commonSize({&a, &b, &t});
      a = convert(std::move(a), QelShaderType::vec(n), e.loc);
      b = convert(std::move(b), QelShaderType::vec(n), e.loc);
      t = convert(std::move(t), QelShaderType::vec(n), e.loc);
      // Folded only when all three are constant: lerp(2, 4, 0.25) gives 2.5. A single register
      // operand sends the whole expression to the instruction.
      if (a.kind == Value::kConst && b.kind == Value::kConst && t.kind == Value::kConst) {
        for (int k = 0; k < n; ++k) a.c[k] = a.c[k] + t.c[k] * (b.c[k] - a.c[k]);
        return a;
      }
      // lrp d, s0, s1, s2 = s0 * s1 + (1 - s0) * s2
      return wise(kOpLrp, {&t, &b, &a}, n, e.loc);
    }
    if (f == "tex2D") {
      argCount(e, 2);
      Value s = expr(*e.args[0]);
      Value uv = expr(*e.args[1]);
      return tex2D(std::move(s), std::move(uv), e);
    }
    if (f == "clip") {
      argCount(e, 1);
      clip(expr(*e.args[0]), e.loc);
      Value v;
      return v;
    }
    // Tells a function of the program apart from an unknown name, so the error says which of the
    // two it is.
    for (const QelShaderFunction& fn : mProgram.functions) {
      if (fn.name == f) fail(e.loc, "X3000", "calls to '" + f + "' are not supported: only intrinsics can be called");
    }
    fail(e.loc, "X3004", "undeclared identifier '" + f + "'");
  }

  Value dot(Value a, Value b, QelShaderLoc loc) {
    requireVector(a, loc);
    requireVector(b, loc);
    const int n = commonSize({&a, &b});
    a = convert(std::move(a), QelShaderType::vec(n), loc);
    b = convert(std::move(b), QelShaderType::vec(n), loc);
    if (a.kind == Value::kConst && b.kind == Value::kConst) {
      Value r = a;
      r.type = QelShaderType::vec(1);
      r.c[0] = 0;
      for (int k = 0; k < n; ++k) r.c[0] += a.c[k] * b.c[k];
      return r;
    }
    // A dot product of scalars is a plain product.
    if (n == 1) return wise(kOpMul, {&a, &b}, 1, loc);
    if (n == 2) {
      Value p = wise(kOpMul, {&a, &b}, 2, loc);
      // The two lanes of the product are viewed as two scalars that own nothing; p's register is
      // reused for the sum and passes to the result below.
      Value x = p;
      x.type = QelShaderType::vec(1);
      x.ownedTemp = -1;
      Value y = x;
      y.op.swz[0] = 1;
      const std::uint32_t t = p.op.number;
      // Writes x of the register it reads, which works because an instruction reads its sources
      // before it writes. For a = (1, 2) and b = (3, 4) the product holds (3, 8) and the sum puts
      // 11 in x.
      emitWise(kOpAdd, kRegTemp, t, identityLanes(), 1, {x.op, y.op});
      Value r = tempValue(static_cast<int>(t), 1);
      return r;
    }
    const Operand ao = operand(a, loc);
    const Operand bo = operand(b, loc);
    const int t = allocTemp(loc);
    emit(n == 4 ? kOpDp4 : kOpDp3,
         {destToken(kRegTemp, static_cast<std::uint32_t>(t), 1), srcToken(ao, swizzleBits(ao, n)),
          srcToken(bo, swizzleBits(bo, n))});
    release(a);
    release(b);
    return tempValue(t, 1);
  }

  Value mul(Value a, Value b, QelShaderLoc loc) {
    if (a.kind == Value::kMatrix && b.kind == Value::kMatrix)
      fail(loc, "X3000", "matrix-by-matrix mul() is not supported");
    if (a.kind != Value::kMatrix && b.kind != Value::kMatrix) {
      requireVector(a, loc);
      requireVector(b, loc);
      // A scalar on either side makes this an ordinary product; two vectors give their dot
      // product.
      if (a.comps() == 1 || b.comps() == 1) return binary('*', std::move(a), std::move(b), loc);
      return dot(std::move(a), std::move(b), loc);
    }
    if (b.kind == Value::kMatrix) {
      // Row vector times matrix: one dot product per column; a column is
      // one constant register.
      requireVector(a, loc);
      const int rows = b.type.rows;
      const int cols = b.type.cols;
      // A longer vector is cut to the number of rows, a shorter one is refused. Unlike in plain
      // arithmetic, a scalar is not broadcast here unless the matrix has one row.
      if (a.comps() < rows)
        fail(loc, "X3017", "cannot implicitly convert from '" + typeName(a.type, mProgram) + "' to 'float" +
                               std::to_string(rows) + "'");
      a = convert(std::move(a), QelShaderType::vec(rows), loc);
      const Operand ao = operand(a, loc);
      const int t = allocTemp(loc);
      const std::uint32_t ut = static_cast<std::uint32_t>(t);
      // The shapes with a matrix instruction of their own use it; it reads consecutive constants
      // starting at the matrix's first register. Others, such as float4x2 or float2x2, go column
      // by column below.
      std::uint32_t macro = 0;
      if (rows == 4 && cols == 4) macro = kOpM4x4;
      if (rows == 4 && cols == 3) macro = kOpM4x3;
      if (rows == 3 && cols == 4) macro = kOpM3x4;
      if (rows == 3 && cols == 3) macro = kOpM3x3;
      if (rows == 3 && cols == 2) macro = kOpM3x2;
      if (macro != 0) {
        emit(macro, {destToken(kRegTemp, ut, (1u << cols) - 1u), srcToken(ao, swizzleBits(ao, rows)),
                     sourceToken(kRegConst, b.op.number)});
      } else {
        for (int j = 0; j < cols; ++j) {
          Operand col;
          col.regType = kRegConst;
          col.number = b.op.number + static_cast<std::uint32_t>(j);
          if (rows >= 3) {
            emit(rows == 4 ? kOpDp4 : kOpDp3, {destToken(kRegTemp, ut, 1u << j), srcToken(ao, swizzleBits(ao, rows)),
                                                srcToken(col, swizzleBits(col, rows))});
          } else {
            // Two or one rows: multiply and add the two products into lane j.
            const int lane[1] = {j};
            Operand a0 = ao;
            Operand c0 = col;
            // For float2 v and column j: first t.j = v.x * c.x, then the mad adds v.y * c.y to it.
            // Each column writes its own lane, so lanes finished earlier are kept.
            emitWise(kOpMul, kRegTemp, ut, lane, 1, {a0, c0});
            if (rows == 2) {
              Operand a1 = ao;
              a1.swz[0] = ao.swz[1];
              Operand c1 = col;
              c1.swz[0] = 1;
              Operand acc;
              acc.regType = kRegTemp;
              acc.number = ut;
              acc.swz[0] = static_cast<std::uint8_t>(j);
              emitWise(kOpMad, kRegTemp, ut, lane, 1, {a1, c1, acc});
            }
          }
        }
      }
      release(a);
      return tempValue(t, cols);
    }
    // Matrix times column vector: a sum of columns scaled by the vector.
    requireVector(b, loc);
    const int rows = a.type.rows;
    const int cols = a.type.cols;
    if (b.comps() < cols)
      fail(loc, "X3017", "cannot implicitly convert from '" + typeName(b.type, mProgram) + "' to 'float" +
                             std::to_string(cols) + "'");
    b = convert(std::move(b), QelShaderType::vec(cols), loc);
    const Operand bo = operand(b, loc);
    const int t = allocTemp(loc);
    const std::uint32_t ut = static_cast<std::uint32_t>(t);
    // For float3x4 with a float4 this is one mul and three mad, each writing xyz. The first column
    // starts the sum, so the temporary is not read before it has a value.
    for (int j = 0; j < cols; ++j) {
      Operand col;
      col.regType = kRegConst;
      col.number = a.op.number + static_cast<std::uint32_t>(j);
      Operand s = bo;
      // Repeats component j of the vector over all lanes, so the whole column is scaled by it.
      for (int k = 0; k < 4; ++k) s.swz[k] = bo.swz[j];
      Operand acc;
      acc.regType = kRegTemp;
      acc.number = ut;
      if (j == 0) {
        emitWise(kOpMul, kRegTemp, ut, identityLanes(), rows, {col, s});
      } else {
        emitWise(kOpMad, kRegTemp, ut, identityLanes(), rows, {col, s, acc});
      }
    }
    release(b);
    return tempValue(t, rows);
  }

  Value tex2D(Value s, Value uv, const QelShaderExpr& e) {
    if (!mPixel) fail(e.loc, "X4532", "tex2D is not available in vs_2_0");
    if (s.kind != Value::kSampler) fail(e.args[0]->loc, "X3013", "'tex2D': the first argument must be a sampler");
    requireVector(uv, e.args[1]->loc);
    if (uv.comps() < 2)
      fail(e.args[1]->loc, "X3017", "cannot implicitly convert from '" + typeName(uv.type, mProgram) +
                                        "' to 'float2'");
    uv = convert(std::move(uv), QelShaderType::vec(2), e.loc);
    // texld reads a plain t# or r# register.
    bool plain = uv.kind == Value::kReg && !uv.op.neg && uv.op.swz[0] == 0 && uv.op.swz[1] == 1 &&
                 (uv.op.regType == kRegTexture || uv.op.regType == kRegTemp);
    // Covers swizzled, negated, constant and colour-input coordinates: they are first copied in
    // order into a temporary.
    if (!plain) uv = wise(kOpMov, {&uv}, 2, e.loc);
    const int t = allocTemp(e.loc);
    emit(kOpTex, {destToken(kRegTemp, static_cast<std::uint32_t>(t)), sourceToken(uv.op.regType, uv.op.number),
                  sourceToken(kRegSampler, s.sampler)});
    release(uv);
    bool known = false;
    // Records a sampler once, however often it is sampled, because every entry becomes one
    // declaration.
    for (std::uint32_t used : mSamplersUsed) known = known || used == s.sampler;
    if (!known) mSamplersUsed.push_back(s.sampler);
    return tempValue(t, 4);
  }

  void clip(Value v, QelShaderLoc loc) {
    if (!mPixel) fail(loc, "X4532", "clip is not available in vs_2_0");
    requireVector(v, loc);
    // texkill tests all four components of a register: fill the unused ones
    // with the last component so that only the given ones decide.
    const int n = v.comps();
    Operand op = operand(v, loc);
    // A scalar v becomes v.xxxx and a float3 becomes .xyzz.
    for (int k = n; k < 4; ++k) op.swz[k] = op.swz[n - 1];
    const int t = allocTemp(loc);
    emitWise(kOpMov, kRegTemp, static_cast<std::uint32_t>(t), identityLanes(), 4, {op});
    release(v);
    emit(kOpTexKill, {destToken(kRegTemp, static_cast<std::uint32_t>(t))});
    // The copy is needed by the kill alone, so its register is free again at once.
    freeTemp(t);
  }

  // ----------------------------------------------------------- statements

  // Returns true when the statement returned from main.
  bool statement(const QelShaderStmt& s, const QelShaderFunction& entry) {
    switch (s.kind) {
      case QelShaderStmt::kBlock: {
        mScopes.emplace_back();
        mScopeTemps.emplace_back();
        bool returned = false;
        for (const QelShaderStmtPtr& inner : s.body) {
          if (statement(*inner, entry)) {
            returned = true;
            break;
          }
        }
        // Frees the locals of the block, including initialiser registers that became variables.
        // Their names go with the scope popped below.
        for (int t : mScopeTemps.back()) freeTemp(t);
        mScopeTemps.pop_back();
        mScopes.pop_back();
        return returned;
      }
      case QelShaderStmt::kDecl: {
        if (s.type.kind == QelShaderType::kVoid) fail(s.loc, "X3000", "variables cannot be void");
        Value init;
        if (s.value) init = expr(*s.value);
        Variable* v = nullptr;
        // Looks for an initialiser that can simply be kept: it owns its register, is not negated,
        // and its lanes are in order. float3 c = tex2D(...) qualifies, with w left unused; a .bgr
        // on it does not and gets a move.
        if (s.value && s.type.isVectorLike() && init.kind == Value::kReg && init.ownedTemp >= 0 && !init.op.neg &&
            init.comps() >= s.type.components()) {
          bool inOrder = true;
          for (int k = 0; k < s.type.components(); ++k) inOrder = inOrder && init.op.swz[k] == k;
          if (inOrder) {
            // The initialiser's temporary becomes the variable.
            v = newVar();
            v->name = s.name;
            v->type = s.type;
            v->storage = Variable::kLocal;
            v->number = static_cast<std::uint32_t>(init.ownedTemp);
            v->writtenMask = (1u << s.type.components()) - 1u;
            mScopeTemps.back().push_back(init.ownedTemp);
            // The block owns the register now; releasing it through the value as well would give
            // it out while the variable is alive.
            init.ownedTemp = -1;
          }
        }
        if (!v) {
          v = newLocal(s.name, s.type, s.loc);
          if (s.value) assign(v, nullptr, 0, std::move(init), s.value->loc);
        }
        // Bound after the initialiser was generated, so in float x = x the right side means an
        // outer x, or is undeclared.
        bind(v, s.loc);
        return false;
      }
      case QelShaderStmt::kAssign: {
        int lanes[4] = {0, 1, 2, 3};
        int count = 0;
        Variable* target = lvalue(*s.target, lanes, count);
        Value v = expr(*s.value);
        if (s.op != '=') {
          // Reads the target as an ordinary expression, so a compound assignment needs the
          // variable to be fully written beforehand. The target stands on the left: v -= e is v -
          // e.
          Value current = expr(*s.target);
          v = binary(s.op, std::move(current), std::move(v), s.loc);
        }
        assign(target, count > 0 ? lanes : nullptr, count, std::move(v), s.loc);
        return false;
      }
      case QelShaderStmt::kExpr: {
        Value v = expr(*s.value);
        // The value is unused, but the code for it has been emitted; freeing it keeps such a
        // statement from holding a register.
        release(v);
        return false;
      }
      case QelShaderStmt::kReturn: {
        if (entry.returnType.kind == QelShaderType::kVoid) {
          if (s.value) fail(s.loc, "X3079", "void functions cannot return a value");
          finishOutputs(entry);
          return true;
        }
        if (!s.value) fail(s.loc, "X3080", "'" + entry.name + "': function must return a value");
        Value v = expr(*s.value);
        if (entry.returnType.kind == QelShaderType::kStruct) {
          // A returned struct must be of exactly the declared type, since its members are matched
          // to the outputs by position.
          if (v.kind != Value::kStruct || !(v.type == entry.returnType))
            fail(s.value->loc, "X3017", "cannot implicitly convert from '" + typeName(v.type, mProgram) + "' to '" +
                                            typeName(entry.returnType, mProgram) + "'");
          for (size_t k = 0; k < v.var->members.size(); ++k)
            writeOutput(mReturnOutputs[k], readVariable(v.var->members[k], s.value->loc), s.value->loc);
        } else {
          writeOutput(mReturnOutputs[0], convert(std::move(v), entry.returnType, s.value->loc), s.value->loc);
        }
        // Runs after the return value has been written, so moves for out parameters come last.
        finishOutputs(entry);
        return true;
      }
    }
    return false;
  }

  // Resolves an assignment target to a local; `lanes` receives the written
  // components when the target has a swizzle (count 0 means all of them).
  Variable* lvalue(const QelShaderExpr& e, int lanes[4], int& count) {
    if (e.kind == QelShaderExpr::kIdent) {
      Variable* v = lookup(e.name);
      if (!v) fail(e.loc, "X3004", "undeclared identifier '" + e.name + "'");
      // Uniforms, inputs, constants, samplers and textures end here, which also makes an input
      // parameter unassignable.
      if (v->storage != Variable::kLocal && v->storage != Variable::kStruct)
        fail(e.loc, "X3025", "l-value specifies const object '" + e.name + "'");
      return v;
    }
    if (e.kind == QelShaderExpr::kMember) {
      int inner[4] = {0, 1, 2, 3};
      int innerCount = 0;
      Variable* base = lvalue(*e.args[0], inner, innerCount);
      // A struct member leads to its own variable, and count stays 0, meaning all components. A
      // swizzle further out works on that variable.
      if (base->storage == Variable::kStruct && innerCount == 0) {
        for (Variable* m : base->members) {
          if (m->name == e.name) {
            if (m->storage != Variable::kLocal)
              fail(e.loc, "X3025", "l-value specifies const object '" + e.name + "'");
            return m;
          }
        }
        fail(e.loc, "X3018", "invalid subscript '" + e.name + "'");
      }
      if (base->storage != Variable::kLocal) fail(e.loc, "X3018", "invalid subscript '" + e.name + "'");
      const int avail = innerCount > 0 ? innerCount : base->type.components();
      int idx[4];
      int n = 0;
      if (!parseSwizzle(e.name, avail, idx, n)) fail(e.loc, "X3018", "invalid subscript '" + e.name + "'");
      int out[4];
      std::uint32_t seen = 0;
      for (int k = 0; k < n; ++k) {
        // Follows nested swizzles back to the variable: in v.zyx.xy the inner lanes are {2, 1, 0},
        // so the written components are z and y, in that order.
        out[k] = innerCount > 0 ? inner[idx[k]] : idx[k];
        // Each component may be named once, because v.xx = e would give x two values.
        if (seen & (1u << out[k])) fail(e.loc, "X3018", "invalid write mask '" + e.name + "'");
        seen |= 1u << out[k];
      }
      for (int k = 0; k < n; ++k) lanes[k] = out[k];
      count = n;
      return base;
    }
    fail(e.loc, "X3025", "l-value is not assignable");
  }

  void assign(Variable* target, const int* lanes, int count, Value v, QelShaderLoc loc) {
    // Struct assignment runs member by member through the same function, so each source member
    // must have been written, and each target member is marked as written.
    if (target->storage == Variable::kStruct) {
      if (v.kind != Value::kStruct || !(v.type == target->type))
        fail(loc, "X3017", "cannot implicitly convert from '" + typeName(v.type, mProgram) + "' to '" +
                               typeName(target->type, mProgram) + "'");
      for (size_t k = 0; k < target->members.size(); ++k)
        assign(target->members[k], nullptr, 0, readVariable(v.var->members[k], loc), loc);
      return;
    }
    if (target->storage != Variable::kLocal)
      fail(loc, "X3025", "l-value specifies const object '" + target->name + "'");
    const int n = lanes ? count : target->type.components();
    requireVector(v, loc);
    v = convert(std::move(v), QelShaderType::vec(n), loc);
    // A whole-variable write first tries to redirect the instruction that made the value. A write
    // with lanes always needs the move, as it must leave the other components alone.
    if (lanes || !retarget(v, kRegTemp, target->number)) {
      const Operand op = operand(v, loc);
      emitWise(kOpMov, kRegTemp, target->number, lanes ? lanes : identityLanes(), n, {op});
      release(v);
    }
    // Collected over several assignments: v.xy and then v.z make a float3 complete.
    for (int k = 0; k < n; ++k) target->writtenMask |= 1u << (lanes ? lanes[k] : k);
  }

  void writeOutput(const OutputBinding& out, Value v, QelShaderLoc loc) {
    requireVector(v, loc);
    int n = 0;
    // The highest bit of the mask gives the number of lanes to write: 0x7 gives 3.
    for (int k = 0; k < 4; ++k) {
      if (out.mask & (1u << k)) n = k + 1;
    }
    const int have = v.comps();
    Operand op = operand(v, loc);
    // Colour outputs are written whole; a shorter value repeats its last component.
    for (int k = have; k < n; ++k) op.swz[k] = op.swz[have - 1];
    // A longer value is cut: fog takes the first component of whatever is written to it.
    if (have < n && !(out.regType == kRegColorOut))
      fail(loc, "X3017", "cannot implicitly convert to output '" + out.name + "'");
    // Saves the move when the value came fresh from the last instruction. Values read from out
    // parameters own no temporary and so are moved.
    if (have == n && retarget(v, out.regType, out.number)) return;
    emitWise(kOpMov, out.regType, out.number, identityLanes(), n, {op});
    release(v);
  }

  void finishOutputs(const QelShaderFunction& entry) {
    for (Variable* v : mOutParams) {
      if (v->storage == Variable::kStruct) {
        for (Variable* m : v->members) finishOutParam(m);
      } else {
        finishOutParam(v);
      }
    }
    // Tests that the output was declared; the flags are set in outputFor.
    if (!mPixel && !mWritesPosition)
      fail(entry.loc, "X4541", "vertex shader must write all four components of POSITION");
    if (mPixel && !mWritesColor) fail(entry.loc, "X4541", "pixel shader must write COLOR0");
  }

  void finishOutParam(Variable* v) {
    const std::uint32_t need = (1u << v->type.components()) - 1u;
    // Checked ahead of readVariable so that the error names the output and points at its
    // declaration.
    if ((v->writtenMask & need) != need)
      fail(v->output.loc, "X4000", "output '" + v->output.name + "' is not completely initialized");
    writeOutput(v->output, readVariable(v, v->output.loc), v->output.loc);
  }

  // ------------------------------------------------------------- assembly

  std::vector<std::uint32_t> assemble() {
    // Gives the declarations a fixed order by register, whatever order the body read the inputs
    // in.
    std::sort(mDeclaredInputs.begin(), mDeclaredInputs.end(), [](const Variable* a, const Variable* b) {
      return a->regType != b->regType ? a->regType > b->regType : a->number < b->number;
    });
    std::sort(mSamplersUsed.begin(), mSamplersUsed.end());
    std::vector<std::uint32_t> out;
    out.push_back(mPixel ? kPs20 : kVs20);
    // Definitions and declarations can be written only now, because generating the body decides
    // which literals, inputs and samplers exist. They precede the code that reads them.
    for (size_t r = 0; r < mDefs.size(); ++r) {
      out.push_back(instructionToken(kOpDef, 5));
      out.push_back(destToken(kRegConst, mFirstDef + static_cast<std::uint32_t>(r)));
      for (float f : mDefs[r].v) {
        std::uint32_t bits;
        // Stores the float's bits unchanged; a cast would convert 0.5 to the integer 0.
        std::memcpy(&bits, &f, sizeof bits);
        out.push_back(bits);
      }
    }
    for (const Variable* v : mDeclaredInputs) {
      out.push_back(instructionToken(kOpDcl, 2));
      if (!mPixel) {
        out.push_back(dclUsageToken(v->dclUsage, v->dclIndex));
        out.push_back(destToken(kRegInput, v->number));
      } else {
        // Pixel inputs are declared by register and mask, without a usage: a float2 in t0 gets the
        // mask xy.
        out.push_back(kParamBit);
        out.push_back(destToken(v->regType, v->number, (1u << v->type.components()) - 1u));
      }
    }
    for (std::uint32_t s : mSamplersUsed) {
      out.push_back(instructionToken(kOpDcl, 2));
      out.push_back(dclSamplerToken(kSampler2D));
      out.push_back(destToken(kRegSampler, s));
    }
    out.insert(out.end(), mCode.begin(), mCode.end());
    out.push_back(kEndToken);
    return out;
  }

  const QelShaderProgram& mProgram;
  bool mPixel;
  unsigned mTempLimit;
  unsigned mConstLimit;
  // Bit r is set while temporary r is taken.
  std::uint32_t mTempUsed = 0;
  std::uint32_t mFirstDef = 0;
  std::uint32_t mNextInput = 0;
  bool mWritesPosition = false;
  bool mWritesColor = false;
  std::deque<Variable> mVars;
  std::vector<std::map<std::string, Variable*>> mScopes;
  // One list of temporaries for each open block. The globals and parameters have scopes of their
  // own in mScopes, so the two stacks differ in depth.
  std::vector<std::vector<int>> mScopeTemps;
  std::map<std::string, bool> mInputSemantics;
  std::map<std::string, bool> mOutputSemantics;
  std::vector<Variable*> mOutParams;
  std::vector<OutputBinding> mReturnOutputs;
  std::vector<const Variable*> mDeclaredInputs;
  std::vector<std::uint32_t> mSamplersUsed;
  std::vector<DefRegister> mDefs;
  std::vector<std::uint32_t> mCode;
  // Index in mCode of the newest instruction's token. The instruction can still be changed there
  // until another is appended.
  size_t mLastInstruction = 0;
};

// Gives the usual compiler form, for example name(3,7): error X3004: text, ended by a line break.
std::string formatError(std::string_view fileName, const QelShaderError& e) {
  return std::string(fileName) + "(" + std::to_string(e.loc.line) + "," + std::to_string(e.loc.col) +
         "): error " + e.code + ": " + e.text + "\n";
}

}  // namespace

std::vector<std::uint8_t> QelShaderCompileResult::bytes() const {
  std::vector<std::uint8_t> out;
  out.reserve(tokens.size() * 4);
  for (std::uint32_t t : tokens) {
    // Lowest byte first on every machine: 0xFFFF0200 becomes 00 02 FF FF.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(t >> (8 * k)));
  }
  return out;
}

// Checks the profile, parses, finds the entry and generates code, stopping at the first error.
// Each failure returns a result with a message; no exception of type QelShaderError leaves this
// function.
QelShaderCompileResult qelCompileShader(std::string_view source, std::string_view profile, std::string_view entry,
                                        std::string_view fileName) {
  QelShaderCompileResult result;
  const bool pixel = profile == "ps_2_0";
  if (!pixel && profile != "vs_2_0") {
    result.message = formatError(fileName, {{1, 1}, "X3523", "invalid profile '" + std::string(profile) + "'"});
    return result;
  }
  QelShaderProgram program;
  QelShaderError error;
  if (!qelParseShader(std::string(source), program, error)) {
    result.message = formatError(fileName, error);
    return result;
  }
  const QelShaderFunction* main = nullptr;
  for (const QelShaderFunction& f : program.functions) {
    if (f.name == entry) {
      // The loop goes on after the first hit so that a second function of the same name is found.
      // The pointer stays valid because the program is not changed afterwards.
      if (main) {
        result.message = formatError(fileName, {f.loc, "X3003", "redefinition of '" + f.name + "'"});
        return result;
      }
      main = &f;
    }
  }
  if (!main) {
    result.message =
        formatError(fileName, {{1, 1}, "X3501", "'" + std::string(entry) + "': entrypoint not found"});
    return result;
  }
  try {
    CodeGen gen(program, pixel);
    result.tokens = gen.run(*main);
    // Reached only if run did not throw, so the tokens are complete when this is cleared.
    result.failed = false;
  } catch (const QelShaderError& e) {
    result.message = formatError(fileName, e);
  }
  return result;
}
