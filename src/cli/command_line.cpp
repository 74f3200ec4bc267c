// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <string_view>

#include "image/formats.h"
#include "platform/file_names.h"

namespace zv {
namespace {

// Walks the arguments: options first or among the files, "--" ending the options,
// and both "--name value" and "--name=value" for an option with a value.
class ArgumentWalk {
   public:
    // Keeps a reference, so the vector must outlive the walk.
    explicit ArgumentWalk(const std::vector<std::string>& args) : args_(args) {}

    // The methods below index args_[i_] unchecked, so callers ask this before looking at the next
    // argument.
    bool Done() const { return i_ >= args_.size(); }
    // The next argument, as a file when the options have ended or it is no option.
    bool NextIsOption() const {
        const std::string& a = args_[i_];
        // A lone "-" has size 1 and passes as a file name; after "--" so does a name such as
        // "-x.bmp".
        return !optionsEnded_ && a.size() > 1 && a[0] == '-';
    }
    std::string TakeFile() { return args_[i_++]; }
    // Takes "--", then returns false: the caller goes on with the files.
    bool TakeEndOfOptions() {
        if (args_[i_] != "--") return false;
        optionsEnded_ = true;
        ++i_;
        return true;
    }
    // The option's name, up to an "=".
    std::string_view Name() const {
        std::string_view a = args_[i_];
        // Without an "=", find gives npos and substr returns the whole argument: "--scale=4" and
        // "--scale" both give "--scale".
        return a.substr(0, a.find('='));
    }
    // Takes a flag; false with `error` set when it was given a value.
    bool TakeFlag(std::string& error) {
        // The argument is used up even when it is refused. Callers store the result straight in
        // their flag, which stays false on an error.
        const std::string& a = args_[i_++];
        if (a.find('=') == std::string::npos) return true;
        error = "option " + a.substr(0, a.find('=')) + " takes no value";
        return false;
    }
    // Takes an option and its value; false with `error` set when the value is missing.
    bool TakeValue(std::string& value, std::string& error) {
        const std::string& a = args_[i_++];
        const auto eq = a.find('=');
        if (eq != std::string::npos) {
            // Splits at the first "=": "--out=a=b" gives "a=b", and "--out=" gives an empty value
            // that the caller must judge.
            value = a.substr(eq + 1);
            return true;
        }
        if (i_ >= args_.size()) {
            error = "option " + a + " needs a value";
            return false;
        }
        // Taken as it stands, even when it begins with "-".
        value = args_[i_++];
        return true;
    }
    std::string Current() const { return args_[i_]; }

   private:
    const std::vector<std::string>& args_;
    std::size_t i_ = 0;
    bool optionsEnded_ = false;
};

// The type code of a target named by its extension, in any letter case.
std::string TargetType(std::string_view text) {
    // Compares with the extension but returns the type code, the form ConvertArguments::target
    // holds. An empty result tells the caller the name is unknown.
    for (const ImageFormat* format : WritableFormats()) {
        if (EqualIgnoringCase(text, format->extension)) return format->type;
    }
    return "";
}

// "bmp, tga, bsv, png or gif": the extensions of the types written.
std::string TargetNames() {
    const std::vector<const ImageFormat*> targets = WritableFormats();
    std::string names;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (i > 0) names += i + 1 == targets.size() ? " or " : ", ";
        names += targets[i]->extension;
    }
    return names;
}

// Compares texts rather than numbers, so "08", "+8" and "8x" are refused. 0 means no valid step.
int ScaleStep(std::string_view text) {
    for (int step : {1, 2, 4, 8, 16}) {
        if (text == std::to_string(step)) return step;
    }
    return 0;
}

// A worker count from 1 to kMostJobs; 0 for any other text.
unsigned JobCount(std::string_view text) {
    // Three digits at most keep n at 999 or below, so the sum cannot overflow before it is
    // compared with kMostJobs.
    if (text.empty() || text.size() > 3) return 0;
    unsigned n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        // "12" goes 0, 1, 12. "256" is accepted, while "300" is read in full and then gives 0.
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n <= kMostJobs ? n : 0;
}

}  // namespace

// Every branch uses up an argument or sets the error, which is what ends the loop. The first error
// stops the reading.
Parsed<InfoArguments> ParseInfoArguments(const std::vector<std::string>& args) {
    Parsed<InfoArguments> p;
    ArgumentWalk walk(args);
    while (!walk.Done() && p.error.empty()) {
        if (walk.TakeEndOfOptions()) continue;
        if (!walk.NextIsOption()) {
            p.arguments.files.push_back(walk.TakeFile());
        } else if (walk.Name() == "--help") {
            p.help = walk.TakeFlag(p.error);
        } else if (walk.Name() == "--json") {
            p.arguments.json = walk.TakeFlag(p.error);
        } else {
            p.error = "unknown option " + walk.Current();
        }
    }
    // A request for help needs no file.
    if (p.error.empty() && !p.help && p.arguments.files.empty()) p.error = "no file named";
    return p;
}

