// Lexer and recursive-descent parser of the shader subset.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "port/shader/QelShaderAst.h"

namespace {

// A lexed unit. text holds the spelling, which the parser compares and error messages quote;
// number is filled for kNumber alone. A default Token is already a kEnd, which is how tokenize
// makes its closing one.
struct Token {
  enum Kind { kIdent, kNumber, kPunct, kEnd };
  Kind kind = kEnd;
  std::string text;
  float number = 0.0f;
  QelShaderLoc loc;
};

// Every refusal in the lexer and parser ends up here, and the exception unwinds to qelParseShader.
// Because it is noreturn, a function such as parsePrimary can end in a failing call without a
// return value.
[[noreturn]] void fail(QelShaderLoc loc, const char* code, std::string text) {
  throw QelShaderError{loc, code, std::move(text)};
}

// Splits the source into tokens in one pass and closes the list with a kEnd token, so even an
// empty source gives one token. The parser relies on that last token.
std::vector<Token> tokenize(const std::string& s) {
  std::vector<Token> out;
  size_t i = 0;
  int line = 1;
  int col = 1;
  // The one place that moves i, so line and col stay in step with it. Columns count bytes: a tab
  // or a carriage return is one column, and only a newline starts a new line.
  auto advance = [&](size_t n) {
    for (size_t k = 0; k < n && i < s.size(); ++k, ++i) {
      if (s[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
  };
  while (i < s.size()) {
    const char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      advance(1);
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') advance(1);
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      // Kept so that an unterminated comment is reported where it opens, not at the end of the
      // source.
      const QelShaderLoc start{line, col};
      advance(2);
      while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) advance(1);
      // The search stops with i + 1 inside the source only when it stands on a closing mark;
      // otherwise it ran out of text.
      if (i + 1 >= s.size()) fail(start, "X1004", "unterminated comment");
      advance(2);
      continue;
    }
    Token t;
    t.loc = {line, col};
    if (c == '#') fail(t.loc, "X1000", "preprocessor directives are not supported");
    // The cast matters: the cctype functions are undefined for negative values, which bytes above
    // 127 become where char is signed.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t j = i;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
      t.kind = Token::kIdent;
      t.text = s.substr(i, j - i);
      advance(j - i);
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      size_t j = i;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      }
      // The exponent is taken only if a digit follows. In "2e+" j stays on the 'e', which the
      // check after the suffix then refuses as a malformed number; "2e+3" is read whole.
      if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
          while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k;
          j = k;
        }
      }
      t.kind = Token::kNumber;
      t.text = s.substr(i, j - i);
      t.number = std::strtof(t.text.c_str(), nullptr);
      // The suffix is stepped over after text was cut, so "1.5f" gives the text "1.5" and the
      // value 1.5, while the advance below still covers all four characters.
      if (j < s.size() && (s[j] == 'f' || s[j] == 'F' || s[j] == 'h' || s[j] == 'H')) ++j;
      if (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
        fail(t.loc, "X3000", "syntax error: malformed number");
      advance(j - i);
    } else {
      // Pairs win over single characters, so "--x" lexes as one "--", which no grammar rule takes,
      // while "- -x" is two unary signs. Pairs such as "==" and "&&" are lexed whole and then
      // reported whole as unexpected tokens.
      static const char* const kTwo[] = {"+=", "-=", "*=", "/=", "==", "!=", "<=", ">=", "&&", "||", "++", "--"};
      t.kind = Token::kPunct;
      t.text = std::string(1, c);
      if (i + 1 < s.size()) {
        for (const char* two : kTwo) {
          if (s[i] == two[0] && s[i + 1] == two[1]) t.text = two;
        }
      }
      // A text of two characters is already a known operator, so only single ones are looked up.
      // An unprintable byte is shown as '?' in the message.
      if (t.text.size() == 1 && std::string("(){}[];,.:=+-*/<>!?&|%^~").find(c) == std::string::npos) {
        fail(t.loc, "X3000", std::string("syntax error: unexpected character '") +
                                 (std::isprint(static_cast<unsigned char>(c)) ? std::string(1, c) : std::string("?")) +
                                 "'");
      }
      advance(t.text.size());
    }
    out.push_back(std::move(t));
  }
  // Carries the position after the last character, which is where "unexpected end of file" errors
  // point.
  Token end;
  end.loc = {line, col};
  out.push_back(end);
  return out;
}

