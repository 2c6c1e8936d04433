/*
 * Drives durvo -i through a pseudo-terminal as a person would, and checks what appears and what
 * the history file holds. The terminal class starts the program and waits for its prompt; enter
 * types a line and collects the output up to the next prompt; endInput comes last, since it ends
 * the program and collects its status. Two further tests feed durvo through shell redirection
 * instead.
 */
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "harness/programs.h"
#include "support/descriptor.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using Prompt = Programs;

// durvo -i on a pseudo-terminal.
class terminal {
 public:
  terminal() {
    int fd = -1;
    pid = forkpty(&fd, nullptr, nullptr, nullptr);
    if (pid == 0) {
      execlp("env", "env", "TERM=vt100", "INPUTRC=/dev/null", BUILD_DIR "/bin/durvo", "-i",
             nullptr);
      _exit(127);
    }
    master.adopt(fd);
    // A blocking read would hang in readUntil once the output runs dry, before the ending could be
    // compared.
    fcntl(master.get(), F_SETFL, O_NONBLOCK);
    readUntil("   ");
  }

  // Types a line, and returns what appears up to the next prompt.
  std::string enter(const std::string& keys) { return type(keys + '\r', "\r\n   "); }

  int endInput() {
    type("\x04", "\b\b\b");
    int status = -1;
    waitpid(pid, &status, 0);
    return status;
  }

 private:
  std::string type(const std::string& keys, const std::string& ending) {
    EXPECT_EQ(write(master.get(), keys.data(), keys.size()), std::ssize(keys));
    return readUntil(ending);
  }

  std::string readUntil(const std::string& ending) {
    std::string screen;
    EXPECT_TRUE(eventually([&] {
      for (char c; read(master.get(), &c, 1) == 1;) screen += c;
      return screen.ends_with(ending);
    })) << screen;
    return screen;
  }

  descriptor master;
  pid_t pid;
};

TEST_F(Prompt, EditsLinesAndRemembersThemAcrossRuns) {
  writeFile("abc-would-complete", "");
  {
    terminal first;
    // Ctrl-A jumps to the start of the line, so the 6 lands in front and the sentence becomes 6 *
    // 7.
    EXPECT_THAT(first.enter("* 7\x01"
                            "6 "),
                EndsWith("\r\n42\r\n   "));  // Ctrl-A
    // If Tab completed file names here, abc would grow into abc-would-complete and the count would
    // not be 3.
    EXPECT_THAT(first.enter("# 'abc\t'"), EndsWith("\r\n3\r\n   "));
    const std::string error = first.enter("fft ''");
    EXPECT_THAT(error, HasSubstr("|fft: "));
    EXPECT_THAT(error, Not(HasSubstr("ENTER")));
    EXPECT_EQ(first.enter(""), "\r\n   ");
    EXPECT_THAT(first.enter("fft 1 1"), EndsWith("\r\n2 0\r\n   "));
    EXPECT_EQ(first.endInput(), 0);
  }
  terminal second;
  // The empty line was not recorded, so four steps up pass fft 1 1, fft '' and # 'abc' and arrive
  // at 6 * 7.
  EXPECT_THAT(second.enter("\x1b[A\x1b[A\x1b[A\x1b[A"), EndsWith("\r\n42\r\n   "));
  EXPECT_EQ(second.endInput(), 0);
  EXPECT_EQ(readFile(".durvo_history"), "6 * 7\n# 'abc'\nfft ''\nfft 1 1\n6 * 7\n");
}

TEST_F(Prompt, ATallyInTheHistoryIsNoTimestamp) {
  writeFile(".durvo_history", "#1 2 3\n7\n#4 5\n");
  terminal prompt;
  // One step up must reach #4 5, which counts two items.
  EXPECT_THAT(prompt.enter("\x1b[A"), EndsWith("\r\n2\r\n   "));
  EXPECT_EQ(prompt.endInput(), 0);
  EXPECT_EQ(readFile(".durvo_history"), "#1 2 3\n7\n#4 5\n#4 5\n");
}

TEST_F(Prompt, OneCtrlDEndsAScriptThatIsTypedIn) {
  descriptor master;
  ASSERT_TRUE(master.adopt(posix_openpt(O_RDWR | O_NOCTTY)) && unlockpt(master.get()) == 0);
  const std::string keys = "T =: 0\nS =: 7\ndSdT =: 0\nOUT =: \": S\n\x04";
  // The keys wait in the terminal before durvo starts. Ctrl-D on an empty line reports end of
  // input once; a program that read on after it would hang until timeout stops it.
  ASSERT_EQ(write(master.get(), keys.data(), keys.size()), std::ssize(keys));
  EXPECT_THAT(shell("timeout 60 durvo - < " + std::string(ptsname(master.get()))), Prints("7\n"));
}

TEST_F(Prompt, EchoesAndRunsTheScriptFirst) {
  writeFile("m.ijs", "x =: 0\nx =: 1\n5 + 5\nbad =: x + 'a'\necho x =: x + 1\n");
  // The script goes on after the line that fails and leaves x at 2, so x2 * 21 from standard input
  // gives 42.
  const outcome run = shell("echo 'x2 * 21' | durvo -i m.ijs");
  EXPECT_THAT(run, Succeeds());
  EXPECT_THAT(run.out, StartsWith("   x1 =: 1 \n   bad =: x1 + 'a' \n|domain error\n"));
  EXPECT_THAT(run.out, HasSubstr("\n   x2 =: x1 + 1 \n"));
  EXPECT_THAT(run.out, EndsWith("42\n   \b\b\b"));
  EXPECT_EQ(trajectory(), "");
}

}  // namespace
