/*
 * Turns command-line options into question contents and later moves them into a question. The
 * constructor loads every given value and sets one bit per side and kind. Those bits, not the
 * pointers, decide what is moved, because a null pointer can also mean that the user asked for the
 * content to be removed.
 */
#include "cli/ContentOptions.h"

#include "book/EditQuestion.h"
#include "cli/ContentLoader.h"
#include "cli/Encoding.h"
#include "cli/ToolError.h"
#include "import/LineBreaks.h"

namespace sumire::cli {

namespace {

constexpr Question::Side kSides[] = {Question::Side::Question, Question::Side::Answer};

// Runs `make` for the content of `option`; a failure names the option.
template <typename Make> void forOption(const std::string& option, Make make)
{
    try {
        make();
    } catch (const ToolError& error) {
        throw error.within(option);
    }
}

// Moving a null pointer clears the target, which is how an empty option value removes a content.
void moveKind(DataFile kind, QuestionSide& from, QuestionSide& to)
{
    switch (kind) {
    case DataFile::Texts:
        to.text = std::move(from.text);
        break;
    case DataFile::Images:
        to.image = std::move(from.image);
        break;
    case DataFile::Sounds:
        to.sound = std::move(from.sound);
        break;
    case DataFile::Supple:
        to.supple = std::move(from.supple);
        break;
    }
}

} // namespace

const std::vector<OptionSpec>& ContentOptions::specs()
{
    // These names must match those that load puts together from its prefix, such as "--answer" and
    // "-image".
    static const std::vector<OptionSpec> all = {
        {"--question", true},       {"--answer", true},       {"--question-image", true}, {"--answer-image", true},
        {"--question-sound", true}, {"--answer-sound", true}, {"--question-url", true},   {"--answer-url", true},
    };
    return all;
}

ContentOptions::ContentOptions(const Arguments& arguments)
{
    load(arguments, Question::Side::Question, "--question");
    load(arguments, Question::Side::Answer, "--answer");
}

void ContentOptions::load(const Arguments& arguments, Question::Side which, const std::string& prefix)
{
    QuestionSide& side = m_contents.side(which);
    const auto given = [&](DataFile kind, const std::string& option, auto make) {
        // An option that is absent leaves its bit unset. One given with an empty value sets the
        // bit, though the content made is null.
        if (const auto value = arguments.value(option)) {
            forOption(option, [&] { make(*value); });
            m_given |= EditQuestion::changeBit(kind, which);
        }
    };
    given(DataFile::Texts, prefix, [&](const std::string& text) {
        // The line breaks are converted before the text is made, so the added CR bytes count
        // towards its size limit.
        side.text = ContentLoader::text(LineBreaks::toCrLf(Encoding::toCp932(text)));
    });
    given(DataFile::Images, prefix + "-image",
          [&](const std::string& path) { side.image = ContentLoader::image(path); });
    given(DataFile::Sounds, prefix + "-sound",
          [&](const std::string& path) { side.sound = ContentLoader::sound(path); });
    given(DataFile::Supple, prefix + "-url",
          [&](const std::string& url) { side.supple = ContentLoader::url(Encoding::toCp932(url)); });
}

// Empties m_contents as it goes while the bits stay set, so it is good for one question: a second
// call would put null pointers in place of the contents there.
void ContentOptions::moveInto(Question& question)
{
    for (const Question::Side which : kSides) {
        for (const DataFile kind : kDataFiles) {
            // With `--answer-image ""` the bit is set and the question loses its answer picture;
            // without the option the picture stays.
            if (m_given & EditQuestion::changeBit(kind, which)) {
                moveKind(kind, m_contents.side(which), question.side(which));
            }
        }
    }
}

} // namespace sumire::cli
