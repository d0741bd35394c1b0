// scan as a process: any number of jobs prints the one-job table byte for byte, the other
// settings and the map agree with single runs, and the progress line shows only on a terminal.
#include "cli_support.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace velantor::test;

struct TScanCase {
    const char* Name;
    std::vector<std::string> Args;
};

void PrintTo(const TScanCase& c, std::ostream* os) {
    *os << c.Name;
}

class CliParallelScan : public testing::TestWithParam<TScanCase> {};

// Three jobs on two cores also checks that the rows of more workers than cores interleave right.
TEST_P(CliParallelScan, EveryJobCountPrintsTheOneJobTable) {
    std::vector<std::string> args = {"scan"};
    args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
    std::vector<std::string> one = args;
    one.insert(one.end(), {"--jobs", "1"});
    const TCliRun reference = RunCli(one);
    ASSERT_EQ(reference.Status, 0) << reference.Err;
    EXPECT_EQ(reference.Err, "") << "no progress line into a pipe";
    ASSERT_GT(Tables(reference.Out).at(0).size(), 5u);
    for (const char* jobs : {"2", "3"}) {
        std::vector<std::string> many = args;
        many.insert(many.end(), {"--jobs", jobs});
        const TCliRun run = RunCli(many);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(run.Out, reference.Out) << jobs << " jobs";
    }
    const TCliRun cores = RunCli(args); // the default: one job per core
    EXPECT_EQ(cores.Out, reference.Out);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CliParallelScan,
    testing::Values(
        TScanCase{"frequency_with_turned_back_runs", {"--from", "1380", "--to", "1460", "--step", "3"}},
        TScanCase{"deuteron_voltage", {"--species", "deuteron", "--frequency", "1415", "--over",
                                       "voltage", "--from", "10", "--to", "200", "--step", "19"}},
        TScanCase{"speed", {"--over", "speed", "--from", "100", "--to", "160", "--step", "6"}},
        TScanCase{"map", {"--map", "--from", "1800", "--to", "2200", "--step", "100",
                          "--voltage-from", "60", "--voltage-to", "140", "--voltage-step", "20"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A row of a scan over voltage or speed is the single run with that setting.
TEST(CliScan, OtherSettingsGiveTheSingleRunsRows) {
    struct TCase {
        const char* Over;
        const char* Option;
        const char* Value;
    };
    for (const TCase& c : {TCase{"voltage", "--voltage", "130"}, TCase{"speed", "--speed", "90"}}) {
        const TCliRun run = RunCli({"scan", "--species", "triton", "--frequency", "1156", "--over",
                                    c.Over, "--from", c.Value, "--to", c.Value});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const auto rows = Tables(run.Out).at(0);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], (TRow{c.Over, "final_speed", "flight_time", "outcome"}));
        const TRow single =
            SingleCsvRow({"--species", "triton", "--frequency", "1156", c.Option, c.Value});
        EXPECT_EQ(rows[1], (TRow{c.Value, single[4], single[5], single[7]})) << c.Over;
    }
}

TEST(CliScan, MapHasARowPerVoltageAndTheSingleRunsValues) {
    const TCliRun run = RunCli({"scan", "--map", "--from", "1300", "--to", "2000", "--step", "350",
                                "--voltage-from", "80", "--voltage-to", "120", "--voltage-step",
                                "20"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto tables = Tables(run.Out);
    ASSERT_EQ(tables.size(), 1u);
    const auto& rows = tables[0];
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (TRow{"voltage", "1300", "1650", "2000"}));
    // Every cell is the single run's final speed, or its outcome where the particle did not pass.
    bool turnedBack = false;
    for (size_t r = 1; r < rows.size(); ++r) {
        ASSERT_EQ(rows[r].size(), 4u);
        EXPECT_EQ(rows[r][0], std::to_string(60 + 20 * r));
        for (size_t k = 1; k < 4; ++k) {
            const TRow single = SingleCsvRow({"--voltage", rows[r][0], "--frequency", rows[0][k]});
            EXPECT_EQ(rows[r][k], single[4].empty() ? single[7] : single[4]) << r << "," << k;
            turnedBack = turnedBack || rows[r][k] == "backwards";
        }
    }
    EXPECT_EQ(rows[2][3], SingleCsvRow({})[4]) << "the preset's cell";
    EXPECT_TRUE(turnedBack) << "the grid should hold a turned-back cell";
}

// A pseudo-terminal as stderr: the line is drawn and cleared at the end, and stdout still gets
// the table alone.
TEST(CliScan, ProgressLineOnATerminalIsClearedAtTheEnd) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("LC_ALL", "C", 1);
        execl(VELANTOR_CLI, VELANTOR_CLI, "scan", "--from", "1990", "--to", "2010", "--jobs", "2",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string terminal, table;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        table.append(buf, static_cast<size_t>(n));
    for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) // EIO once the child has gone
        terminal.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    close(out[0]);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(terminal.find("0/21 runs"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("21/21 runs  100 %"), std::string::npos) << terminal;
    const std::string clear = "\r\033[K";
    ASSERT_GE(terminal.size(), clear.size());
    EXPECT_EQ(terminal.substr(terminal.size() - clear.size()), clear) << "cleared at the end";
    EXPECT_EQ(table, RunCli({"scan", "--from", "1990", "--to", "2010"}).Out);
}

} // namespace
