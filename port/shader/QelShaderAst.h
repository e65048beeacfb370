#pragma once
// Syntax tree of the shader subset, shared by the parser and the code
// generator. Internal to port/shader.
#include <memory>
#include <string>
#include <vector>

struct QelShaderLoc {
  int line = 1;
  int col = 1;
};

// An error carries the position it is reported at and a code like "X3000".
struct QelShaderError {
  QelShaderLoc loc;
  std::string code;
  std::string text;
};

struct QelShaderType {
  enum Kind { kVoid, kScalar, kVector, kMatrix, kStruct, kSampler, kTexture };
  Kind kind = kVoid;
  int rows = 1;  // matrices: rows; vectors and scalars: 1
  int cols = 1;  // vectors: component count; matrices: columns
  int structIndex = -1;

  bool isNumeric() const { return kind == kScalar || kind == kVector || kind == kMatrix; }
  bool isVectorLike() const { return kind == kScalar || kind == kVector; }
  int components() const { return isVectorLike() ? cols : 0; }
  static QelShaderType vec(int n) {
    QelShaderType t;
    t.kind = n == 1 ? kScalar : kVector;
    t.cols = n;
    return t;
  }
  static QelShaderType mat(int r, int c) {
    QelShaderType t;
    t.kind = kMatrix;
    t.rows = r;
    t.cols = c;
    return t;
  }
  bool operator==(const QelShaderType& o) const {
    return kind == o.kind && rows == o.rows && cols == o.cols && structIndex == o.structIndex;
  }
};

struct QelShaderExpr {
  enum Kind { kLiteral, kIdent, kUnary, kBinary, kCall, kConstructor, kMember };
  Kind kind = kLiteral;
  QelShaderLoc loc;
  float value = 0.0f;   // kLiteral
  std::string name;     // kIdent, kCall (function), kMember (field or swizzle)
  char op = 0;          // kUnary '-' '+'; kBinary '+' '-' '*' '/'
  QelShaderType type;   // kConstructor
  std::vector<std::unique_ptr<QelShaderExpr>> args;  // operands
  int depth = 1;        // height of this subtree; the parser bounds it
};
using QelShaderExprPtr = std::unique_ptr<QelShaderExpr>;

struct QelShaderStmt {
  enum Kind { kDecl, kAssign, kReturn, kExpr, kBlock };
  Kind kind = kExpr;
  QelShaderLoc loc;
  QelShaderType type;      // kDecl
  std::string name;        // kDecl
  char op = '=';           // kAssign: '=', '+', '-', '*', '/'
  QelShaderExprPtr target; // kAssign
  QelShaderExprPtr value;  // kDecl initialiser (may be null), kAssign, kReturn (may be null), kExpr
  std::vector<std::unique_ptr<QelShaderStmt>> body;  // kBlock
};
using QelShaderStmtPtr = std::unique_ptr<QelShaderStmt>;

struct QelShaderSemantic {
  bool present = false;
  QelShaderLoc loc;
  std::string name;  // upper case, index removed
  int index = 0;
};

struct QelShaderMember {
  QelShaderLoc loc;
  QelShaderType type;
  std::string name;
  QelShaderSemantic semantic;
};

struct QelShaderStruct {
  QelShaderLoc loc;
  std::string name;
  std::vector<QelShaderMember> members;
};

struct QelShaderGlobal {
  QelShaderLoc loc;
  QelShaderType type;
  std::string name;
  char registerClass = 0;  // 'c', 's', 't' from register(...), 0 when absent
  int registerIndex = -1;
  bool isStaticConst = false;
  QelShaderExprPtr init;   // static const only
};

struct QelShaderParam {
  enum Direction { kIn, kOut, kInOut, kUniform };
  QelShaderLoc loc;
  Direction direction = kIn;
  QelShaderType type;
  std::string name;
  QelShaderSemantic semantic;
};

struct QelShaderFunction {
  QelShaderLoc loc;
  QelShaderType returnType;
  std::string name;
  std::vector<QelShaderParam> params;
  QelShaderSemantic semantic;
  std::vector<QelShaderStmtPtr> body;
};

struct QelShaderProgram {
  std::vector<QelShaderStruct> structs;
  std::vector<QelShaderGlobal> globals;
  std::vector<QelShaderFunction> functions;
};

// Parses `source`; on failure fills `error` and returns false.
bool qelParseShader(const std::string& source, QelShaderProgram& program, QelShaderError& error);
