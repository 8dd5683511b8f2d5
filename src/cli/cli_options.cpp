/*
 * Turns the vevoda-map command line into CliOptions and a RunRequest. parseCliOptions walks argv
 * once, taking each option's value either after '=' or from the next argument, and hands comma
 * lists to parseTags and parseDebug, which split them with forEachItem. The first bad option or
 * value stops the walk with a one-line error and false. Later options override earlier ones,
 * except --debug, whose items add up. Arguments that are not options, and everything after "--",
 * are collected as files.
 */
#include "cli/cli_options.h"

#include <cstdlib>
#include <cstring>

#include "run/tag_set.h"

const char* const CLI_USAGE =
    "usage: vevoda-map [--type dynamic|binary|armor|hex] [--dump 2048|256|all]\n"
    "                  [--tags LIST] [--debug LIST] [--modern] [--inflate] [FILE...]\n"
    "  --type   file type: dynamic (default; armor or binary by the first 256 bytes),\n"
    "           binary, armor (every armored message of the file), hex\n"
    "  --dump   how much of each selected packet to dump: 2048 (default), 256 or all\n"
    "  --tags   tags to dump: a comma list of 1-14, 17-19, 60-63, or all, or none (default)\n"
    "  --debug  traces: a comma list of headers, processing, io, or all\n"
    "  --modern map RFC 9580 formats: ECC keys, fingerprints, version 5 and 6 packets\n"
    "  --inflate map the packets inside compressed data\n"
    "  --help, --version\n"
    "Writes the map of each FILE in turn to standard output. FILE - or no FILE reads\n"
    "standard input (shown as -). Exit status, the highest of the files': 0 clean end,\n"
    "1 file not opened or not detected, 2 bad usage, 3 the map ended on an error,\n"
    "4 the map could not be written.\n";

namespace {

// Hands each item of a comma list (an empty list is one empty item) to `take`; false as soon as
// `take` refuses one.
template <typename Take> bool forEachItem(const std::string& list, Take take) {
    // Testing start <= size lets a trailing or lone comma yield a final empty item: "a," gives "a"
    // and "", and "" gives one empty item, which both parsers refuse.
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        if (!take(list.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

// Only the whole value may be none or all. count holds the distinct tags named, and TAGS_MULTIPLE
// is set once it reaches two: "2,2" gives one tag without the flag, "2,13" both bits and the flag.
bool parseTags(const std::string& list, uint32_t& set) {
    if (list == "none") {
        set = 0;
        return true;
    }
    if (list == "all") {
        set = TAG_BOX_BITS | TAGS_MULTIPLE;
        return true;
    }
    set = 0;
    int count = 0;
    return forEachItem(list, [&](const std::string& item) {
        // Digits only: no blanks, no sign.
        if (item.empty() || item.size() > 2 ||
            item.find_first_not_of("0123456789") != std::string::npos)
            return false;
        // At most two digits, so "07" reads as 7 and "007" is refused; a zero bit from tagBoxBit
        // refuses the item.
        uint32_t bit = tagBoxBit(static_cast<int>(strtol(item.c_str(), nullptr, 10)));
        if (bit == 0)
            return false;
        if (!(set & bit))
            ++count;
        set |= bit;
        if (count >= 2)
            set |= TAGS_MULTIPLE;
        return true;
    });
}

// Items add to the flags already set, and a refused item leaves set those named before it; "all"
// sets all three traces.
bool parseDebug(const std::string& list, RunRequest& request) {
    return forEachItem(list, [&](const std::string& item) {
        if (item == "headers" || item == "all")
            request.debugHeaders = true;
        if (item == "processing" || item == "all")
            request.debugProcessing = true;
        if (item == "io" || item == "all")
            request.debugIo = true;
        return item == "headers" || item == "processing" || item == "io" || item == "all";
    });
}

} // namespace

bool parseCliOptions(int argc, const char* const* argv, CliOptions& options, std::string& error) {
    bool& haveFile = options.haveFile;
    // Only the first "--" is a marker; any later one is taken as a file.
    bool onlyFiles = false; // after "--"
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!onlyFiles && arg == "--") {
            onlyFiles = true;
            continue;
        }
        if (onlyFiles) {
            options.files.push_back(arg);
            continue;
        }
        std::string value;
        bool takesValue = arg == "--type" || arg == "--dump" || arg == "--tags" || arg == "--debug";
        size_t eq = arg.find('=');
        // Any --name=value is split here, flags included, so "--modern=1" fails below as taking no
        // value, and "--type=" carries an empty value that the check refuses.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            takesValue = true;
        } else if (takesValue) {
            // The next argument is taken as the value whatever it looks like: "--tags --modern"
            // fails as a bad --tags value.
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            value = argv[++i];
        }

        const bool isFlag =
            arg == "--help" || arg == "--version" || arg == "--modern" || arg == "--inflate";
        if (isFlag && takesValue) {
            error = "option " + arg + " takes no value";
            return false;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--modern") {
            options.request.modern = true;
        } else if (arg == "--inflate") {
            options.request.inflate = true;
        } else if (arg == "--type") {
            static const char* const names[] = {"dynamic", "binary", "armor", "hex"};
            int index = -1;
            // The index is the name's position: dynamic 0, binary 1, armor 2, hex 3.
            for (int t = 0; t < 4; ++t)
                if (value == names[t])
                    index = t;
            if (index < 0) {
                error = "bad --type value '" + value + "'";
                return false;
            }
            options.request.fileTypeIndex = index;
        } else if (arg == "--dump") {
            if (value == "2048")
                options.request.dumpIndex = 0;
            else if (value == "256")
                options.request.dumpIndex = 1;
            else if (value == "all")
                options.request.dumpIndex = 2;
            else {
                error = "bad --dump value '" + value + "'";
                return false;
            }
        } else if (arg == "--tags") {
            if (!parseTags(value, options.request.tagSet)) {
                error = "bad --tags value '" + value + "'";
                return false;
            }
        } else if (arg == "--debug") {
            if (!parseDebug(value, options.request)) {
                error = "bad --debug value '" + value + "'";
                return false;
            }
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            error = "unknown option " + arg;
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    // request.path is the first file; the CLI sets it again for each file it maps.
    haveFile = !options.files.empty();
    if (haveFile)
        options.request.path = options.files.front();
    return true;
}
