/*
 * Puts each character through a table that gives the next state and an action, and gathers a word
 * until a character arrives that belongs to the next one. That character stays in lookahead, and
 * the state it led to is kept, so each call of next() goes on where the last one stopped.
 * tokenType() then sorts a finished word by its spelling alone; its tests overlap, so their order
 * matters.
 */
#include "script/lexer.h"

#include <algorithm>
#include <istream>

namespace {

// In the order of the table's columns. The run from CC_ALPHA to CC_DIGIT must stay unbroken, since
// isName() tests it as a range.
enum { CC_OTHER, CC_SPACE, CC_ALPHA, CC_N, CC_B, CC_DIGIT, CC_DOT, CC_COLON, CC_QUOTE, CC_COUNT };

// In the order of the table's rows. LS_SPACE must be 0, the state in which a lexer begins.
enum {
  LS_SPACE,
  LS_OTHER,
  LS_ALNUM,
  // This state and the next two follow the characters of "NB." one by one. Another dot or a colon
  // after them makes an ordinary word; anything else makes a comment.
  LS_N,
  LS_NB,
  LS_NBDOT,
  LS_NUM,
  LS_QUOTE,
  LS_QUOTE2,  // after a quote that either closes its string or is doubled
  LS_COMMENT,
  LS_COUNT
};

enum { LA_APPEND, LA_EMIT, LA_START, LA_NUMBLANK };

struct transition {
  int state;
  int action = LA_APPEND;
};

constexpr transition start(int state) {
  return {state, LA_START};
}

constexpr transition emit(int state) {
  return {state, LA_EMIT};
}

// clang-format off
constexpr transition wordStates[LS_COUNT][CC_COUNT] = {
  // other          space                    letter           N             B                digit          dot              colon            quote
  {start(LS_OTHER), {LS_SPACE},              start(LS_ALNUM), start(LS_N),  start(LS_ALNUM), start(LS_NUM), start(LS_OTHER), start(LS_OTHER), start(LS_QUOTE)},  // LS_SPACE
  {emit(LS_OTHER),  emit(LS_SPACE),          emit(LS_ALNUM),  emit(LS_N),   emit(LS_ALNUM),  emit(LS_NUM),  {LS_OTHER},      {LS_OTHER},      emit(LS_QUOTE)},   // LS_OTHER
  {emit(LS_OTHER),  emit(LS_SPACE),          {LS_ALNUM},      {LS_ALNUM},   {LS_ALNUM},      {LS_ALNUM},    {LS_OTHER},      {LS_OTHER},      emit(LS_QUOTE)},   // LS_ALNUM
  {emit(LS_OTHER),  emit(LS_SPACE),          {LS_ALNUM},      {LS_ALNUM},   {LS_NB},         {LS_ALNUM},    {LS_OTHER},      {LS_OTHER},      emit(LS_QUOTE)},   // LS_N
  {emit(LS_OTHER),  emit(LS_SPACE),          {LS_ALNUM},      {LS_ALNUM},   {LS_ALNUM},      {LS_ALNUM},    {LS_NBDOT},      {LS_OTHER},      emit(LS_QUOTE)},   // LS_NB
  {{LS_COMMENT},    {LS_COMMENT},            {LS_COMMENT},    {LS_COMMENT}, {LS_COMMENT},    {LS_COMMENT},  {LS_OTHER},      {LS_OTHER},      {LS_COMMENT}},     // LS_NBDOT
  {emit(LS_OTHER),  {LS_SPACE, LA_NUMBLANK}, {LS_NUM},        {LS_NUM},     {LS_NUM},        {LS_NUM},      {LS_NUM},        {LS_OTHER},      emit(LS_QUOTE)},   // LS_NUM
  {{LS_QUOTE},      {LS_QUOTE},              {LS_QUOTE},      {LS_QUOTE},   {LS_QUOTE},      {LS_QUOTE},    {LS_QUOTE},      {LS_QUOTE},      {LS_QUOTE2}},      // LS_QUOTE
  {emit(LS_OTHER),  emit(LS_SPACE),          emit(LS_ALNUM),  emit(LS_N),   emit(LS_ALNUM),  emit(LS_NUM),  emit(LS_OTHER),  emit(LS_OTHER),  {LS_QUOTE}},       // LS_QUOTE2
  {{LS_COMMENT},    {LS_COMMENT},            {LS_COMMENT},    {LS_COMMENT}, {LS_COMMENT},    {LS_COMMENT},  {LS_COMMENT},    {LS_COMMENT},    {LS_COMMENT}},     // LS_COMMENT
};
// clang-format on

constexpr std::string_view controlWords[] = {"assert.", "break.",    "case.",  "catch.", "catchd.",
                                             "catcht.", "continue.", "do.",    "else.",  "elseif.",
                                             "end.",    "fcase.",    "for.",   "if.",    "select.",
                                             "throw.",  "try.",      "while.", "whilst."};

// The underscore counts as a digit because J writes negative numbers with it: _5 is a number, and
// a name may contain an underscore but not begin with one.
int charClass(char c) {
  if (c == ' ' || c == '\t' || c == '\n') return CC_SPACE;
  if (c == 'N') return CC_N;
  if (c == 'B') return CC_B;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return CC_ALPHA;
  if ((c >= '0' && c <= '9') || c == '_') return CC_DIGIT;
  if (c == '.') return CC_DOT;
  if (c == ':') return CC_COLON;
  return c == '\'' ? CC_QUOTE : CC_OTHER;
}

bool holdsNoWord(int state) {
  return state == LS_SPACE || state == LS_NBDOT || state == LS_COMMENT;
}

// The word must not be empty. Each list holds the first characters that make a primitive in that
// form: + is in all three, but i only in the last two, so i. and i: are primitives while i can be
// a name.
bool isPrimitive(std::string_view word) {
  constexpr std::string_view alone = R"(!"#$%&*+,-./:;<=>?@[\]^_`{|}~)";
  constexpr std::string_view withDot = R"(!"#$%&*+,-./:;<=>?@\^_{|}~ACDEHILMTabdefijoprt)";
  constexpr std::string_view withColon = R"(!"#$%&*+,-./:;<=>@[\^_`{|}~DLSaipqstux)";
  const auto beginsWithOneOf = [&](std::string_view characters) {
    return characters.find(word[0]) != std::string_view::npos;
  };
  if (word.size() == 1) return beginsWithOneOf(alone);
  if (word.substr(1) == ".") return beginsWithOneOf(withDot);
  if (word.substr(1) == ":") return beginsWithOneOf(withColon);
  return word == "p.." || word == "{::" || word == "&.:";
}

bool isLabel(std::string_view word) {
  if (!word.ends_with('.')) return false;
  word.remove_suffix(1);
  return (word.starts_with("goto_") || word.starts_with("label_")) &&
         isName(word.substr(word.find('_') + 1));
}

}  // namespace