// Values are checked as they are read, and rules that join several options wait until the loop is
// over, so options and files may come in any order.
Parsed<ConvertArguments> ParseConvertArguments(const std::vector<std::string>& args) {
    Parsed<ConvertArguments> p;
    ConvertArguments& a = p.arguments;
    ArgumentWalk walk(args);
    std::string value;
    while (!walk.Done() && p.error.empty()) {
        if (walk.TakeEndOfOptions()) continue;
        if (!walk.NextIsOption()) {
            a.files.push_back(walk.TakeFile());
        } else if (walk.Name() == "--help") {
            p.help = walk.TakeFlag(p.error);
        } else if (walk.Name() == "--gray") {
            a.gray = walk.TakeFlag(p.error);
        } else if (walk.Name() == "--to") {
            // A target accepted earlier is never empty, so it also serves as the sign that --to
            // was given. The break leaves with p.error set, either here or by TakeValue.
            if (!a.target.empty()) p.error = "--to given twice";
            if (!p.error.empty() || !walk.TakeValue(value, p.error)) break;
            a.target = TargetType(value);
            if (a.target.empty()) p.error = "--to takes " + TargetNames() + ", not " + value;
        } else if (walk.Name() == "--scale") {
            // An accepted step is at least 1, so 0 still means that --scale was not given.
            if (a.step != 0) p.error = "--scale given twice";
            if (!p.error.empty() || !walk.TakeValue(value, p.error)) break;
            a.step = ScaleStep(value);
            // "-j=4" has the name "-j" and "-j4" has the name "-j4", so the prefix test is needed
            // for the joined form. "--jobs" does not start with "-j".
            if (a.step == 0) p.error = "--scale takes 1, 2, 4, 8 or 16, not " + value;
        } else if (walk.Name() == "-j" || walk.Name() == "--jobs" || walk.Current().starts_with("-j")) {
            // -j N, -jN, --jobs N and --jobs=N.
            if (walk.Name() != "-j" && walk.Name() != "--jobs") {
                // TakeFile serves here to take the raw argument; dropping two characters turns
                // "-j4" into "4".
                value = walk.TakeFile().substr(2);
            } else if (!walk.TakeValue(value, p.error)) {
                break;
            }
            a.jobs = JobCount(value);
            if (a.jobs == 0)
                p.error =
                    "-j takes a number of workers from 1 to " + std::to_string(kMostJobs) + ", not " + value;
        } else if (walk.Name() == "--enlarge") {
            if (!walk.TakeValue(value, p.error)) break;
            // One digit from 2 to 8 becomes its number, '4' - '0' = 4. 0 marks a refusal and never
            // leaves without an error, since 1 is the value for no enlarging.
            a.enlarge = value.size() == 1 && value[0] >= '2' && value[0] <= '8' ? value[0] - '0' : 0;
            if (a.enlarge == 0) p.error = "--enlarge takes 2 to 8, not " + value;
        } else if (walk.Name() == "--aspect") {
            a.aspect = walk.TakeFlag(p.error);
        } else if (walk.Name() == "--out") {
            if (a.outFolder) p.error = "--out given twice";
            if (!p.error.empty() || !walk.TakeValue(value, p.error)) break;
            if (value.empty()) p.error = "--out needs a folder";
            a.outFolder = value;
        } else {
            p.error = "unknown option " + walk.Current();
        }
    }
    // Help skips the checks below, so it can be asked for without --to or a file.
    if (!p.error.empty() || p.help) return p;
    // One message at a time: the missing target comes first, because the next test depends on it.
    if (a.target.empty())
        p.error = "--to is required";
    else if ((a.enlarge > 1 || a.aspect) && a.target != "PNG")
        p.error = "--enlarge and --aspect are for --to png";
    else if (a.files.empty())
        p.error = "no file named";
    return p;
}

Parsed<PaletteArguments> ParsePaletteArguments(const std::vector<std::string>& args) {
    Parsed<PaletteArguments> p;
    PaletteArguments& a = p.arguments;
    ArgumentWalk walk(args);
    std::string value;
    // Names are gathered first, so that none and too many can be told apart after the loop.
    std::vector<std::string> files;
    while (!walk.Done() && p.error.empty()) {
        if (walk.TakeEndOfOptions()) continue;
        if (!walk.NextIsOption()) {
            files.push_back(walk.TakeFile());
        } else if (walk.Name() == "--help") {
            p.help = walk.TakeFlag(p.error);
        } else if (walk.Name() == "--format") {
            if (!walk.TakeValue(value, p.error)) break;
            // An unknown name gives no format and leaves a.format at its default, but the error
            // ends the loop.
            const auto format = PaletteFileFormatNamed(value);
            if (format)
                a.format = *format;
            else
                p.error = "--format takes gpl, jasc, act or raw, not " + value;
        } else if (walk.Name() == "--out") {
            if (!walk.TakeValue(value, p.error)) break;
            if (value.empty()) p.error = "--out needs a file name";
            a.out = value;
        } else {
            p.error = "unknown option " + walk.Current();
        }
    }
    if (!p.error.empty() || p.help) return p;
    if (files.size() != 1)
        p.error = files.empty() ? "no file named" : "one file only";
    else
        a.file = files[0];
    return p;
}

}  // namespace zv
