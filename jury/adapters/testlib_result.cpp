#include "jury/adapters/testlib_result.h"

#include <cstring>

namespace jury {

namespace {

// The outcome's name in the XML form; a checker reports no other.
const char* OutcomeName(TestlibOutcome outcome) {
  switch (outcome) {
    case TestlibOutcome::kOk:
      return "accepted";
    case TestlibOutcome::kWrongAnswer:
      return "wrong-answer";
    case TestlibOutcome::kPresentationError:
      return "presentation-error";
    case TestlibOutcome::kFail:
      break;
  }
  return "fail";
}

struct Text {
  char* bytes;
  size_t length;
};

void Put(Text& t, const char* s) {
  const size_t count = std::strlen(s);
  std::memcpy(t.bytes + t.length, s, count);
  t.length += count;
}

// The message as the XML text of an element: the characters markup gives
// a meaning escaped, and a control byte, which XML 1.0 refuses, a dot.
void PutEscaped(Text& t, const char* message) {
  for (const char* c = message; *c != '\0'; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte == '&') {
      Put(t, "&amp;");
    } else if (byte == '<') {
      Put(t, "&lt;");
    } else if (byte == '>') {
      Put(t, "&gt;");
    } else if (byte == '"') {
      Put(t, "&quot;");
    } else {
      t.bytes[t.length++] = byte < 0x20 ? '.' : *c;
    }
  }
}

bool IsAppes(const char* arg) { return std::strcmp(arg, "-appes") == 0 || std::strcmp(arg, "-APPES") == 0; }

}  // namespace

TestlibCall ParseTestlibCall(int argc, const char* const* argv, bool result_ignored) {
  TestlibCall call{false, nullptr, nullptr, nullptr, nullptr, false};
  if (argc < 4 || argc > 6) return call;
  call.input = argv[1];
  call.output = argv[2];
  call.answer = argv[3];
  call.valid = true;
  if (result_ignored || argc == 4) return call;
  if (argc == 6 && !IsAppes(argv[5])) {
    call.valid = false;
    return call;
  }
  call.result = argv[4];
  call.xml = argc == 6;
  return call;
}

size_t ResultText(TestlibOutcome outcome, const char* message, bool xml, char (&text)[kResultRoom]) {
  Text t{text, 0};
  // A message holds at most kMessageRoom - 1 characters; each takes at
  // most 6 once escaped, and the markup around them fits the rest.
  if (!xml) {
    Put(t, message);
    return t.length;
  }
  Put(t, "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = \"");
  Put(t, OutcomeName(outcome));
  Put(t, "\">");
  PutEscaped(t, message);
  Put(t, "</result>\n");
  return t.length;
}

}  // namespace jury