// Expression and statement nesting deeper than this is refused, so hostile
// input cannot exhaust the stack.
constexpr int kMaxDepth = 200;

// Recursive descent with one method per grammar rule. Each method starts on the first token of its
// rule, leaves mPos just after the last one and throws through fail on a mismatch; there is no
// backtracking or error recovery. Names of variables and functions are not resolved here, only
// type names are.
class Parser {
 public:
  // The tokens must end in kEnd and so never be empty: peek falls back on the last one and next
  // subtracts one from the size. The program is held by reference and must outlive the parser.
  Parser(std::vector<Token> tokens, QelShaderProgram& program) : mTokens(std::move(tokens)), mProgram(program) {}

  void parseProgram() {
    // The loop ends because each branch consumes at least one token or throws.
    while (peek().kind != Token::kEnd) {
      if (isWord("struct")) {
        parseStruct();
      } else if (isPunct(";")) {
        next();
      } else {
        parseGlobalOrFunction();
      }
    }
  }

 private:
  // Looking past the end gives the kEnd token again, so callers can look ahead without a bounds
  // check.
  const Token& peek(size_t ahead = 0) const {
    const size_t k = mPos + ahead;
    return k < mTokens.size() ? mTokens[k] : mTokens.back();
  }
  // Returns the token it steps over. It never steps past kEnd, so a loop that only calls next must
  // test for the end itself, as skipBraces does.
  const Token& next() {
    const Token& t = peek();
    if (mPos < mTokens.size() - 1) ++mPos;
    return t;
  }
  bool isPunct(const char* p, size_t ahead = 0) const {
    return peek(ahead).kind == Token::kPunct && peek(ahead).text == p;
  }
  bool isWord(const char* w) const { return peek().kind == Token::kIdent && peek().text == w; }
  [[noreturn]] void unexpected() const {
    const Token& t = peek();
    if (t.kind == Token::kEnd) fail(t.loc, "X3000", "syntax error: unexpected end of file");
    fail(t.loc, "X3000", "syntax error: unexpected token '" + t.text + "'");
  }
  void expect(const char* p) {
    if (!isPunct(p)) unexpected();
    next();
  }
  const Token& expectIdent() {
    if (peek().kind != Token::kIdent) unexpected();
    return next();
  }

