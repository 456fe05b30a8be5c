// The script language is parsed whole before anything runs: every malformed line is reported
// with its line number, and a good script comes out as the commands it says.
#include <gtest/gtest.h>

#include "app/script/script.h"

namespace {

using app::script::Op;
using app::script::Parse;

// One row of the table. `line` goes into the script as it stands. `message` is looked for as a
// part of the report, so a row may give only its start: "\"2.5\" is not a whole number" matches
// whatever range follows it.
struct Bad {
  const char* line;
  const char* message;  // what the report must say after "script:N: "
};

class MalformedLine : public ::testing::TestWithParam<Bad> {};

// The bad line sits third, between good lines on both sides. Exactly one error therefore shows two
// things: the bad line is reported once, and it does not upset the parsing of the `quit` after it.
TEST_P(MalformedLine, IsReportedWithItsLineNumber) {
  // Two good lines first, so the number must be counted, not assumed.
  const std::string text = "# a comment\nwait 1\n" + std::string(GetParam().line) + "\nquit\n";
  const auto script = Parse(text);
  // An ASSERT, because the checks below index `errors[0]`, which must exist.
  ASSERT_EQ(script.errors.size(), 1u) << GetParam().line;
  // `rfind` with start position 0 can match only at index 0, so this is a prefix test: the report
  // has to begin with the line number, not merely hold it.
  EXPECT_EQ(script.errors[0].rfind("script:3: ", 0), 0u) << script.errors[0];
  EXPECT_NE(script.errors[0].find(GetParam().message), std::string::npos) << script.errors[0];
}

// Rows cover wrong argument counts, bad numbers, bad names and unknown words. Command names are
// case-sensitive ("Tap" is unknown), and "wait" takes neither a sign, an exponent nor "inf". Test
// names come from the row index, since gtest names cannot hold the blanks and quotes of the script
// lines. A new row put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedLine,
    ::testing::Values(
        Bad{"jump", "unknown command \"jump\""}, Bad{"Tap PauseButton", "unknown command \"Tap\""},
        Bad{"wait", "expected: wait SECONDS"},
        Bad{"wait abc", "\"abc\" is not a number of seconds"},
        Bad{"wait -1", "\"-1\" is not a number of seconds"},
        Bad{"wait 1e3", "\"1e3\" is not a number of seconds"},
        Bad{"wait inf", "\"inf\" is not a number of seconds"},
        Bad{"wait 99999", "\"99999\" is not a number of seconds"},
        Bad{"wait 1 2", "expected: wait SECONDS"}, Bad{"frames", "expected: frames N"},
        Bad{"frames 0", "\"0\" is not a whole number from 1"},
        Bad{"frames 2.5", "\"2.5\" is not a whole number"},
        Bad{"frames 99999999999", "\"99999999999\" is not a whole number"},
        Bad{"tap", "expected: tap NAME"}, Bad{"tap A B", "expected: tap NAME"},
        Bad{"tap \"Pause", "a quote is not closed"}, Bad{"tap \"\"", "an empty name"},
        Bad{"press", "expected: press NAME"}, Bad{"release", "expected: release NAME"},
        Bad{"drag Joystick 10 20", "expected: drag NAME DX DY SECONDS"},
        Bad{"drag Joystick ten 20 1", "\"ten\" is not a distance in pixels"},
        Bad{"drag Joystick 10 20 -1", "\"-1\" is not a number of seconds"},
        Bad{"key w", "expected: key KEY down|up"},
        Bad{"key w pressed", "\"pressed\" is neither down nor up"},
        Bad{"screenshot", "expected: screenshot FILE"},
        Bad{"expect", "expected: expect active|inactive|pref|log|scene"},
        Bad{"expect visible X", "unknown expectation \"visible\""},
        Bad{"expect active", "expected: expect active NAME"},
        Bad{"expect inactive A B", "expected: expect inactive NAME"},
        Bad{"expect pref Lifes", "expected: expect pref KEY VALUE|absent"},
        Bad{"expect pref Lifes five", "\"five\" is neither a number nor absent"},
        Bad{"expect log", "expected: expect log TEXT"},
        Bad{"expect scene", "expected: expect scene N"},
        Bad{"expect scene four", "\"four\" is not a whole number"},
        Bad{"expect scene 100", "\"100\" is not a whole number from 0 to 99"},
        Bad{"wait log GAME OVER", "\"OVER\" is not a number of seconds"},
        Bad{"wait log 5", "expected: wait log TEXT SECONDS"}, Bad{"dump", "expected: dump prefs"},
        Bad{"dump store", "expected: dump prefs"}, Bad{"quit now", "expected: quit"}),
    [](const auto& param) { return "Line" + std::to_string(param.index); });

TEST(ScriptParse, EveryMalformedLineIsReportedInOrderAndNothingIsKeptToRun) {
  const auto script = Parse("tap A\nbogus\nwait 1\nframes x\n");
  ASSERT_EQ(script.errors.size(), 2u);
  EXPECT_EQ(script.errors[0].rfind("script:2: ", 0), 0u);
  EXPECT_EQ(script.errors[1].rfind("script:4: ", 0), 0u);
  // Two good commands do not make the script runnable: one error is enough for `ok()` to be false.
  EXPECT_FALSE(script.ok());
}

