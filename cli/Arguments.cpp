/*
 * Walks a command's arguments once, left to right, and sorts them into m_positional and m_options,
 * checking each option name against the specs the command passes in. The specs are needed only
 * during construction; later lookups go to the map, keyed by the name with its dashes. How many
 * positional arguments are right is left to the command, which calls expectPositional.
 */
#include "cli/Arguments.h"

#include "cli/ToolError.h"

#include <algorithm>

namespace sumire::cli {

Arguments::Arguments(std::span<const std::string> args, std::span<const OptionSpec> options)
{
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty string count as ordinary arguments.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            m_positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            m_help = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        // Without "=" the position is npos and the name is the whole argument. "--question=a=b"
        // splits at the first "=", giving the value "a=b".
        const std::string name = arg.substr(0, equals);
        const OptionSpec* spec = find(options, name);
        if (!spec) {
            throw ToolError::usage("不明なオプションです: " + name);
        }
        std::string value;
        if (spec->takesValue && equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (spec->takesValue) {
            if (i + 1 == args.size()) {
                throw ToolError::usage("オプション " + name + " には値が必要です。");
            }
            // The next argument is taken as it is, even when it begins with "-", and the loop
            // skips it.
            value = args[++i];
        } else if (equals != std::string::npos) {
            throw ToolError::usage("オプション " + name + " は値をとりません。");
        }
        // emplace leaves an existing entry alone and reports it, which is how a repeated option is
        // noticed.
        if (!m_options.emplace(name, std::move(value)).second) {
            throw ToolError::usage("オプション " + name + " が2回指定されています。");
        }
    }
}

void Arguments::expectPositional(std::size_t least, std::size_t most) const
{
    if (m_positional.size() < least) {
        throw ToolError::usage("引数が足りません。");
    }
    if (m_positional.size() > most) {
        // With most = 1, element 1 is the first argument too many.
        throw ToolError::usage("余分な引数があります: " + m_positional[most]);
    }
}

bool Arguments::has(std::string_view name) const
{
    return m_options.find(name) != m_options.end();
}

std::optional<std::string> Arguments::value(std::string_view name) const
{
    const auto it = m_options.find(name);
    if (it == m_options.end()) {
        return std::nullopt;
    }
    return it->second;
}

const OptionSpec* Arguments::find(std::span<const OptionSpec> options, std::string_view name) const
{
    const auto it = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == name; });
    // The pointer leads into the caller's specs and is valid only as long as they are.
    return it == options.end() ? nullptr : &*it;
}

} // namespace sumire::cli