// The stream turns bad only when advance() reads past the last character, so that character is
// still dealt with first.
bool lexer::exhausted() const {
  return !in.good();
}

void lexer::advance() {
  if (!in.get(lookahead)) lookahead = ' ';
  if (lookahead == '\n') ++inputLine;
}

std::string lexer::next() {
  // A line end that closed the last word is still in lookahead. It is handed out here as the empty
  // word, and a blank takes its place so that it ends one sentence only.
  if (exhausted() || lookahead == '\n') {
    lookahead = ' ';
    return {};
  }
  wordLine = inputLine;
  std::string word(1, lookahead);
  for (advance(); !exhausted(); advance()) {
    // Only blanks or a comment have been gathered, so there is no word to emit first. Without the
    // reset of the state, a comment would swallow the next line too.
    if (lookahead == '\n' && holdsNoWord(state)) {
      state = LS_SPACE;
      lookahead = ' ';
      return {};
    }
    const transition step = wordStates[state][charClass(lookahead)];
    state = step.state;
    if (step.action == LA_EMIT) return word;
    if (step.action == LA_START) word.clear();
    if (step.action == LA_NUMBLANK) {
      // The table has moved on to LS_SPACE already, which is right if the list ends here. If it
      // goes on, the state is put back and the white space shrinks to one blank: "1   2" becomes
      // the word "1 2".
      if (!numberFollows()) return word;
      state = LS_NUM;
      word += ' ';
    }
    word += lookahead;
  }
  return holdsNoWord(state) ? std::string() : word;
}

// At the white space after a number: skips it, and tells whether the list of numbers goes on.
bool lexer::numberFollows() {
  while (!exhausted() && (lookahead == ' ' || lookahead == '\t')) advance();
  if (charClass(lookahead) == CC_DIGIT) return true;
  if (!exhausted() && lookahead != '\n') {
    // next() starts with lookahead without putting it through the table, so in LS_SPACE a + left
    // there would be cleared like a blank. It goes back to the stream and a blank stands in for
    // it. A line end stays in lookahead, since advance() would count it twice.
    in.unget();
    lookahead = ' ';
  }
  return false;
}

// Primitives go first, so _ alone is TOK_PRIM although _5 is TOK_NUM. A number is known by its
// first character only: 1abc is TOK_NUM as well.
int tokenType(std::string_view word) {
  if (word.empty()) return TOK_END;
  if (word == "(") return TOK_LPAR;
  if (word == ")") return TOK_RPAR;
  if (isPrimitive(word)) return TOK_PRIM;
  if (std::ranges::count(controlWords, word) > 0) return TOK_CTRL;
  if (isLabel(word)) return TOK_LABEL;
  if (charClass(word[0]) == CC_DIGIT) return TOK_NUM;
  if (charClass(word[0]) == CC_QUOTE) return TOK_STR;
  return isName(word) ? TOK_ID : TOK_BAD;
}

bool isName(std::string_view word) {
  const auto isNameCharacter = [](char c) {
    return charClass(c) >= CC_ALPHA && charClass(c) <= CC_DIGIT;
  };
  return !word.empty() && charClass(word[0]) != CC_DIGIT &&
         std::ranges::all_of(word, isNameCharacter);
}
