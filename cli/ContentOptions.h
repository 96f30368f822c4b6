#pragma once

#include "book/Question.h"
#include "cli/Arguments.h"

#include <cstdint>
#include <vector>

namespace sumire::cli {

// The contents given with the options of add and change: "--question TEXT", "--answer-image FILE" and so
// on, for both sides and the four kinds. An empty value stands for "no such content".
class ContentOptions {
public:
    static const std::vector<OptionSpec>& specs();

    // Loads every content given; raises a ToolError naming the option or file that cannot be used.
    explicit ContentOptions(const Arguments& arguments);

    // The change-mask bits of the contents given.
    std::uint8_t given() const { return m_given; }
    // Puts the contents given into `question`, in place of what it held there.
    void moveInto(Question& question);

private:
    void load(const Arguments& arguments, Question::Side which, const std::string& prefix);

    Question m_contents;
    std::uint8_t m_given = 0;
};

} // namespace sumire::cli