// One script of 15 lines with the accepted spellings: a comment with blanks before it, an empty
// line, a comment after a command, a CRLF ending, a quoted name, and a last line without a
// newline.
TEST(ScriptParse, CommandsCarryTheirArgumentsAndLines) {
  const auto script = Parse(
      "  # set up\n"
      "\n"
      "wait 0.5   # half a second\n"
      "frames 3\r\n"
      "tap PauseButton\n"
      "press \"Jump Button\"\n"
      "drag LookArea -120 40.5 0.25\n"
      "key Space down\n"
      "expect pref Lifes 5\n"
      "expect pref Timer absent\n"
      "expect log Navigation: mesh  built\n"
      "wait log GAME OVER 2.5\n"
      "expect scene 4\n"
      "dump prefs\n"
      "quit");
  // The streamed `errors[0]` is evaluated only when the assertion fails, so it is never read from
  // an empty list.
  ASSERT_TRUE(script.ok()) << script.errors[0];
  const auto& c = script.commands;
  ASSERT_EQ(c.size(), 13u);
  EXPECT_EQ(c[0].op, Op::Wait);
  EXPECT_EQ(c[0].line, 3);
  // The comment after the number is cut off before the argument is read.
  EXPECT_DOUBLE_EQ(c[0].number, 0.5);
  EXPECT_EQ(c[1].op, Op::Frames);
  // The carriage return before the newline must not become part of the argument, or "3\r" would
  // fail as a whole number.
  EXPECT_EQ(c[1].count, 3);
  EXPECT_EQ(c[2].text, "PauseButton");
  EXPECT_EQ(c[3].op, Op::Press);
  EXPECT_EQ(c[3].text, "Jump Button");
  EXPECT_EQ(c[4].op, Op::Drag);
  EXPECT_FLOAT_EQ(c[4].dx, -120);
  EXPECT_FLOAT_EQ(c[4].dy, 40.5f);
  // `number` holds the seconds of a drag, as it does for a wait; the distances have fields of
  // their own.
  EXPECT_DOUBLE_EQ(c[4].number, 0.25);
  EXPECT_EQ(c[5].op, Op::Key);
  EXPECT_EQ(c[5].text, "space") << "key names are kept in lower case";
  EXPECT_TRUE(c[5].down);
  EXPECT_EQ(c[6].op, Op::ExpectPref);
  EXPECT_DOUBLE_EQ(c[6].number, 5);
  EXPECT_EQ(c[7].op, Op::ExpectPrefAbsent);
  EXPECT_EQ(c[7].text, "Timer");
  // Log text is taken as written, inner blanks and all.
  EXPECT_EQ(c[8].op, Op::ExpectLog);
  EXPECT_EQ(c[8].text, "Navigation: mesh  built");
  // The last word is the time and what stands before it is the text, so "GAME OVER 2.5" splits
  // into "GAME OVER" and 2.5.
  EXPECT_EQ(c[9].op, Op::WaitLog);
  EXPECT_EQ(c[9].text, "GAME OVER");
  EXPECT_DOUBLE_EQ(c[9].number, 2.5);
  // The scene index is kept in `count`, the same field that holds the number of frames.
  EXPECT_EQ(c[10].count, 4);
  EXPECT_EQ(c[11].op, Op::DumpPrefs);
  EXPECT_EQ(c[12].op, Op::Quit);
  EXPECT_EQ(c[12].line, 15);
}

TEST(ScriptParse, APressNeedsItsReleaseTheOtherWayRound) {
  EXPECT_TRUE(Parse("press A\npress B\nrelease A\nrelease B\npress A\n").ok());
  const auto script = Parse("release A\npress B\nwait 1\npress B\n");
  ASSERT_EQ(script.errors.size(), 2u);
  EXPECT_EQ(script.errors[0], "script:1: release A: no finger is held on it");
  EXPECT_EQ(script.errors[1], "script:4: press B: a finger is already held on it");
}

// In a log text a quote is an ordinary character, even unpaired, while `tap "Pause` is an error.
// The seconds are still split off the end: "it's \"odd 2" gives the text "it's \"odd" and the time
// 2.
TEST(ScriptParse, LogTextsTakeQuotesAsWritten) {
  const auto script = Parse("expect log no object named \"Ghost\"\nwait log it's \"odd 2\n");
  ASSERT_TRUE(script.ok()) << script.errors[0];
  EXPECT_EQ(script.commands[0].text, "no object named \"Ghost\"");
  EXPECT_EQ(script.commands[1].text, "it's \"odd");
}

// The quotes keep the two words together as one argument and are dropped from the name, which is
// then put in lower case.
TEST(ScriptParse, AKeyNameWithABlankGoesInQuotes) {
  const auto script = Parse("key \"Left Ctrl\" up\n");
  ASSERT_TRUE(script.ok()) << script.errors[0];
  EXPECT_EQ(script.commands[0].text, "left ctrl");
  EXPECT_FALSE(script.commands[0].down);
}

// Both an empty text and one with just blank lines and a comment are accepted; neither is an error
// for having nothing to do.
TEST(ScriptParse, AnEmptyScriptIsFine) {
  EXPECT_TRUE(Parse("").ok());
  EXPECT_TRUE(Parse("\n# nothing\n\n").commands.empty());
}

}  // namespace