  // Built-in type names: float, float2..4, float2x2..4x4 (and half*),
  // sampler, sampler2D, texture, texture2D, void; or a declared struct.
  bool typeFromName(const std::string& n, QelShaderType& t) const {
    std::string base;
    std::string rest;
    // half and float give the same types; base only records that a prefix matched. The digits run
    // from 1 to 4, so "float1" equals "float" and "float3x4" becomes mat(3, 4).
    if (n.rfind("float", 0) == 0) {
      rest = n.substr(5);
      base = "float";
    } else if (n.rfind("half", 0) == 0) {
      rest = n.substr(4);
      base = "half";
    }
    if (!base.empty()) {
      if (rest.empty()) {
        t = QelShaderType::vec(1);
        return true;
      }
      if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4') {
        t = QelShaderType::vec(rest[0] - '0');
        return true;
      }
      if (rest.size() == 3 && rest[1] == 'x' && rest[0] >= '1' && rest[0] <= '4' && rest[2] >= '1' && rest[2] <= '4') {
        t = QelShaderType::mat(rest[0] - '0', rest[2] - '0');
        return true;
      }
      // Other names with these prefixes, such as "halfWidth", are not types and stay free for
      // variables.
      return false;
    }
    if (n == "void") {
      t = QelShaderType();
      return true;
    }
    if (n == "sampler" || n == "sampler2D") {
      t = QelShaderType();
      t.kind = QelShaderType::kSampler;
      return true;
    }
    if (n == "texture" || n == "texture2D" || n == "Texture" || n == "Texture2D") {
      t = QelShaderType();
      t.kind = QelShaderType::kTexture;
      return true;
    }
    // Sees only structs already pushed, so a struct must be declared before it is used.
    // structIndex is the position in this list, which therefore must keep its order.
    for (size_t k = 0; k < mProgram.structs.size(); ++k) {
      if (mProgram.structs[k].name == n) {
        t = QelShaderType();
        t.kind = QelShaderType::kStruct;
        t.structIndex = static_cast<int>(k);
        return true;
      }
    }
    return false;
  }
  bool atType() const {
    QelShaderType t;
    return peek().kind == Token::kIdent && typeFromName(peek().text, t);
  }
  QelShaderType parseType() {
    const Token& t = peek();
    QelShaderType type;
    if (t.kind != Token::kIdent || !typeFromName(t.text, type)) {
      if (t.kind == Token::kIdent) fail(t.loc, "X3000", "unrecognized type '" + t.text + "'");
      unexpected();
    }
    next();
    return type;
  }

  // Splits trailing digits off the name and upper-cases the rest: "texcoord12" becomes TEXCOORD
  // with index 12. Without digits the index keeps its default.
  QelShaderSemantic parseSemantic() {
    QelShaderSemantic sem;
    const Token& t = expectIdent();
    sem.present = true;
    sem.loc = t.loc;
    std::string name = t.text;
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    if (digits < name.size()) {
      // Two digits at most, so "TEXCOORD123" is refused and atoi cannot overflow.
      if (name.size() - digits > 2) fail(t.loc, "X4502", "invalid semantic '" + name + "'");
      sem.index = std::atoi(name.c_str() + digits);
    }
    sem.name = name.substr(0, digits);
    for (char& ch : sem.name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return sem;
  }

  // Keeps type names out of variables, parameters, functions and structs, since parseStatement and
  // parsePrimary decide by type name what they are reading. A second struct named "Light" is
  // refused here too. Struct members are not checked, as they are only read after a dot.
  void checkNewName(const Token& t) {
    QelShaderType dummy;
    if (typeFromName(t.text, dummy)) fail(t.loc, "X3000", "syntax error: '" + t.text + "' is a type name");
  }

  void parseStruct() {
    next();  // struct
    QelShaderStruct st;
    const Token& name = expectIdent();
    checkNewName(name);
    st.loc = name.loc;
    st.name = name.text;
    expect("{");
    // At the end of the file parseType throws, which ends the loop when the closing brace is
    // absent.
    while (!isPunct("}")) {
      QelShaderMember m;
      m.loc = peek().loc;
      m.type = parseType();
      if (!m.type.isNumeric()) fail(m.loc, "X3000", "struct members must be numeric types");
      const Token& mn = expectIdent();
      // The location pointed at the type until now, for the errors above; from here on it points
      // at the name.
      m.loc = mn.loc;
      m.name = mn.text;
      for (const QelShaderMember& other : st.members) {
        if (other.name == m.name) fail(mn.loc, "X3003", "redefinition of '" + m.name + "'");
      }
      if (isPunct(":")) {
        next();
        m.semantic = parseSemantic();
      }
      expect(";");
      st.members.push_back(std::move(m));
    }
    expect("}");
    expect(";");
    mProgram.structs.push_back(std::move(st));
  }

  void parseGlobalOrFunction() {
    bool isStatic = false;
    bool isConst = false;
    // Qualifiers may come in any order and repeat. uniform and extern are accepted and leave no
    // trace in the program.
    while (isWord("uniform") || isWord("static") || isWord("const") || isWord("extern")) {
      if (peek().text == "static") isStatic = true;
      if (peek().text == "const") isConst = true;
      next();
    }
    if (isWord("row_major") || isWord("column_major")) fail(peek().loc, "X3000", "matrix packing keywords are not supported");
    const QelShaderLoc typeLoc = peek().loc;
    QelShaderType type = parseType();
    const Token& name = expectIdent();
    checkNewName(name);
    // Functions branch off before the checks on globals, so "static float f()" is accepted
    // although a static global has to be const.
    if (isPunct("(")) {
      parseFunction(type, name);
      return;
    }
    if (type.kind == QelShaderType::kVoid || type.kind == QelShaderType::kStruct)
      fail(typeLoc, "X3000", "global variables must be numeric, sampler or texture types");
    QelShaderGlobal g;
    g.loc = name.loc;
    g.type = type;
    g.name = name.text;
    g.isStaticConst = isStatic && isConst;
    if (isStatic && !isConst) fail(name.loc, "X3000", "static globals must be const");
    if (isPunct(":")) {
      next();
      const Token& reg = expectIdent();
      if (reg.text != "register") fail(reg.loc, "X3000", "only register(...) bindings are supported on globals");
      expect("(");
      const Token& r = expectIdent();
      // Takes the class letter in either case and one to three digits: "C12" gives class 'c' and
      // index 12. The limit keeps atoi in range, and an identifier always has a first character to
      // read.
      const char cls = static_cast<char>(std::tolower(static_cast<unsigned char>(r.text[0])));
      const std::string digits = r.text.substr(1);
      bool ok = (cls == 'c' || cls == 's' || cls == 't') && !digits.empty() && digits.size() <= 3;
      for (char ch : digits) ok = ok && std::isdigit(static_cast<unsigned char>(ch));
      if (!ok) fail(r.loc, "X3000", "invalid register '" + r.text + "'");
      g.registerClass = cls;
      g.registerIndex = std::atoi(digits.c_str());
      expect(")");
    }
    if (isPunct("=")) {
      next();
      if (isWord("sampler_state")) {
        // The sampler state is skipped unread, so the global ends up without an initializer.
        next();
        skipBraces();
      } else {
        g.init = parseExpr();
      }
    }
    if (g.isStaticConst && !g.init) fail(name.loc, "X3000", "static const '" + g.name + "' needs an initializer");
    expect(";");
    mProgram.globals.push_back(std::move(g));
  }

  // Skips a balanced group: for "{ { } }" depth runs 1, 2, 1, 0. The end test inside the loop is
  // needed because next stays on kEnd and depth would never reach zero.
  void skipBraces() {
    if (!isPunct("{")) unexpected();
    int depth = 0;
    do {
      if (peek().kind == Token::kEnd) unexpected();
      if (isPunct("{")) ++depth;
      if (isPunct("}")) --depth;
      next();
    } while (depth > 0);
  }

  void parseFunction(const QelShaderType& returnType, const Token& name) {
    QelShaderFunction f;
    f.loc = name.loc;
    f.name = name.text;
    f.returnType = returnType;
    expect("(");
    // "(void)" means no parameters. void is dropped only when ")" follows directly; otherwise it
    // is read as a parameter's type.
    if (isWord("void") && isPunct(")", 1)) next();
    if (!isPunct(")")) {
      while (true) {
        QelShaderParam p;
        if (isWord("in")) {
          next();
        } else if (isWord("out")) {
          p.direction = QelShaderParam::kOut;
          next();
        } else if (isWord("inout")) {
          p.direction = QelShaderParam::kInOut;
          next();
        } else if (isWord("uniform")) {
          p.direction = QelShaderParam::kUniform;
          next();
        }
        p.loc = peek().loc;
        p.type = parseType();
        const Token& pn = expectIdent();
        checkNewName(pn);
        p.loc = pn.loc;
        p.name = pn.text;
        if (isPunct(":")) {
          next();
          p.semantic = parseSemantic();
        }
        f.params.push_back(std::move(p));
        // A comma demands another parameter, so "(float a,)" fails in parseType.
        if (!isPunct(",")) break;
        next();
      }
    }
    expect(")");
    if (isPunct(":")) {
      next();
      f.semantic = parseSemantic();
    }
    expect("{");
    while (!isPunct("}")) parseStatement(f.body, 0);
    expect("}");
    // Added only once the body is complete, so the program never holds half a function.
    mProgram.functions.push_back(std::move(f));
  }

  // Appends whatever the statement yields: nothing for a lone ";", one entry as a rule, and one
  // per variable for a declaration. Only blocks raise depth. At the end of the file it throws,
  // which also stops the loops that call it until a closing brace.
  void parseStatement(std::vector<QelShaderStmtPtr>& out, int depth) {
    if (depth > kMaxDepth) fail(peek().loc, "X1000", "statements nested too deeply");
    auto s = std::make_unique<QelShaderStmt>();
    s->loc = peek().loc;
    if (isPunct(";")) {
      next();
      return;
    }
    if (isPunct("{")) {
      next();
      s->kind = QelShaderStmt::kBlock;
      while (!isPunct("}")) parseStatement(s->body, depth + 1);
      next();
      out.push_back(std::move(s));
      return;
    }
    if (isWord("return")) {
      next();
      s->kind = QelShaderStmt::kReturn;
      if (!isPunct(";")) s->value = parseExpr();
      expect(";");
      out.push_back(std::move(s));
      return;
    }
    // Checked before expressions, since "if (x)" would otherwise parse as a call to a function
    // named "if".
    static const char* const kUnsupported[] = {"if", "for", "while", "do", "switch", "discard", "break", "continue"};
    for (const char* w : kUnsupported) {
      if (isWord(w)) fail(peek().loc, "X3000", std::string("'") + w + "' is not supported by this compiler");
    }
    // The qualifiers are dropped and not recorded on the declaration, but a type has to follow
    // them.
    if (isWord("const") || isWord("static")) {
      while (isWord("const") || isWord("static")) next();
      if (!atType()) unexpected();
    }
    // The second token decides: "float3 v" declares a variable, while "float3(1, 2, 3);" is an
    // expression that starts with a constructor.
    if (atType() && peek(1).kind == Token::kIdent) {
      const QelShaderType type = parseType();
      while (true) {
        // Each name gets a statement of its own, so "float a = 1, b;" appends two kDecl entries of
        // the same type in source order.
        auto d = std::make_unique<QelShaderStmt>();
        d->kind = QelShaderStmt::kDecl;
        const Token& n = expectIdent();
        checkNewName(n);
        d->loc = n.loc;
        d->name = n.text;
        d->type = type;
        if (isPunct("=")) {
          next();
          d->value = parseExpr();
        }
        out.push_back(std::move(d));
        if (!isPunct(",")) break;
        next();
      }
      expect(";");
      return;
    }
    // Assignment is a statement and not an operator, so "a = b = c" is refused at the second "=".
    // The left side is parsed first, and the token after it decides between assignment and plain
    // expression.
    QelShaderExprPtr e = parseExpr();
    static const char* const kAssign[] = {"=", "+=", "-=", "*=", "/="};
    for (const char* a : kAssign) {
      if (isPunct(a)) {
        s->kind = QelShaderStmt::kAssign;
        s->loc = peek().loc;
        // Stores the arithmetic part of a compound operator: "+=" becomes '+', and a plain "="
        // stays '='.
        s->op = a[1] == 0 ? '=' : a[0];
        next();
        s->target = std::move(e);
        s->value = parseExpr();
        expect(";");
        out.push_back(std::move(s));
        return;
      }
    }
    s->kind = QelShaderStmt::kExpr;
    s->value = std::move(e);
    expect(";");
    out.push_back(std::move(s));
  }

  QelShaderExprPtr parseExpr() { return parseAdditive(0); }

  // Tree height is bounded so that code generation, which recurses over the
  // tree, and the tree's own destruction cannot exhaust the stack.
  static QelShaderExprPtr finish(QelShaderExprPtr e) {
    // The arguments were finished earlier, so looking one level down gives the full height. This
    // catches what the recursion limit cannot: "a+b+c+..." is built in a loop, yet each operator
    // makes the tree one level taller.
    for (const QelShaderExprPtr& a : e->args) e->depth = std::max(e->depth, a->depth + 1);
    if (e->depth > kMaxDepth) fail(e->loc, "X1000", "expression nested too deeply");
    return e;
  }

  QelShaderExprPtr binary(char op, QelShaderLoc loc, QelShaderExprPtr a, QelShaderExprPtr b) {
    auto e = std::make_unique<QelShaderExpr>();
    e->kind = QelShaderExpr::kBinary;
    e->op = op;
    e->loc = loc;
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    return finish(std::move(e));
  }

  // Looping instead of recursing on the right makes the operators group to the left: "a - b - c"
  // is (a - b) - c. Operands come from parseMultiplicative, so "*" and "/" bind tighter.
  QelShaderExprPtr parseAdditive(int depth) {
    QelShaderExprPtr left = parseMultiplicative(depth);
    while (isPunct("+") || isPunct("-")) {
      // The reference stays valid while the right operand is parsed, because mTokens never changes
      // after construction.
      const Token& op = next();
      left = binary(op.text[0], op.loc, std::move(left), parseMultiplicative(depth));
    }
    return left;
  }

  QelShaderExprPtr parseMultiplicative(int depth) {
    QelShaderExprPtr left = parseUnary(depth);
    while (isPunct("*") || isPunct("/")) {
      const Token& op = next();
      left = binary(op.text[0], op.loc, std::move(left), parseUnary(depth));
    }
    return left;
  }

  QelShaderExprPtr parseUnary(int depth) {
    // Every nested expression passes here, so this one check bounds the recursion. A sign adds one
    // level and a pair of parentheses two, so 100 nested pairs pass and the next is refused.
    if (depth > kMaxDepth) fail(peek().loc, "X1000", "expression nested too deeply");
    if (isPunct("-") || isPunct("+")) {
      const Token& op = next();
      auto e = std::make_unique<QelShaderExpr>();
      e->kind = QelShaderExpr::kUnary;
      e->op = op.text[0];
      e->loc = op.loc;
      e->args.push_back(parseUnary(depth + 1));
      return finish(std::move(e));
    }
    // A sign takes the whole postfix expression as its operand: "-v.x" negates v.x, while "-a * b"
    // is (-a) * b.
    return parsePostfix(depth + 1);
  }

  QelShaderExprPtr parsePostfix(int depth) {
    QelShaderExprPtr e = parsePrimary(depth);
    // Wraps the expression so far at each dot, so "a.b.c" is member c of member b of a. Any
    // identifier is accepted after the dot, be it a struct member or a swizzle.
    while (isPunct(".")) {
      next();
      const Token& m = expectIdent();
      auto mem = std::make_unique<QelShaderExpr>();
      mem->kind = QelShaderExpr::kMember;
      mem->loc = m.loc;
      mem->name = m.text;
      mem->args.push_back(std::move(e));
      e = finish(std::move(mem));
    }
    if (isPunct("[")) fail(peek().loc, "X3000", "indexing is not supported by this compiler");
    return e;
  }

  // Appends the arguments to e in source order. An empty list is accepted, and the count is not
  // checked here.
  void parseArgs(QelShaderExpr& e, int depth) {
    expect("(");
    if (!isPunct(")")) {
      while (true) {
        e.args.push_back(parseAdditive(depth + 1));
        if (!isPunct(",")) break;
        next();
      }
    }
    expect(")");
  }

  QelShaderExprPtr parsePrimary(int depth) {
    const Token& t = peek();
    auto e = std::make_unique<QelShaderExpr>();
    e->loc = t.loc;
    if (t.kind == Token::kNumber) {
      e->kind = QelShaderExpr::kLiteral;
      e->value = t.number;
      next();
      return e;
    }
    if (isPunct("(")) {
      next();
      // A type directly followed by ")" is a cast, as in "(float3)v"; "(float3(1, 2, 3))" goes on
      // as a parenthesized constructor.
      if (atType() && isPunct(")", 1)) fail(t.loc, "X3000", "casts are not supported by this compiler");
      QelShaderExprPtr inner = parseAdditive(depth + 1);
      expect(")");
      // Parentheses leave no node of their own; the shape of the tree already holds the grouping.
      return inner;
    }
    if (t.kind == Token::kIdent) {
      if (t.text == "true" || t.text == "false") {
        e->kind = QelShaderExpr::kLiteral;
        e->value = t.text == "true" ? 1.0f : 0.0f;
        next();
        return e;
      }
      QelShaderType type;
      if (typeFromName(t.text, type)) {
        // Has to come before next, because unexpected reports the current token, which here is the
        // type name.
        if (!type.isNumeric()) unexpected();
        next();
        e->kind = QelShaderExpr::kConstructor;
        e->type = type;
        parseArgs(*e, depth);
        return finish(std::move(e));
      }
      next();
      e->name = t.text;
      if (isPunct("(")) {
        e->kind = QelShaderExpr::kCall;
        parseArgs(*e, depth);
        return finish(std::move(e));
      } else {
        e->kind = QelShaderExpr::kIdent;
      }
      return e;
    }
    unexpected();
  }

  std::vector<Token> mTokens;
  size_t mPos = 0;
  QelShaderProgram& mProgram;
};

}  // namespace

// Turns the parser's exceptions into a result. Declarations are appended to program as they are
// parsed and it is not cleared here, so after a failure it can still hold those ahead of the
// error. error is written only on failure; other exceptions, such as a failed allocation, pass
// through.
bool qelParseShader(const std::string& source, QelShaderProgram& program, QelShaderError& error) {
  try {
    Parser parser(tokenize(source), program);
    parser.parseProgram();
    return true;
  } catch (const QelShaderError& e) {
    error = e;
    return false;
  }
}
