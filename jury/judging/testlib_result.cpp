#include "jury/judging/testlib_result.h"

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
  // The arguments by place, past the options that name the test's set and
  // group, which a system may pass anywhere and a checker takes as given.
  const char* places[5] = {};
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const bool testset = std::strcmp(argv[i], "--testset") == 0;
    if (testset || std::strcmp(argv[i], "--group") == 0) {
      if (i + 1 == argc || (testset && argv[i + 1][0] == '\0')) return call;
      ++i;
      continue;
    }
    if (count == 5) return call;
    places[count++] = argv[i];
  }
  if (count < 3) return call;
  call.input = places[0];
  call.output = places[1];
  call.answer = places[2];
  call.valid = true;
  if (result_ignored || count == 3) return call;
  if (count == 5 && !IsAppes(places[4])) {
    call.valid = false;
    return call;
  }
  call.result = places[3];
  call.xml = count == 5;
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
