// The main of every benchmark program: runs the registered cases and prints BENCH lines,
// pairing "<case>/ours" with "<case>/peer" and giving the time of one call of ours in ms. With
// --benchmark_repetitions the median is used.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// One side of a case: the "rate" counter's value and the adjusted real time of one call in ms;
// present is set once a run has filled it.
struct Side {
    double rate = 0;
    double milliseconds = 0; // a call
    bool present = false;
};

struct Case {
    std::string unit;
    Side ours, peer;
};

class BenchLineReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context &) override { return true; }

    // The name is split at its last slash, so "pencil-r16/ours" gives case "pencil-r16" and side
    // "ours"; errored runs, aggregates other than the median, unslashed names, other sides and
    // runs without a "rate" counter are dropped.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred) {
                std::fprintf(stderr, "%s: %s\n", run.benchmark_name().c_str(),
                             run.error_message.c_str());
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string &name = run.run_name.function_name;
            const auto slash = name.rfind('/');
            if (slash == std::string::npos)
                continue;
            const std::string side = name.substr(slash + 1);
            const std::string caseName = name.substr(0, slash);
            auto counter = run.counters.find("rate");
            if (counter == run.counters.end() || (side != "ours" && side != "peer"))
                continue;
            // The map sorts by name, so order_ keeps the order in which cases were first reported,
            // and Finalize prints in that order.
            if (!cases_.count(caseName))
                order_.push_back(caseName);
            Case &c = cases_[caseName];
            Side &s = side == "ours" ? c.ours : c.peer;
            // Only the first plain repetition is kept, while a median always overwrites it.
            if (s.present && !median)
                continue; // keep the median once repetitions have produced one
            s.rate = counter->second.value;
            // The adjusted time is in the run's unit: 2.5 at kMillisecond (multiplier 1e3) is
            // 0.0025 s, printed as 2.5 ms.
            s.milliseconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            s.present = true;
            c.unit = run.report_label;
        }
    }

    // A case with no ours run prints nothing; the ratio needs a peer with a positive rate, so ours
    // 120 against peer 80 prints ratio=1.500, and otherwise dashes stand in.
    void Finalize() override
    {
        for (const std::string &name : order_) {
            const Case &c = cases_[name];
            if (!c.ours.present)
                continue;
            if (c.peer.present && c.peer.rate > 0)
                std::printf("BENCH %s ours=%.4g peer=%.4g unit=%s ratio=%.3f ms=%.3g\n", name.c_str(),
                            c.ours.rate, c.peer.rate, c.unit.c_str(), c.ours.rate / c.peer.rate, c.ours.milliseconds);
            else
                std::printf("BENCH %s ours=%.4g peer=- unit=%s ratio=- ms=%.3g\n", name.c_str(),
                            c.ours.rate, c.unit.c_str(), c.ours.milliseconds);
        }
        std::fflush(stdout);
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, Case> cases_;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Leftover arguments the library does not know end the run with status 2 before anything is
    // timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    BenchLineReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
