// The dravolt program's command line, its errors, the report and the store editors.
#include "RunBinary.h"

namespace dv::test {
namespace {

// A flag counts as documented when its text occurs anywhere in the help output. The list is kept
// by hand, so a flag is checked here once it has been added to it.
TEST(CommandLine, HelpDocumentsEveryFlag) {
  RunResult r = runDravolt({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  for (const char* flag : {"--scene", "--headless", "--seconds", "--input", "--report", "--screenshot", "--data-dir",
                           "--seed", "--store", "--autopilot", "--until"})
    EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

// Each case is one run of the binary with a single bad argument, which must end with exit code 2
// and name the culprit in its output.
TEST(CommandLine, BadInputExitsWithTwoAndOneLine) {
  TempDir dir;
  // The text stops right after a key, so it fails as JSON before any step can be read.
  dir.write("notjson.json", "[{\"t\": 1, \"press\": ");
  // Well-formed JSON with an unknown button: the message has to quote the button, not just the
  // file.
  dir.write("badbutton.json", R"([{"t": 1, "press": "jump"}])");
  // The button is one other scripts use, which leaves the time of -1 as the reason for refusal.
  dir.write("negative.json", R"([{"t": -1, "press": "gas"}])");
  struct Case {
    std::vector<std::string> args;
    // Text the output must contain: the flag for some cases, the bad value or the file name for
    // others.
    std::string mentions;
  } cases[] = {
      {{"--no-such-flag"}, "no-such-flag"},
      {{"--headless", "--scene", "Level9.9"}, "Level9.9"},
      {{"--headless", "--store", "amazon"}, "amazon"},
      {{"--headless", "--net", "dialup"}, "--net"},
      {{"--headless", "--ads", "never"}, "--ads"},
      {{"--headless", "--sign-in", "maybe"}, "--sign-in"},
      {{"--headless", "--seconds", "-3"}, "seconds"},
      {{"--headless", "--until", "+"}, "until"},
      {{"--headless", "--input", dir.file("missing.json")}, "missing.json"},
      {{"--headless", "--input", dir.file("notjson.json")}, "notjson.json"},
      {{"--headless", "--input", dir.file("badbutton.json")}, "jump"},
      {{"--headless", "--input", dir.file("negative.json")}, "negative.json"},
  };
  for (auto& c : cases) {
    auto args = c.args;
    // Added to a copy of the case's arguments, so that each run is pointed at the temporary folder
    // for its data.
    args.insert(args.end(), {"--data-dir", dir.file("data")});
    RunResult r = runDravolt(args);
    EXPECT_EQ(r.exitCode, 2) << c.mentions << ": " << r.output;
    EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
  }
}

// Every call is a process of its own, so a value set by one is seen by the next only if it reached
// the data folder.
TEST(CommandLine, SaveAndPrefsEditorsShareTheGameStorage) {
  TempDir dir;
  std::string data = dir.file("data");
  EXPECT_EQ(runDravolt({"save", "set", "MoneyAmount", "int", "750", "--data-dir", data}).exitCode, 0);
  EXPECT_EQ(runDravolt({"save", "set", "carname", "string", "car2", "--data-dir", data}).exitCode, 0);
  RunResult list = runDravolt({"save", "list", "--data-dir", data});
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_NE(list.output.find("MoneyAmount\tint\t750"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("carname\tstring\tcar2"), std::string::npos) << list.output;
  // A text is refused for an int entry, and the 750 found in the report further down shows that
  // the old value stayed.
  EXPECT_EQ(runDravolt({"save", "set", "MoneyAmount", "int", "lots", "--data-dir", data}).exitCode, 2);
  EXPECT_EQ(runDravolt({"prefs", "set", "adPerClickCount", "int", "4", "--data-dir", data}).exitCode, 0);
  RunResult got = runDravolt({"prefs", "get", "adPerClickCount", "--data-dir", data});
  EXPECT_EQ(got.exitCode, 0);
  EXPECT_NE(got.output.find("4"), std::string::npos);
  // A key that was never set exits with 1, apart from the 2 used for a bad value.
  EXPECT_EQ(runDravolt({"prefs", "get", "nothing", "--data-dir", data}).exitCode, 1);
  // The report of a run shows the same entries.
  std::string report = dir.file("r.json");
  RunResult run = runDravolt({"--headless", "--store", "none", "--scene", "demo", "--seconds", "0.5", "--data-dir", data, "--report", report}, report);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // Compared as a number: an entry reported as the text "750" would not be equal.
  EXPECT_EQ(run.report["save"]["MoneyAmount"], 750);
  EXPECT_EQ(run.report["save"]["carname"], "car2");
  EXPECT_EQ(run.report["prefs"]["adPerClickCount"], 4);
}

TEST(CommandLine, SameInputGivesTheSameRun) {
  TempDir dir;
  dir.write("input.json", R"([{"t": 0.2, "press": "gas"}, {"t": 2.0, "press": "left"}, {"t": 2.5, "release": "left"},
                              {"t": 3.0, "press": "boost"}, {"t": 4.0, "release": "gas"}])");
  nlohmann::json reports[2];
  for (int i = 0; i < 2; ++i) {
    // A fresh data folder for each run, or the second would start from what the first had saved.
    std::string data = dir.file("data" + std::to_string(i));
    std::string report = dir.file("r" + std::to_string(i) + ".json");
    RunResult r = runDravolt({"--headless", "--store", "none", "--scene", "Level1.1", "--seconds", "6", "--seed", "7", "--input",
                              dir.file("input.json"), "--data-dir", data, "--report", report},
                             report);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    reports[i] = r.report;
  }
  ASSERT_TRUE(reports[0].contains("car")) << reports[0].dump();
  // Two runs in which nothing happened would also be equal, so the car must have moved first.
  EXPECT_GT(reports[0]["car"]["x"].get<double>(), 5.0) << "the gas moved the car";
  // Log lines may name the data folder, which differs between the two runs.
  for (auto& r : reports) {
    nlohmann::json kept = nlohmann::json::array();
    // The kept events go into a second array, which replaces the first after the loop; erasing
    // from an array while walking it would upset the iteration.
    for (auto& e : r["events"])
      if (e["type"] != "log") kept.push_back(e);
    r["events"] = kept;
  }
  EXPECT_EQ(reports[0], reports[1]);
}

}  // namespace
}  // namespace dv::test
