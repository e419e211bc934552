/*
 * Turns zepa-run's argument list into RunOptions through one static table of option rows, each
 * with a name, whether it takes a value, and a handler that writes the value into the options or
 * returns an error text. ParseRunOptions walks the arguments, finds each dash word in the table,
 * gives its handler the value from "--name=value" or from the next argument, and stops at the
 * first error. Every run option passes through SetRun, which allows one run only, except --cycles
 * together with --until as its limit. After the loop the remaining words become the project's
 * commands or the single program file.
 */
#include "RunOptions.h"

#include "ZepaRunTexts.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <limits>

namespace zepa::run {

namespace {

// A day: more than any build takes, and the milliseconds still fit the clock's 32 bits.
constexpr uint64_t kBuildTimeoutMaxSeconds = 86'400;

// A handler returns an error text, or "" when the value was taken.
using Handler = std::function<std::string(RunOptions&, const std::string&)>;

// A flag row (takesValue false) gets an empty string as its value, and the parser refuses it when
// written as "--name=value".
struct OptionRow {
    const char* name;
    bool takesValue;
    Handler take;
};

// Example: "--cycles 500 --until main" first sets Cycles with count 500; the --until then moves
// 500 into cycleLimit and switches the run to Until.
std::string SetRun(RunOptions& o, RunKind kind)
{
    // --cycles next to --until limits it instead of being a run of its own.
    const bool limitsUntil = (o.run == RunKind::Until && kind == RunKind::Cycles) ||
                             (o.run == RunKind::Cycles && kind == RunKind::Until);
    // Any second run is refused except the first cycles/until pairing; a third word of either kind
    // is refused too, e.g. another --cycles once cycleLimit holds a value.
    if ((o.run != RunKind::None && !limitsUntil) || (limitsUntil && o.cycleLimit))
        return Text::kRunChoice;
    if (limitsUntil) {
        if (o.run == RunKind::Cycles)
            o.cycleLimit = o.count;
        o.run = RunKind::Until;
        return "";
    }
    o.run = kind;
    return "";
}

// The number is checked first, so a bad number is reported as such and leaves the run unchanged;
// when --until came earlier, the value becomes its limit and count is left as it was.
std::string TakeCount(RunOptions& o, const std::string& value, RunKind kind)
{
    const auto n = ParseNumber(value);
    if (!n)
        return Text::kBadNumber + value;
    const bool wasUntil = o.run == RunKind::Until;
    if (std::string e = SetRun(o, kind); !e.empty())
        return e;
    if (wasUntil)
        o.cycleLimit = *n;
    else
        o.count = *n;
    return "";
}

// Built once, on the first call; Find returns the first row whose name matches exactly.
const std::vector<OptionRow>& Table()
{
    static const std::vector<OptionRow> rows = {
        {"--help", false, [](RunOptions& o, const std::string&) { o.help = true; return std::string(); }},
        {"-h", false, [](RunOptions& o, const std::string&) { o.help = true; return std::string(); }},
        {"--proc", true, [](RunOptions& o, const std::string& v) { o.processor = v; return std::string(); }},
        {"--steps", true, [](RunOptions& o, const std::string& v) { return TakeCount(o, v, RunKind::Steps); }},
        {"--cycles", true, [](RunOptions& o, const std::string& v) { return TakeCount(o, v, RunKind::Cycles); }},
        {"--until", true,
         [](RunOptions& o, const std::string& v) {
             if (std::string e = SetRun(o, RunKind::Until); !e.empty())
                 return e;
             o.until = v;
             return std::string();
         }},
        {"--dump", false, [](RunOptions& o, const std::string&) { o.dump = true; return std::string(); }},
        {"--eeprom", false, [](RunOptions& o, const std::string&) { o.eeprom = true; return std::string(); }},
        {"--trace", false, [](RunOptions& o, const std::string&) { o.trace = true; return std::string(); }},
        {"--pin", true,
         [](RunOptions& o, const std::string& v) {
             const auto eq = v.find('=');
             // Needs a non-empty name before the first '=' and exactly one character after it, '0'
             // or '1': "RB0=1" gives level true, while "RB0=", "=1" and "RB0=10" are refused.
             if (eq == std::string::npos || eq == 0 || eq + 2 != v.size() || (v[eq + 1] != '0' && v[eq + 1] != '1'))
                 return std::string(Text::kBadPin) + v;
             o.pins.push_back(PinSetting{v.substr(0, eq), v[eq + 1] == '1'});
             return std::string();
         }},
        {"--break", true, [](RunOptions& o, const std::string& v) { o.breaks.push_back(v); return std::string(); }},
        {"--project", true, [](RunOptions& o, const std::string& v) { o.project = v; return std::string(); }},
        {"--demo", false, [](RunOptions& o, const std::string&) { o.demo = true; return std::string(); }},
        {"--answer", true,
         [](RunOptions& o, const std::string& v) {
             if (v != "yes" && v != "no")
                 return std::string(Text::kBadAnswer) + v;
             o.answerYes = v == "yes";
             return std::string();
         }},
        {"--analog", true,
         [](RunOptions& o, const std::string& v) {
             // ANn=VOLTS, e.g. AN0=2.5
             const auto eq = v.find('=');
             // Without '=', substr takes the whole text and the npos test below refuses it;
             // "an3=1.5" gives channel 3 at 1.5 volts.
             const std::string name = v.substr(0, eq);
             const bool named = name.size() == 3 && (name[0] == 'A' || name[0] == 'a') &&
                                (name[1] == 'N' || name[1] == 'n') && name[2] >= '0' && name[2] <= '7';
             if (eq == std::string::npos || !named || eq + 1 == v.size())
                 return std::string(Text::kBadAnalog) + v;
             const std::string number = v.substr(eq + 1);
             char* end = nullptr;
             const double volts = std::strtod(number.c_str(), &end);
             // strtod must use up the whole text, so "2.5V" is refused; !(volts >= 0) also refuses
             // NaN.
             if (end != number.c_str() + number.size() || !(volts >= 0) || volts > 100)
                 return std::string(Text::kBadAnalog) + v;
             o.analog.push_back(AnalogSetting{name[2] - '0', volts});
             return std::string();
         }},
        {"--uart-in", true, [](RunOptions& o, const std::string& v) { o.uartIn = v; return std::string(); }},
        {"--uart-out", false, [](RunOptions& o, const std::string&) { o.uartOut = true; return std::string(); }},
        {"--app-dir", true, [](RunOptions& o, const std::string& v) { o.appDir = v; return std::string(); }},
        {"--trust", false, [](RunOptions& o, const std::string&) { o.trust = true; return std::string(); }},
        {"--build-timeout", true,
         [](RunOptions& o, const std::string& v) {
             const auto n = ParseNumber(v);
             // Accepts 1 to 86400 seconds, so the narrowing cast keeps the value.
             if (!n || *n == 0 || *n > kBuildTimeoutMaxSeconds)
                 return std::string(Text::kBadBuildTimeout) + v;
             o.buildTimeoutSeconds = static_cast<uint32_t>(*n);
             return std::string();
         }},
        {"--clock", true,
         [](RunOptions& o, const std::string& v) {
             const auto n = ParseNumber(v);
             // Accepts 1 Hz up to the 32-bit maximum, so the cast below keeps the value exactly.
             if (!n || *n == 0 || *n > std::numeric_limits<uint32_t>::max())
                 return std::string(Text::kBadNumber) + v;
             o.clockHz = static_cast<uint32_t>(*n);
             return std::string();
         }},
    };
    return rows;
}

const OptionRow* Find(const std::string& name)
{
    for (const OptionRow& row : Table()) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

}  // namespace

// The "0x" prefix counts only with a digit after it: "0x" alone stays decimal and fails on the
// 'x'. from_chars takes no sign for an unsigned value, so "-1" fails, and a value past 64 bits
// gives an error code. Example: "0x1F" and "31" give 31; "31k" gives nullopt because end stops
// short.
std::optional<uint64_t> ParseNumber(const std::string& text)
{
    int base = 10;
    std::string_view digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

ParsedOptions ParseRunOptions(const std::vector<std::string>& args)
{
    ParsedOptions parsed;
    RunOptions& o = parsed.options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--name=value" is taken as well as "--name value".
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only "--" words are split at their first '=': "--until=main" gives name "--until" and
        // value "main", while "-h=x" stays whole and is unknown.
        if (arg.rfind("--", 0) == 0) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        // A lone "-" is a positional word, not an option.
        if (arg.size() > 1 && arg[0] == '-') {
            const OptionRow* row = Find(name);
            if (!row || (inlineValue && !row->takesValue)) {
                parsed.error = Text::kUnknownOption + arg;
                return parsed;
            }
            std::string value;
            if (row->takesValue) {
                if (inlineValue) {
                    value = *inlineValue;
                } else if (i + 1 < args.size()) {
                    // The next argument is taken even when it starts with '-': "--until --dump"
                    // sets until to "--dump".
                    value = args[++i];
                } else {
                    parsed.error = Text::kMissingValue + name;
                    return parsed;
                }
            }
            // The first handler error ends parsing; later arguments are not read.
            if (std::string e = row->take(o, value); !e.empty()) {
                parsed.error = e;
                return parsed;
            }
            continue;
        }
        positional.push_back(arg);
    }
    // Help skips every check on the remaining words, so "--help" without a file is usable.
    if (o.help)
        return parsed;
    // With a project the words after the options are its commands; without one, the program file.
    if (!o.project.empty()) {
        o.commands = std::move(positional);
        return parsed;
    }
    if (o.demo || !o.appDir.empty()) {
        parsed.error = Text::kProjectOnly;
        return parsed;
    }
    if (o.trust || o.buildTimeoutSeconds) {
        parsed.error = Text::kProjectBuildOnly;
        return parsed;
    }
    if (positional.size() > 1) {
        parsed.error = Text::kSecondFile + positional[1];
        return parsed;
    }
    if (positional.empty())
        parsed.error = Text::kNoFile;
    else
        o.file = positional[0];
    return parsed;
}

}  // namespace zepa::run
