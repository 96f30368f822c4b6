#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sumire::cli {

// One long option a command understands: "--name VALUE" or "--name=VALUE" when it takes a value,
// "--name" alone when it does not.
struct OptionSpec {
    std::string_view name;
    bool takesValue = false;
};

// A command's arguments, split into options and the rest. "--help" (or "-h") is always understood;
// "--" ends the options. Raises a usage ToolError for an unknown, repeated or incomplete option.
class Arguments {
public:
    Arguments(std::span<const std::string> args, std::span<const OptionSpec> options);

    bool helpRequested() const { return m_help; }
    const std::vector<std::string>& positional() const { return m_positional; }
    // Raises a usage ToolError unless there are `least` to `most` arguments besides the options.
    void expectPositional(std::size_t least, std::size_t most) const;
    bool has(std::string_view name) const;
    // The option's value, when it was given.
    std::optional<std::string> value(std::string_view name) const;

private:
    const OptionSpec* find(std::span<const OptionSpec> options, std::string_view name) const;

    std::vector<std::string> m_positional;
    std::map<std::string, std::string, std::less<>> m_options;
    bool m_help = false;
};

} // namespace sumire::cli
